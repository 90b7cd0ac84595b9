#include "platform/scenefile/ContentPath.h"

#include <vector>

namespace sky::platform {

std::optional<std::string> NormaliseContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        return std::nullopt;
    }
    for (const char c : path) {
        // NOTE: a backslash or a drive letter would make the same file reachable by two keys
        // (or a different file on another system), so content paths stay plain.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') {
            return std::nullopt;
        }
    }
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (parts.empty()) {
                return std::nullopt;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    std::string normal;
    for (const std::string_view part : parts) {
        if (!normal.empty()) {
            normal += '/';
        }
        normal += part;
    }
    return normal;
}

} // namespace sky::platform
