// WebTextEntry: the page's typing. While an input field is edited (UiSystem::GetEditedField) the
// page's hidden text box (<input id="typing">) has the focus, which brings up a phone's
// keyboard; what is typed into it (characters, Backspace, Enter) waits for the next frame and
// goes to the field before that frame's step, as the window hands its text events over between
// frames, and a recorded session keeps each edit with that frame. While the box has the focus
// the keys are the field's: the game hears only their releases (WebInput::SetTyping).
// NOTE: iOS Safari shows its keyboard only for a focus given inside the tap's own handler; the
// game starts editing a frame later, so there the keyboard may not come up.
#pragma once

#include <cstdint>

namespace sky::platform {

class SessionRecorder;
class World;

class WebTextEntry {
public:
    // The text box, by element id.
    static constexpr const char* BoxId = "typing";

    // Listens on the box (a page without one types nothing).
    WebTextEntry();
    WebTextEntry(const WebTextEntry&) = delete;
    WebTextEntry& operator=(const WebTextEntry&) = delete;

    // Before stepping `frame`: what was typed since the last frame, handed to the edited field
    // (and to `recorder`, which may be null); typing with no field edited is dropped.
    void BeforeStep(World& world, std::int64_t frame, SessionRecorder* recorder);
    // After a step: gives the box the focus exactly while a field is edited; whether it has it.
    [[nodiscard]] bool Sync(const World& world);
};

} // namespace sky::platform
