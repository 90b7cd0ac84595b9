// What a text tween shows part way: the target text written in from the left, the rest either
// the old text or scrambled characters. Plain text (no markup); characters are UTF-8 code
// points, never split. Draws its scrambled characters from the game's Random.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"

namespace sky::platform {

class Random;

enum class ScrambleMode {
    // Characters not yet reached show the old text.
    None,
    // Characters not yet reached show random digits 0-9 (custom characters are not used).
    Numerals,
    // Characters not yet reached show random picks from the characters given with the tween.
    Custom,
};

template <> struct EnumNames<ScrambleMode> {
    static constexpr EnumValue values[] = {{"None", 0}, {"Numerals", 1}, {"Custom", 2}};
};

// The characters Numerals mode scrambles with.
inline constexpr std::string_view SCRAMBLE_NUMERALS = "0123456789";

// Writes into `out` the text at `progress` (0..1, clamped) of a tween from `from` to `to`:
// the first floor(progress x length of `to`) characters of `to`, then
// - without scrambling: what is left of `from` beyond them, so the old text is overwritten
//   from the left (a longer old text keeps its tail until the end);
// - scrambled: one random character for each character of `to` not yet reached.
// At progress 1 it is exactly `to`. Custom mode with no characters does not scramble.
void ComposeTweenText(std::string_view from, std::string_view to, float progress, ScrambleMode mode,
                      std::string_view customChars, Random& random, std::string& out);

// Number of UTF-8 code points in `text`.
[[nodiscard]] std::size_t CountCharacters(std::string_view text);

} // namespace sky::platform
