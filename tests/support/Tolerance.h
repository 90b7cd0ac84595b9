// Comparisons within a tolerance that tests in several folders make. They live here, once, so
// that a test binary compiled as a few large units (the unity build) never sees two definitions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::testing {

// Whether a point lies within `tolerance` of where it should be, naming both when it does not.
inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The angle in degrees of the smallest turn from one rotation to the other.
inline float DegreesBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(glm::min(1.0f, std::abs(glm::dot(a, b)))));
}

} // namespace sky::testing
