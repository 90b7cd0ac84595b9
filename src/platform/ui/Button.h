// Button: a control the player taps; a click runs its action list, which the scene binds to
// operations by name (a menu's "HideStartMenu", a level's "RestartLevel"). The window backend
// calls Click for the button under a tap (UiSystem::FindButtonAt).
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Component.h"

namespace sky::platform {

class Button : public Component {
public:
    // Run on each click, in order.
    ActionList onClick;
    // Whether clicks do anything; a button that is off ignores them.
    bool interactable = true;

    // Runs onClick when interactable, enabled and active; returns whether it ran.
    bool Click();

    static void Describe(TypeInfo<Button>& t);
};

} // namespace sky::platform
