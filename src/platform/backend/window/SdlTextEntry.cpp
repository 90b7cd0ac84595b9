#include "platform/backend/window/SdlTextEntry.h"

#include <SDL2/SDL.h>

#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

namespace {

InputField* EditedField(const World& world) {
    const UiSystem* ui = UiSystem::Find(world);
    return ui != nullptr ? ui->GetEditedField() : nullptr;
}

} // namespace

bool HandleTextEntry(const SDL_Event& event, World& world) {
    InputField* field = EditedField(world);
    if (field == nullptr) {
        return false;
    }
    switch (event.type) {
    case SDL_TEXTINPUT:
        // UTF-8, whole characters: the field cuts nothing in half.
        field->Type(event.text.text);
        return true;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            field->Backspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (event.key.repeat == 0) {
                field->EndEdit();
            }
            return true;
        default:
            // Letters arrive as text input as well; their key presses are not play while typing.
            return true;
        }
    default:
        // Key releases pass on, so a key held down before the edit began is let go.
        return false;
    }
}

void SyncTextInput(const World& world) {
    const bool wanted = EditedField(world) != nullptr;
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

} // namespace sky::platform
