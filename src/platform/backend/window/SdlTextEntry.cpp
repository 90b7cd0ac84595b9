#include "platform/backend/window/SdlTextEntry.h"

#include <optional>

#include <SDL2/SDL.h>

#include "platform/backend/SessionRecorder.h"
#include "platform/backend/TextEdit.h"
#include "platform/core/World.h"

namespace sky::platform {

namespace {

// What `event` does to a field being edited: an edit, a key that is the field's and does
// nothing, or (nullopt with `taken` false) nothing of the field's.
std::optional<TextEdit> EditOf(const SDL_Event& event, bool& taken) {
    taken = true;
    switch (event.type) {
    case SDL_TEXTINPUT:
        // UTF-8, whole characters: the field cuts nothing in half.
        return TextEdit{TextEditKind::Typed, event.text.text};
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            return TextEdit{TextEditKind::Backspace, {}};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (event.key.repeat == 0) {
                return TextEdit{TextEditKind::EndEdit, {}};
            }
            return std::nullopt;
        default:
            // Letters arrive as text input as well; their key presses are not play while typing.
            return std::nullopt;
        }
    default:
        // Key releases pass on, so a key held down before the edit began is let go.
        taken = false;
        return std::nullopt;
    }
}

} // namespace

bool HandleTextEntry(const SDL_Event& event, World& world, SessionRecorder* recorder) {
    if (EditedField(world) == nullptr) {
        return false;
    }
    bool taken = false;
    const std::optional<TextEdit> edit = EditOf(event, taken);
    if (edit) {
        ApplyTextEdit(world, *edit);
        if (recorder != nullptr) {
            // Between frames: the edit is there before the next frame's step.
            recorder->Text(world.GetTime().FrameCount() + 1, *edit);
        }
    }
    return taken;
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
