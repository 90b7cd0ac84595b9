// NameChange: the name editor of the menus. It shows the stored player name and puts it into
// its input field; SetName (the field's end of editing or a button, set in the scene) shows
// what was typed and stores it, the empty text included. Depends on the interface texts, the
// input field and the stored settings.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class InputField;
class Text;
} // namespace sky::platform

namespace sky::ui {

class NameChange final : public platform::Component {
public:
    /* SETTINGS */
    // Shows the player's name; optional.
    platform::Ref<platform::Text> UserName;
    // Where the player types a new name; optional.
    platform::Ref<platform::InputField> UserNameInput;

    /* OPERATIONS */
    // Shows the field's text and stores what is shown under "CurPlayer". For scene bindings.
    void SetName();

    /* LIFECYCLE */
    // Loads the stored name ("Player" while none is stored) into the display and the field.
    void Start() override;

    static void Describe(platform::TypeInfo<NameChange>& t);
};

} // namespace sky::ui
