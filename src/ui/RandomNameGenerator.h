// RandomNameGenerator: names for the opponents' labels, joined from syllables. It has no
// instances and keeps no state besides its two fixed syllable lists; every draw comes from the
// generator handed in (the world's seeded Random), so a seed gives the same names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sky::platform {
class Random;
} // namespace sky::platform

namespace sky::ui {

class RandomNameGenerator {
public:
    RandomNameGenerator() = delete;

    // NOTE: "an" and "lin" are listed twice, so each is drawn twice as often as the others.
    static constexpr std::array<std::string_view, 17> firstNameSyllables{
        "mel", "fay", "che", "bra", "car", "rash", "izen", "co", "an",
        "dil", "lin", "bry", "an",  "lin", "jin",  "es",   "jay"};
    static constexpr std::array<std::string_view, 14> lastNameSyllables{"malo", "zak",  "abo",  "wonk", "web",
                                                                        "ber",  "jor",  "dan",  "poz",  "zon",
                                                                        "Evil", "Boss", "Wink", "Drok"};

    // Two first-name syllables, the first letter made upper case: "Melfay", "Anlin".
    [[nodiscard]] static std::string CreateFirstName(platform::Random& random);
    // A first name of two or three syllables and a last name of one or two, each capitalised,
    // with one space between; both are written to the log. Nothing in the game calls it.
    [[nodiscard]] static std::string CreateNewName(platform::Random& random);

    // `text` with its first character in upper case and the rest as it was.
    [[nodiscard]] static std::string Capitalise(std::string text);
};

} // namespace sky::ui
