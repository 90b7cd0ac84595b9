// Shared checks and scale handling for the collider shapes' sizes. Internal to this folder.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Log.h"

namespace sky::platform::sizes {

// A size from game code: finite and not negative, or an error naming the collider.
[[nodiscard]] inline bool Accept(std::string_view entity, std::string_view what, float value) {
    if (std::isfinite(value) && value >= 0.0f) {
        return true;
    }
    Log::Error("PHYSICS: [" + std::string(entity) + "] " + std::string(what) + " must be 0 or more, not " +
               std::to_string(value));
    return false;
}

// A size in world units: the entity's scale applied, never thinner than `minimum`.
[[nodiscard]] inline float Scaled(float size, float scale, float minimum) {
    return std::max(std::abs(size) * std::abs(scale), minimum);
}

} // namespace sky::platform::sizes
