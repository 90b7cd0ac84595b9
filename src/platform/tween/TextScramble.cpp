// Composing a text tween's frame. Counts and cuts UTF-8 by its lead bytes; a malformed byte
// counts as one character of its own, so bad text still ends exactly on the target.
#include "platform/tween/TextScramble.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace sky::platform {

namespace {

// Continuation bytes (10xxxxxx) belong to the character before them.
bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Byte length of the first `count` characters of `text` (all of it when it has fewer).
std::size_t BytesOfFirst(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
        ++bytes;
        while (bytes < text.size() && IsContinuation(text[bytes])) {
            ++bytes;
        }
    }
    return bytes;
}

// The character at `index` (counted in characters) of `text`.
std::string_view CharacterAt(std::string_view text, std::size_t index) {
    const std::size_t start = BytesOfFirst(text, index);
    const std::size_t end = start + BytesOfFirst(text.substr(start), 1);
    return text.substr(start, end - start);
}

} // namespace

std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

void ComposeTweenText(std::string_view from, std::string_view to, float progress, ScrambleMode mode,
                      std::string_view customChars, Random& random, std::string& out) {
    if (progress >= 1.0f) {
        out.assign(to);
        return;
    }
    const std::size_t targetCount = CountCharacters(to);
    const float clamped = std::max(progress, 0.0f);
    const std::size_t reached = std::min(
        targetCount, static_cast<std::size_t>(std::floor(clamped * static_cast<float>(targetCount))));

    // Plain one-byte text (a counter's digits) needs no walk to find where a character starts.
    const std::size_t reachedBytes = targetCount == to.size() ? reached : BytesOfFirst(to, reached);
    out.assign(to.substr(0, reachedBytes));

    const std::string_view scrambleSet = mode == ScrambleMode::Numerals ? SCRAMBLE_NUMERALS
                                         : mode == ScrambleMode::Custom ? customChars
                                                                        : std::string_view{};
    const std::size_t setCount = CountCharacters(scrambleSet);
    if (setCount == 0) {
        const std::size_t keptBytes = BytesOfFirst(from, reached);
        out.append(from.substr(keptBytes));
        return;
    }
    if (setCount == scrambleSet.size()) {
        // One byte per character (digits, plain letters): picks index the set directly.
        const std::size_t first = out.size();
        out.resize(first + (targetCount - reached));
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i] = scrambleSet[static_cast<std::size_t>(random.Range(0, static_cast<int>(setCount)))];
        }
        return;
    }
    for (std::size_t i = reached; i < targetCount; ++i) {
        const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(setCount)));
        out.append(CharacterAt(scrambleSet, pick));
    }
}

} // namespace sky::platform
