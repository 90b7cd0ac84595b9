// Building RFC 6901 JSON pointers for problem messages: "/entities/0/fields/hand". A key's '~'
// and '/' are escaped as "~0" and "~1".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sky::platform::JsonPointer {

inline std::string Join(std::string_view base, std::string_view key) {
    std::string pointer(base);
    pointer += '/';
    for (const char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return pointer;
}

inline std::string Join(std::string_view base, std::size_t index) {
    return std::string(base) + '/' + std::to_string(index);
}

} // namespace sky::platform::JsonPointer
