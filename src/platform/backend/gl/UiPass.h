// UiPass: the interface over the finished 3D frame. Root canvases are drawn in the UiSystem's
// order, each subtree depth first in child order (the order FindButtonAt hit-tests in, so
// what is drawn on top is what a tap hits). Images (their sprite, or a plain rectangle without
// one, filled horizontally, vertically or radially), slider tracks and texts are placed by PlaceOnScreen,
// turned about their pivot by their transforms' z rotation, and faded by EffectiveOpacity; a widget at
// opacity 0 costs no draw. Depends on QuadBatch, GlyphAtlas, SpriteTextures and TextLayout.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/backend/gl/QuadBatch.h"
#include "platform/backend/gl/SpriteTextures.h"
#include "platform/backend/gl/TextLayout.h"
#include "platform/ui/UiLayout.h"

namespace sky::platform {

class Entity;
class Image;
class Slider;
class Text;
class UiSystem;

class UiPass {
public:
    // Colour of a slider's track when no image of its own draws one.
    static constexpr glm::vec4 SliderTrackColor{0.12f, 0.12f, 0.14f, 0.6f};

    UiPass(QuadBatch& quads, GlyphAtlas& glyphs, SpriteTextures& sprites)
        : quads_(quads), glyphs_(glyphs), sprites_(sprites) {}

    // Draws every shown widget over the whole screen; the viewport is the screen.
    void Draw(UiSystem& ui, glm::vec2 screenSize);

    // Widgets drawn by the last Draw (anything that cost a draw call).
    [[nodiscard]] int WidgetsDrawn() const { return widgetsDrawn_; }

private:
    // Where one widget lands: its placement and its turn about the pivot.
    struct Placed {
        ScreenPlacement placement;
        float cos = 1.0f;
        float sin = 0.0f;

        [[nodiscard]] glm::vec2 Turn(glm::vec2 point) const;
        [[nodiscard]] std::array<glm::vec2, 4> Corners(glm::vec2 min, glm::vec2 max) const;
    };

    void DrawTree(const Entity& entity);
    [[nodiscard]] Placed Place(const Entity& entity) const;
    void DrawImage(const Image& image, float opacity);
    void DrawSliderTrack(const Slider& slider, float opacity);
    void DrawText(const Text& text, float opacity);
    void AddRadialFill(const Placed& placed, float fill);

    QuadBatch& quads_;
    GlyphAtlas& glyphs_;
    SpriteTextures& sprites_;
    TextLayout layout_;
    glm::vec2 screenSize_{0.0f};
    int widgetsDrawn_ = 0;
};

} // namespace sky::platform
