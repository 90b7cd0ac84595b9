// SdlTextEntry: the window's typing. SDL's text input events go to the input field being edited
// (UiSystem::GetEditedField): typed characters, Backspace (held, it repeats), and Enter, which
// ends the edit. While a field is edited these keys are its own and reach nothing else.
// Depends on SDL's events and the interface model.
#pragma once

union SDL_Event;

namespace sky::platform {

class SessionRecorder;
class World;

// Hands `event` to the field being edited, and writes what it did to `recorder` when there is
// one; returns whether the field took it. Without a field being edited nothing is taken.
bool HandleTextEntry(const SDL_Event& event, World& world, SessionRecorder* recorder);

// Asks SDL for text input (on a phone: the on-screen keyboard) exactly while a field is edited.
void SyncTextInput(const World& world);

} // namespace sky::platform
