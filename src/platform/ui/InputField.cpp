/*
 * Keeps a line of text within its character limit and mirrors it, with a blinking caret, into an
 * optional Text. SetText, Type and Backspace all pass through Change, which stores, shows and then
 * announces the new text. The interface system holds which field is being edited; Update follows
 * that from frame to frame, and editingSince_ records whether the caret's place is on show.
 */
#include "platform/ui/InputField.h"

#include <cstddef>
#include <utility>

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

namespace {

// A UTF-8 continuation byte (10xxxxxx) never starts a character.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
}

// The first `limit` characters of `text`, never cutting one in half (0: no limit).
std::string_view FirstCharacters(std::string_view text, int limit) {
    if (limit <= 0) {
        return text;
    }
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are skipped before the count moves. With a limit of 2, "añb" is one
        // byte for a, two for ñ and one for b; the third start is at index 3, so three bytes are
        // kept.
        if (StartsCharacter(text[i]) && characters++ == limit) {
            return text.substr(0, i);
        }
    }
    return text;
}

// Half a blink: the caret is shown for this many frames, then hidden as long.
constexpr std::int64_t CaretHalfBlinkFrames = 30;
// A hidden caret leaves a space, about as wide as the bar, so a centred name does not jump.
constexpr char Caret = '|';
constexpr char NoCaret = ' ';

} // namespace

void InputField::SetText(std::string_view text) {
    Change(std::string(FirstCharacters(text, characterLimit)));
}

void InputField::Type(std::string_view characters) {
    if (!AcceptsTyping() || characters.empty()) {
        return;
    }
    std::string typed = text_;
    typed.append(characters);
    Change(std::string(FirstCharacters(typed, characterLimit)));
}

void InputField::Backspace() {
    if (!AcceptsTyping() || text_.empty()) {
        return;
    }
    std::size_t end = text_.size() - 1;
    // Steps back over continuation bytes, so a character of several bytes goes as a whole.
    while (end > 0 && !StartsCharacter(text_[end])) {
        --end;
    }
    Change(text_.substr(0, end));
}

void InputField::ActivateInputField() {
    if (AcceptsTyping()) {
        UiSystem::Of(GetWorld()).SetEditedField(this);
    }
}

bool InputField::IsEditing() const {
    const UiSystem* ui = UiSystem::Find(GetWorld());
    return ui != nullptr && ui->GetEditedField() == this;
}

void InputField::EndEdit() {
    // The edited field is cleared and the caret taken off before onEndEdit runs, so its actions
    // find editing over and the shown text without the bar.
    if (IsEditing()) {
        UiSystem::Of(GetWorld()).SetEditedField(nullptr);
    }
    HideCaret();
    if (IsActiveAndEnabled()) {
        onEndEdit.Invoke();
    }
}

void InputField::OnDisable() {
    if (IsEditing()) {
        UiSystem::Of(GetWorld()).SetEditedField(nullptr);
    }
    HideCaret();
}

void InputField::HideCaret() {
    if (editingSince_ >= 0) {
        // Reset before ShowText, which adds the caret's place while this is 0 or more.
        editingSince_ = -1;
        ShowText();
    }
}

void InputField::Update() {
    if (!IsEditing()) {
        HideCaret();
        return;
    }
    const std::int64_t frame = GetWorld().GetTime().FrameCount();
    if (editingSince_ < 0) {
        editingSince_ = frame;
    }
    // The caret turns on or off at every half blink.
    if ((frame - editingSince_) % CaretHalfBlinkFrames == 0) {
        ShowText();
    }
}

bool InputField::CaretOn() const {
    // Frames 0 to 29 since editing was first seen give 0, the bar; frames 30 to 59 give 1, the
    // space.
    return ((GetWorld().GetTime().FrameCount() - editingSince_) / CaretHalfBlinkFrames) % 2 == 0;
}

void InputField::Awake() {
    text_ = std::string(FirstCharacters(text_, characterLimit));
    ShowText();
}

void InputField::Change(std::string text) {
    // Equal text ends here, so an onValueChanged action that sets the same text again does not
    // loop.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    ShowText();
    onValueChanged.Invoke();
}

void InputField::ShowText() {
    if (Text* shown = textComponent.Get()) {
        shown->text = text_;
        if (editingSince_ >= 0) {
            shown->text += CaretOn() ? Caret : NoCaret;
        }
    }
}

void InputField::Describe(TypeInfo<InputField>& t) {
    t.Field("text", &InputField::text_);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("interactable", &InputField::interactable);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Operation("SetText", &InputField::SetText);
    t.Operation("EndEdit", &InputField::EndEdit);
    t.Operation("ActivateInputField", &InputField::ActivateInputField);
}

} // namespace sky::platform
