/*
 * Builds names by appending randomly picked syllables to a string and then raising its first
 * letter. AppendSyllables does the picking for first and last names alike. Each pick draws from
 * the generator passed in, so changing the number or order of draws changes the names that a given
 * seed produces.
 */
#include "ui/RandomNameGenerator.h"

#include <cctype>
#include <span>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace sky::ui {

namespace {

void AppendSyllables(std::string& name, std::span<const std::string_view> syllables, int count,
                     platform::Random& random) {
    for (int i = 0; i < count; ++i) {
        // Range leaves out its upper bound: with 17 syllables the index runs from 0 to 16.
        name.append(syllables[static_cast<std::size_t>(random.Range(0, static_cast<int>(syllables.size())))]);
    }
}

} // namespace

std::string RandomNameGenerator::Capitalise(std::string text) {
    // The syllables are plain ASCII, so the first byte is the first character.
    if (!text.empty()) {
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

std::string RandomNameGenerator::CreateFirstName(platform::Random& random) {
    std::string name;
    AppendSyllables(name, firstNameSyllables, 2, random);
    return Capitalise(std::move(name));
}

std::string RandomNameGenerator::CreateNewName(platform::Random& random) {
    std::string first;
    AppendSyllables(first, firstNameSyllables, random.Range(2, 4), random);
    first = Capitalise(std::move(first));
    std::string last;
    AppendSyllables(last, lastNameSyllables, random.Range(1, 3), random);
    last = Capitalise(std::move(last));
    platform::Log::Info("First: ", first);
    platform::Log::Info("Last: ", last);
    return first + " " + last;
}

} // namespace sky::ui
