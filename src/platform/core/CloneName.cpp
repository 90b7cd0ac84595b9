/*
 * Both functions scan the name once from left to right and step over each CloneSuffix, so they
 * agree on what remains.
 */
#include "platform/core/CloneName.h"

namespace sky::platform {

std::string WithoutCloneSuffix(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t c = 0; c < name.size();) {
        if (name.substr(c).starts_with(CloneSuffix)) {
            c += CloneSuffix.size();
        } else {
            kept += name[c++];
        }
    }
    return kept;
}

bool NamesMatchWithoutCloneSuffix(std::string_view name, std::string_view wanted) {
    std::size_t w = 0;
    for (std::size_t c = 0; c < name.size();) {
        if (name.substr(c).starts_with(CloneSuffix)) {
            c += CloneSuffix.size();
            continue;
        }
        // The length test guards the index: "Rocks" against "Rock" fails at the s, where w is
        // already 4.
        if (w == wanted.size() || name[c] != wanted[w]) {
            return false;
        }
        ++c;
        ++w;
    }
    return w == wanted.size();
}

} // namespace sky::platform
