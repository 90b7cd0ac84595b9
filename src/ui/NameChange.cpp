/*
 * Copies the player's name between the stored settings and two interface references: Start goes
 * from the settings to both, SetName from the input field to the shown text and from there to the
 * settings.
 */
#include "ui/NameChange.h"

#include <string>

#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/StoredPlayerName.h"

namespace sky::ui {

using namespace platform;

void NameChange::Start() {
    const std::string name = StoredPlayerName(GetWorld().GetSettings());
    if (Text* shown = UserName.Get()) {
        shown->text = name;
    }
    if (InputField* input = UserNameInput.Get()) {
        input->SetText(name);
    }
}

void NameChange::SetName() {
    Text* shown = UserName.Get();
    const InputField* input = UserNameInput.Get();
    // Both references must resolve: with either one missing nothing is stored, even if the field
    // holds a name.
    if (shown == nullptr || input == nullptr) {
        return;
    }
    shown->text = input->GetText();
    GetWorld().GetSettings().SetString(CurPlayerKey, shown->text);
}

void NameChange::Describe(TypeInfo<NameChange>& t) {
    t.Field("UserName", &NameChange::UserName);
    t.Field("UserNameInput", &NameChange::UserNameInput);
    t.Operation("SetName", &NameChange::SetName);
}

} // namespace sky::ui
