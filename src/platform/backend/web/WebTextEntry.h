// WebTextEntry: the page's typing. While an input field is edited (UiSystem::GetEditedField) the
// page's hidden text box (<input id="typing">) has the focus, which brings up a phone's
// keyboard; what is typed into it (characters, Backspace, Enter) waits for the next frame and
// goes to the field before that frame's step, as the window hands its text events over between
// frames, and a recorded session keeps each edit with that frame. While the box has the focus
// the keys are the field's: the game hears only their releases (WebInput::SetTyping).
// iOS Safari shows its keyboard only for a focus given inside the tap's own handler, while the
// game starts editing a frame later: so a tap that ends on a shown button that starts editing a
// field (the hit test the game's click will make) focuses the box at once, in the tap's handler.
// A button the next frame's click misses after all loses it again at that frame's Sync.
#pragma once

#include <cstdint>

namespace sky::platform {

class SessionRecorder;
class World;

class WebTextEntry {
public:
    // The text box, by element id.
    static constexpr const char* BoxId = "typing";

    // Listens on the box (a page without one types nothing) and on the canvas's taps, which it
    // hit-tests in `world`'s interface; `world` must outlive this.
    explicit WebTextEntry(World& world);
    ~WebTextEntry();
    WebTextEntry(const WebTextEntry&) = delete;
    WebTextEntry& operator=(const WebTextEntry&) = delete;

    // Before stepping `frame`: what was typed since the last frame, handed to the edited field
    // (and to `recorder`, which may be null); typing with no field edited is dropped.
    void BeforeStep(World& world, std::int64_t frame, SessionRecorder* recorder);
    // After a step: gives the box the focus exactly while a field is edited; whether it has it.
    [[nodiscard]] bool Sync(const World& world);

    // Whether a tap ending at this point (fractions of the canvas from its top-left) lands on a
    // shown, interactable button whose click starts editing an input field.
    [[nodiscard]] bool TapStartsTyping(float x, float y) const;

private:
    World& world_;
};

} // namespace sky::platform
