// UiSystem: the world's interface model: the live canvases and world texts a backend draws, the
// draw order of the canvases, and the hit test that turns a tap into a button click.
// Components reach it through UiSystem::Of(world); the screen size comes from the render model.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/LiveList.h"

namespace sky::platform {

class Button;
class Canvas;
class InputField;
class World;
class WorldText;

class UiSystem final : public FrameSystem {
public:
    // The world's interface system, added on first use.
    [[nodiscard]] static UiSystem& Of(World& world);
    // The world's interface system if one was added, else null.
    [[nodiscard]] static UiSystem* Find(const World& world);

    /* LIVE MODEL — components join while enabled and active */
    [[nodiscard]] LiveList<Canvas>& Canvases() { return canvases_; }
    [[nodiscard]] LiveList<WorldText>& WorldTexts() { return worldTexts_; }

    // The render model's screen size in pixels.
    [[nodiscard]] glm::vec2 GetScreenSize() const;

    // Visits the live root canvases in draw order: by sorting order, then by joining order.
    template <class Visit> void ForEachRootCanvas(Visit&& visit) {
        CollectRootCanvases();
        for (Canvas* canvas : drawOrder_) {
            visit(*canvas);
        }
    }

    /* POINTER */
    // The topmost shown, interactable button whose rectangle holds the screen point (pixels
    // from the bottom-left), or null. Fully faded buttons (opacity 0) are not hit.
    [[nodiscard]] Button* FindButtonAt(glm::vec2 screenPoint);
    // Clicks the button under the point; returns whether one ran.
    bool Click(glm::vec2 screenPoint);

    /* TYPING */
    // The input field that typed characters go to, or null while none is being edited. One at
    // a time: a field that starts editing takes over from the one before.
    [[nodiscard]] InputField* GetEditedField() const;
    void SetEditedField(InputField* field);

    explicit UiSystem(World& world);

private:
    static constexpr std::size_t CanvasCapacity = 32;
    static constexpr std::size_t WorldTextCapacity = 64;

    void CollectRootCanvases();

    World& world_;
    LiveList<Canvas> canvases_{CanvasCapacity};
    LiveList<WorldText> worldTexts_{WorldTextCapacity};
    // Scratch for the draw order, reserved once: sorting it each frame allocates nothing.
    std::vector<Canvas*> drawOrder_;
    Ref<InputField> editedField_;
};

} // namespace sky::platform
