// FloatText: the shortest decimal text that reads back as the same float ("0.1", "60", "1e-07"),
// as std::to_chars writes it. Standard libraries without floating-point to_chars (emscripten's
// libc++) get the same digits from the fewest correctly rounded ones that read back exactly.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <version>

namespace sky::platform {

[[nodiscard]] inline std::string FloatText(float value) {
    char text[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
#else
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
#endif
}

} // namespace sky::platform
