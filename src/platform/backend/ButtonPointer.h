// ButtonPointer: turns the primary pointer button into interface clicks, for every runner (the
// window, scripted screenshots, headless bots): a press over a button picks it, and a release
// over the same button clicks it, so dragging off a button cancels the click. Reads the world's
// input model and hit-tests through UiSystem::FindButtonAt; add it once per world.
#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Button;
class World;

class ButtonPointer final : public FrameSystem {
public:
    explicit ButtonPointer(World& world) : world_(world) {}

    // The world's pointer, added on first use.
    static ButtonPointer& Of(World& world);

    // The button the held press started on, while it still exists and the button is held.
    [[nodiscard]] Button* GetPressedButton() const;

    // NOTE: at the end of the frame, after the destroys, so a click's actions never run in the
    // middle of some component's Update; what they change shows from the next frame on.
    void EndFrame() override;

private:
    // Ends the press; clicks its button when the pointer is still over it.
    void ReleaseOver(Button* under);

    World& world_;
    Ref<Button> pressed_;
};

} // namespace sky::platform
