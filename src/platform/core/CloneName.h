// The names World::Clone gives copies: the original's name with "(Clone)" appended, so that a copy
// of a copy carries it twice. Lookups by a template's name look through the suffix.
#pragma once

#include <string>
#include <string_view>

namespace sky::platform {

inline constexpr std::string_view CloneSuffix = "(Clone)";

// The name with every CloneSuffix taken out, left to right as a text replace would: a suffix
// that only forms once another is taken out stays.
[[nodiscard]] std::string WithoutCloneSuffix(std::string_view name);

// Whether WithoutCloneSuffix(name) == wanted, without building the shortened name.
[[nodiscard]] bool NamesMatchWithoutCloneSuffix(std::string_view name, std::string_view wanted);

} // namespace sky::platform
