// How a press becomes a click: the button under the pointer is remembered at the press and
// compared with the one under it at the release. Reads Input; hit-tests through UiSystem.
#include "platform/backend/ButtonPointer.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

ButtonPointer& ButtonPointer::Of(World& world) {
    if (ButtonPointer* found = world.GetSystem<ButtonPointer>()) {
        return *found;
    }
    return world.AddSystem<ButtonPointer>(world);
}

Button* ButtonPointer::GetPressedButton() const {
    return pressed_.Get();
}

void ButtonPointer::EndFrame() {
    const Input& input = world_.GetInput();
    const bool down = input.GetMouseButtonDown(0);
    const bool up = input.GetMouseButtonUp(0);
    if (!down && !up) {
        return;
    }
    UiSystem* ui = UiSystem::Find(world_);
    if (ui == nullptr) {
        pressed_ = nullptr;
        return;
    }
    Button* under = ui->FindButtonAt(input.MousePosition());
    if (down && up && input.GetMouseButton(0)) {
        // Released, then pressed again within the frame: the old press ends before the new one.
        ReleaseOver(under);
        pressed_ = under;
        return;
    }
    // A tap (down and up in one frame) presses and clicks at the same point.
    if (down) {
        pressed_ = under;
    }
    if (up) {
        ReleaseOver(under);
    }
}

void ButtonPointer::ReleaseOver(Button* under) {
    Button* pressed = pressed_.Get();
    pressed_ = nullptr;
    if (pressed != nullptr && pressed == under) {
        pressed->Click();
    }
}

} // namespace sky::platform
