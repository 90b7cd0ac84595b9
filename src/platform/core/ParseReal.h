// ParseReal: a whole decimal real and nothing else ("0.5", "-3", "1e-3"), as std::from_chars reads
// it: no spaces, no leading '+'. Standard libraries without from_chars for floating point
// (emscripten's libc++) read it with strtod in the C locale, which the game never changes,
// refusing what strtod alone would take beyond that grammar (spaces, '+', hexadecimal).
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <version>

namespace sky::platform {

[[nodiscard]] inline bool ParseReal(const std::string& text, double& number) {
    if (text.empty()) {
        return false;
    }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    return error == std::errc{} && ptr == end;
#else
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (digits >= text.size() || text[digits] == '+' || text[digits] == '-' ||
        std::isspace(static_cast<unsigned char>(text[digits])) != 0 ||
        text.find_first_of("xX") != std::string::npos) {
        return false;
    }
    char* stop = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || errno == ERANGE) {
        return false;
    }
    number = read;
    return true;
#endif
}

} // namespace sky::platform
