// A set of entity layers (0–31), one bit each: which layers a ray, an overlap or a damage area
// cares about. Scene files write it as a list of layer names.
#pragma once

#include <cstdint>

namespace sky::platform {

struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {~std::uint32_t{0}}; }
    static constexpr LayerMask Of(int layer) { return {std::uint32_t{1} << layer}; }

    [[nodiscard]] constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace sky::platform
