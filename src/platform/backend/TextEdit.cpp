/*
 * Carries one keyboard edit to whichever input field the interface says is being edited, and
 * translates edit kinds to and from the names a session file uses. The field is looked up afresh
 * for each edit, so an edit that comes after editing has stopped is refused.
 */
#include "platform/backend/TextEdit.h"

#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

InputField* EditedField(const World& world) {
    const UiSystem* ui = UiSystem::Find(world);
    return ui != nullptr ? ui->GetEditedField() : nullptr;
}

bool ApplyTextEdit(World& world, const TextEdit& edit) {
    InputField* field = EditedField(world);
    if (field == nullptr) {
        return false;
    }
    switch (edit.kind) {
    case TextEditKind::Typed:
        field->Type(edit.characters);
        break;
    case TextEditKind::Backspace:
        field->Backspace();
        break;
    case TextEditKind::EndEdit:
        field->EndEdit();
        break;
    }
    return true;
}

const char* TextEditKindName(TextEditKind kind) {
    switch (kind) {
    case TextEditKind::Typed:
        return "Typed";
    case TextEditKind::Backspace:
        return "Backspace";
    case TextEditKind::EndEdit:
        return "EndEdit";
    }
    return "Unknown";
}

std::optional<TextEditKind> TextEditKindNamed(std::string_view name) {
    // Searching through TextEditKindName keeps the spelling in one place. A new kind must join
    // this list too, or its name would be written but not read back.
    for (const TextEditKind kind : {TextEditKind::Typed, TextEditKind::Backspace, TextEditKind::EndEdit}) {
        if (name == TextEditKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace sky::platform
