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

// An angle in degrees brought into [0, 360). Values within 1e-4 degrees of 0 or 360 read
// exactly 0 (never -0 or 359.99999), so round-off does not show up in stored or shown angles.
[[nodiscard]] float WrapDegrees(float degrees);

// The rotation for Euler angles in degrees (z, then x, then y). Any angle is accepted,
// negative or beyond 360.
[[nodiscard]] glm::quat QuatFromEuler(glm::vec3 degrees);

// Euler angles in degrees of a rotation, each in [0, 360): a pitch of -60 reads 300. Pitch is
// read in [-90, 90] (so 0..90 or 270..360), which makes this the inverse of QuatFromEuler for
// any pitch away from straight up or down.
// NOTE: within about 0.03 degrees of a pitch of +-90 (gimbal lock) yaw and roll turn about the
// same axis; the whole turn is then given to yaw and roll reads exactly 0.
[[nodiscard]] glm::vec3 EulerFromQuat(glm::quat rotation);

// Turns +z onto `forward` with +y as close to `up` as possible: right = cross(up, forward),
// up' = cross(forward, right). A zero forward (length below 1e-6) gives identity.
// NOTE: when `up` gives no plane (zero, or parallel to forward) world up is used instead; when
// forward is straight up or down as well, +x stays the right axis, so the result is the pure
// pitch QuatFromEuler({-90 or 90, 0, 0}) would give.
[[nodiscard]] glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = VectorUp);

// The rotation `t` of the way from `from` to `to` along the shorter arc, at constant turning
// speed: 0 gives `from`, 1 gives `to` (or its equal -to). `t` is clamped into 0..1, so a per-frame
// catch-up factor can never overshoot. The result has unit length.
[[nodiscard]] glm::quat Slerp(glm::quat from, glm::quat to, float t);

} // namespace sky::platform
