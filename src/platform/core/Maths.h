// Rotation conventions of the game's space: y up, +z forward, +x right (left-handed). A
// positive rotation about y turns +z towards +x. Euler angles are degrees, applied z first,
// then x, then y (rotation = Ry * Rx * Rz). Built on GLM.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::platform {

inline constexpr glm::vec3 VectorForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 VectorRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 VectorUp{0.0f, 1.0f, 0.0f};

// The rotation for Euler angles in degrees (z, then x, then y).
[[nodiscard]] glm::quat QuatFromEuler(glm::vec3 degrees);

// Euler angles in degrees of a rotation, each in [0, 360): a pitch of -60 reads 300.
[[nodiscard]] glm::vec3 EulerFromQuat(glm::quat rotation);

// Turns +z onto `forward` with +y as close to `up` as possible. A zero forward gives identity;
// a forward parallel to `up` picks a stable perpendicular up.
[[nodiscard]] glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = VectorUp);

} // namespace sky::platform
