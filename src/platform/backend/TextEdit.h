// TextEdit: one thing the player's keyboard did to the input field being edited: characters
// typed, a backspace, or Enter ending the edit. The window turns its text events into these,
// and a session record keeps them, so that a replay types the same name at the same frame.
// Depends on the interface model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky::platform {

class InputField;
class World;

enum class TextEditKind : std::uint8_t { Typed, Backspace, EndEdit };

struct TextEdit {
    TextEditKind kind = TextEditKind::Typed;
    // UTF-8, whole characters; Typed only.
    std::string characters;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The field the player is typing into now, if any (UiSystem::GetEditedField).
[[nodiscard]] InputField* EditedField(const World& world);

// Hands `edit` to the field being edited. False, changing nothing, when no field is.
bool ApplyTextEdit(World& world, const TextEdit& edit);

// The names a session file gives the kinds.
[[nodiscard]] const char* TextEditKindName(TextEditKind kind);
[[nodiscard]] std::optional<TextEditKind> TextEditKindNamed(std::string_view name);

} // namespace sky::platform
