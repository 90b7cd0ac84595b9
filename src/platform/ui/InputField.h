// InputField: a line of text the player types into (the player's name). The window backend
// feeds it typed characters and tells it when editing ends; the game reads and writes its text.
// An optional Text shows what is typed, so the backend draws it as any other text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Text;

class InputField : public Component {
public:
    // Longest text in characters (UTF-8 code points); 0 allows any length. Usually 0.
    int characterLimit = 0;
    // Whether the player may type into it.
    bool interactable = true;
    // Shows the text as it is typed; optional.
    Ref<Text> textComponent;
    // Run after every change of the text, typed or set.
    ActionList onValueChanged;
    // Run when the player finishes editing (Enter, or focus leaves the field).
    ActionList onEndEdit;

    [[nodiscard]] const std::string& GetText() const { return text_; }
    // Replaces the text, cut to the character limit; runs onValueChanged when it changed.
    void SetText(std::string_view text);

    // Starts editing: typed characters come to this field until editing ends. For scene
    // bindings (a tap on the field).
    void ActivateInputField();
    // Whether typed characters come to this field now.
    [[nodiscard]] bool IsEditing() const;

    /* FOR THE BACKEND */
    // Appends typed characters (UTF-8) as far as the limit allows; ignored when the field is not
    // interactable, enabled and active.
    void Type(std::string_view characters);
    // Removes the last character, under the same conditions.
    void Backspace();
    // Editing ended: the field stops taking characters and runs onEndEdit (when enabled and
    // active).
    void EndEdit();

    // Brings a text loaded from a scene file within the limit and onto the shown text.
    void Awake() override;
    // A field switched off stops taking characters.
    void OnDisable() override;
    // While the player types here, the shown text ends in a caret that blinks.
    void Update() override;

    static void Describe(TypeInfo<InputField>& t);

private:
    [[nodiscard]] bool AcceptsTyping() const { return interactable && IsActiveAndEnabled(); }
    // Sets the text (already within the limit) and tells whoever listens if it changed.
    void Change(std::string text);
    void ShowText();
    // Editing ended: the shown text is the field's text again.
    void HideCaret();
    // Whether the blink shows the bar now (while the caret's place is shown).
    [[nodiscard]] bool CaretOn() const;

    // Setting "text": what the field holds, within the character limit. Usually empty.
    std::string text_;
    // The frame editing was first seen, while the shown text carries the caret's place; else -1.
    std::int64_t editingSince_ = -1;
};

} // namespace sky::platform
