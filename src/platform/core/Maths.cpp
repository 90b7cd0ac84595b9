// The game's rotation conventions (see Maths.h): Euler angles z-x-y in degrees, and look
// rotations. Works in double internally so round trips stay within float precision. GLM only.
#include "platform/core/Maths.h"

#include <cmath>

namespace sky::platform {

namespace {

// Angles this close to 0 or 360 degrees are round-off and read as 0.
constexpr double SNAP_DEGREES = 1e-4;

// Below this cosine of the pitch (about 0.03 degrees from +-90) yaw and roll can no longer be
// told apart from a float quaternion: their noise grows as 1e-7 / cos(pitch) while the error of
// giving the whole turn to yaw grows as cos(pitch); the two meet near here.
constexpr double GIMBAL_LOCK_COS = 5e-4;

// A forward shorter than this has no direction (squared length, units squared).
constexpr float MIN_FORWARD_LENGTH_SQ = 1e-12f;

// sin of the smallest angle between up and forward that still defines a plane (about 0.006 deg).
constexpr float MIN_UP_SIN = 1e-4f;

double WrapDegreesPrecise(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    if (wrapped < SNAP_DEGREES || wrapped > 360.0 - SNAP_DEGREES) {
        return 0.0;
    }
    return wrapped;
}

// Wrapping first keeps large inputs (say 725 degrees) as precise as small ones; no snapping
// here, so a tiny turn stays a tiny turn.
glm::dquat AxisTurn(double degrees, const glm::dvec3& axis) {
    // fmod hands back anything under a whole turn exactly as it is, so those skip it.
    const double wrapped = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
    return glm::angleAxis(glm::radians(wrapped), axis);
}

} // namespace

float WrapDegrees(float degrees) {
    return static_cast<float>(WrapDegreesPrecise(static_cast<double>(degrees)));
}

glm::quat QuatFromEuler(glm::vec3 degrees) {
    const glm::dquat yaw = AxisTurn(degrees.y, glm::dvec3(VectorUp));
    const glm::dquat pitch = AxisTurn(degrees.x, glm::dvec3(VectorRight));
    const glm::dquat roll = AxisTurn(degrees.z, glm::dvec3(VectorForward));
    return glm::quat(glm::normalize(yaw * pitch * roll));
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
    // Elements of the rotation matrix M = Ry * Rx * Rz (row, column), written out:
    //   M02 = sin y cos x   M12 = -sin x        M22 = cos y cos x
    //   M10 = cos x sin z   M11 = cos x cos z
    // and, once cos x = 0 with roll taken as 0: M00 = cos y, M20 = -sin y.
    const glm::dquat q = glm::normalize(glm::dquat(rotation));
    const double w = q.w, x = q.x, y = q.y, z = q.z;

    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);

    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > GIMBAL_LOCK_COS) {
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
    }
    return {static_cast<float>(WrapDegreesPrecise(glm::degrees(pitch))),
            static_cast<float>(WrapDegreesPrecise(glm::degrees(yaw))),
            static_cast<float>(WrapDegreesPrecise(glm::degrees(roll)))};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float forwardLengthSq = glm::dot(forward, forward);
    if (!(forwardLengthSq >= MIN_FORWARD_LENGTH_SQ)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = forward / std::sqrt(forwardLengthSq);

    // |cross(up, f)| is |up| sin(angle); compare the sine so that the length of up does not matter.
    const float upLength = glm::length(up);
    glm::vec3 right = glm::cross(up, f);
    if (!(upLength > 0.0f) || glm::length(right) < MIN_UP_SIN * upLength) {
        right = glm::cross(VectorUp, f);
        if (glm::length(right) < MIN_UP_SIN) {
            // Straight up or down: keep +x as right, as pitching the identity would (made
            // exactly perpendicular to a forward that is only nearly vertical).
            right = VectorRight - glm::dot(VectorRight, f) * f;
        }
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);

    // Columns are where +x, +y and +z end up.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat Slerp(glm::quat from, glm::quat to, float t) {
    const float clamped = glm::clamp(t, 0.0f, 1.0f);
    // q and -q are one rotation; turning towards the nearer of the two takes the short way.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(glm::slerp(from, to, clamped));
}

} // namespace sky::platform
