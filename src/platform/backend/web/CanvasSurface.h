// CanvasSurface: the page's canvas with its WebGL 2 context (the browser's GL ES 3), current from
// opening to closing. The canvas fills the page (the page's style sizes it); its drawable is its
// size in CSS pixels times the device pixel ratio, so a phone draws at its real resolution. A
// resolution request scales the drawable (the picture is stretched to the page), and the scale
// is kept when the page changes size, as when the phone turns.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/backend/gl/RenderSurface.h"

namespace sky::platform {

class CanvasSurface final : public RenderSurface {
public:
    // The page's canvas, by CSS selector.
    static constexpr const char* CanvasSelector = "#canvas";

    // Opens the context and loads the GL entry points, or returns null with `error` saying why.
    [[nodiscard]] static std::unique_ptr<CanvasSurface> Open(std::string& error);
    ~CanvasSurface() override;
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    [[nodiscard]] glm::ivec2 DrawableSize() const override { return drawable_; }
    [[nodiscard]] FullScreenMode Mode() const override { return FullScreenMode::FullScreenWindow; }
    // A page always covers its screen, so only the size counts.
    void Resize(int width, int height, FullScreenMode mode) override;
    // Browsers do not tell.
    [[nodiscard]] int QueryGraphicsMemory() const override { return 0; }

    // The canvas on the page in CSS pixels, the unit of pointer and touch positions.
    [[nodiscard]] glm::vec2 CssSize() const { return css_; }
    // Measures the page again and sizes the drawable to it; true when the drawable changed.
    // Never changes a pinned drawable.
    bool Fit();
    // Sizes the drawable to exactly `size` from now on, whatever the page's size (the picture is
    // stretched to the page): a replayed session draws at the sizes it was played at.
    void Pin(glm::ivec2 size);
    // "WebGL 2.0 (OpenGL ES 3.0 Chromium) (ANGLE ...)", for logs.
    [[nodiscard]] std::string DescribeDriver() const;

private:
    CanvasSurface() = default;
    void ApplyDrawable(glm::ivec2 size);

    int context_ = 0;
    glm::vec2 css_{0.0f};
    glm::ivec2 drawable_{0};
    // Drawable pixels per device pixel: 1 until the game asks for another resolution.
    float scale_ = 1.0f;
    bool pinned_ = false;
};

} // namespace sky::platform
