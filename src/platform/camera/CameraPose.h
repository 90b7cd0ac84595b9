// CameraPose: where a camera stands, where it looks and how wide it sees; the value the rig
// blends between virtual cameras. Plain GLM maths.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::platform {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Vertical opening angle in degrees. Usually 60.
    float fieldOfView = 60.0f;
};

// The pose `weight` of the way from `from` to `to`: positions and angles in a straight line,
// rotations along the shorter arc. A weight of 0 gives `from` and 1 gives `to`, exactly; an
// overshooting ease's weights beyond them carry on past the ends.
[[nodiscard]] CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight);

} // namespace sky::platform
