/*
 * Runs a button's action list on a click, and registers the names by which its settings and Click
 * are reached.
 */
#include "platform/ui/Button.h"

namespace sky::platform {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::Describe(TypeInfo<Button>& t) {
    t.Field("onClick", &Button::onClick);
    t.Field("interactable", &Button::interactable);
    t.Operation("Click", &Button::Click);
}

} // namespace sky::platform
