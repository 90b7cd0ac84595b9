// Rotation conventions: Euler angles (z, then x, then y, in degrees), their reading back in
// [0, 360), and look rotations, including the degenerate inputs. Uses Maths.h and GLM.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Maths.h"

namespace sky::platform {
namespace {

constexpr glm::vec3 X{1, 0, 0};
constexpr glm::vec3 Y{0, 1, 0};
constexpr glm::vec3 Z{0, 0, 1};

// Rotations are compared by what they do to the axes, which ignores the q / -q double cover.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-4f) {
    for (const glm::vec3& axis : {X, Y, Z}) {
        const glm::vec3 a = actual * axis;
        const glm::vec3 e = expected * axis;
        EXPECT_NEAR(glm::length(a - e), 0.0f, tolerance)
            << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to (" << a.x << ", " << a.y
            << ", " << a.z << "), expected (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
}

void ExpectNearVector(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Shortest distance between two angles in degrees, so 359.9999 and 0 count as equal.
float AngleGap(float a, float b) {
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(Maths, WrapDegreesGivesZeroToUnder360AndSnapsRoundOffToPlainZero) {
    struct Row {
        float in;
        float expected;
    };
    const Row rows[] = {
        {0.0f, 0.0f},      {-0.0f, 0.0f},    {-60.0f, 300.0f}, {360.0f, 0.0f},     {720.5f, 0.5f},
        {-359.5f, 0.5f},   {-1080.0f, 0.0f}, {180.0f, 180.0f}, {359.99999f, 0.0f}, {0.00005f, 0.0f},
        {-0.00001f, 0.0f}, {0.001f, 0.001f}, {359.9f, 359.9f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "WrapDegrees(" << row.in << ")");
        const float wrapped = WrapDegrees(row.in);
        EXPECT_NEAR(wrapped, row.expected, 1e-4f);
        EXPECT_GE(wrapped, 0.0f);
        EXPECT_LT(wrapped, 360.0f);
        if (row.expected == 0.0f) {
            EXPECT_EQ(wrapped, 0.0f);
            EXPECT_FALSE(std::signbit(wrapped)) << "reads -0";
        }
    }
}

// Each expected image is worked out from Ry * Rx * Rz with Ry(a) taking +z to (sin a, 0, cos a),
// Rx(a) taking +z to (0, -sin a, cos a) and Rz(a) taking +x to (cos a, sin a, 0).
TEST(Maths, EulerAnglesTurnTheAxesTheWayTheGameExpects) {
    struct Row {
        const char* what;
        glm::vec3 euler;
        glm::vec3 in;
        glm::vec3 expected;
    };
    const float s60 = std::sqrt(3.0f) / 2.0f;
    const Row rows[] = {
        {"yaw 90 turns forward to the right", {0, 90, 0}, Z, X},
        {"yaw 90 turns right to back", {0, 90, 0}, X, -Z},
        {"yaw -90 turns forward to the left", {0, -90, 0}, Z, -X},
        {"yaw 450 is yaw 90", {0, 450, 0}, Z, X},
        {"pitch 90 turns forward down", {90, 0, 0}, Z, -Y},
        {"pitch 90 turns up forward", {90, 0, 0}, Y, Z},
        {"pitch -60 lifts forward 60 degrees", {-60, 0, 0}, Z, {0, s60, 0.5f}},
        {"roll 90 turns right to up", {0, 0, 90}, X, Y},
        {"roll 90 turns up to left", {0, 0, 90}, Y, -X},
        {"roll leaves forward alone", {0, 0, 90}, Z, Z},
        {"pitch up 30 then yaw 90 aims right and up", {-30, 90, 0}, Z, {s60, 0.5f, 0}},
        {"all three at 90: right stays right", {90, 90, 90}, X, X},
        {"all three at 90: up goes forward", {90, 90, 90}, Y, Z},
        {"all three at 90: forward goes down", {90, 90, 90}, Z, -Y},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectNearVector(QuatFromEuler(row.euler) * row.in, row.expected);
    }
}

TEST(Maths, EulerOrderIsRollThenPitchThenYawAndAnotherOrderDiffers) {
    struct Row {
        const char* what;
        glm::vec3 euler;
        glm::vec3 in;
        glm::vec3 expected;   // under Ry * Rx * Rz
        glm::quat otherOrder; // the same three turns composed differently
    };
    const Row rows[] = {
        // z-x-y: Rx(90) sends +y to +z, then Ry(90) sends +z to +x. Yaw first leaves +y alone.
        {"pitch applies before yaw", {90, 90, 0}, Y, X, Turn(90, X) * Turn(90, Y)},
        // z-x-y: Rz(90) sends +x to +y, then Rx(90) sends +y to +z. Pitch first leaves +x alone.
        {"roll applies before pitch", {90, 0, 90}, X, Z, Turn(90, Z) * Turn(90, X)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectNearVector(QuatFromEuler(row.euler) * row.in, row.expected);
        EXPECT_GT(glm::length(row.otherOrder * row.in - row.expected), 0.5f);
    }
}

TEST(Maths, EulerRoundTripsOverAGridIncludingNegativeAndLargeAngles) {
    // Pitch stays away from +-90 (89 is the closest), where yaw and roll separate cleanly.
    const std::vector<float> pitches = {-420, -89, -60, -45, -1, 0, 0.5f, 30, 89, 271, 300, 359.5f, 420};
    const std::vector<float> turns = {-720, -180, -90, -0.5f, 0, 45, 90, 179, 180, 359, 360, 725};
    for (float x : pitches) {
        for (float y : turns) {
            for (float z : turns) {
                SCOPED_TRACE(::testing::Message() << "euler (" << x << ", " << y << ", " << z << ")");
                const glm::vec3 read = EulerFromQuat(QuatFromEuler({x, y, z}));
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(read[i], 0.0f);
                    EXPECT_LT(read[i], 360.0f);
                }
                EXPECT_LT(AngleGap(read.x, x), 2e-3f) << "pitch read " << read.x;
                EXPECT_LT(AngleGap(read.y, y), 2e-3f) << "yaw read " << read.y;
                EXPECT_LT(AngleGap(read.z, z), 2e-3f) << "roll read " << read.z;
            }
        }
    }
}

TEST(Maths, EulerReadingIsInZeroTo360WithPitchFoldedIntoPlusMinus90) {
    struct Row {
        glm::vec3 euler;
        glm::vec3 expected;
    };
    const Row rows[] = {
        {{-60, 0, 0}, {300, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{420, -450, 370}, {60, 270, 10}},
        // Pitch 120 is the same rotation as pitch 60 seen from behind and upside down.
        {{120, 0, 0}, {60, 180, 180}},
        {{0, 360, 0}, {0, 0, 0}},
        {{-360, 720, -1080}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << row.euler.x << ", " << row.euler.y << ", " << row.euler.z << ")");
        const glm::vec3 read = EulerFromQuat(QuatFromEuler(row.euler));
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(AngleGap(read[i], row.expected[i]), 1e-3f) << "angle " << i << " read " << read[i];
            if (row.expected[i] == 0.0f) {
                EXPECT_EQ(read[i], 0.0f) << "angle " << i << " is not a plain 0";
                EXPECT_FALSE(std::signbit(read[i])) << "angle " << i << " reads -0";
            }
        }
    }
}

TEST(Maths, EulerReadingOfAnyRotationRebuildsItEvenBeyondOrAtGimbalLock) {
    const glm::vec3 rows[] = {
        {120, 10, 20}, {200, 30, 40},   {-135, 250, -70}, {90, 30, 40},
        {-90, 10, 70}, {270, 200, -30}, {89.99f, 15, 25},
    };
    for (const glm::vec3& euler : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << euler.x << ", " << euler.y << ", " << euler.z << ")");
        const glm::quat rotation = QuatFromEuler(euler);
        ExpectSameRotation(QuatFromEuler(EulerFromQuat(rotation)), rotation, 1e-3f);
        // A reading is the same whichever of the two quaternions of a rotation comes in.
        const glm::vec3 read = EulerFromQuat(rotation);
        const glm::vec3 readNegated = EulerFromQuat(-rotation);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(AngleGap(read[i], readNegated[i]), 1e-4f);
        }
    }
}

TEST(Maths, AtGimbalLockRollReadsZeroAndYawTakesTheWholeTurn) {
    struct Row {
        glm::vec3 euler;
        float expectedYaw;
    };
    // Looking straight down (pitch 90) roll turns against yaw; straight up (-90) with it.
    const Row rows[] = {
        {{90, 30, 40}, -10}, {{90, 0, 90}, -90},     {{90, 200, 0}, 200},
        {{-90, 10, 70}, 80}, {{270, 200, -30}, 170}, {{-90, 0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << row.euler.x << ", " << row.euler.y << ", " << row.euler.z << ")");
        const glm::vec3 read = EulerFromQuat(QuatFromEuler(row.euler));
        EXPECT_EQ(read.z, 0.0f);
        EXPECT_LT(AngleGap(read.x, row.euler.x), 1e-3f);
        EXPECT_LT(AngleGap(read.y, row.expectedYaw), 1e-3f) << "yaw read " << read.y;
    }
}

TEST(Maths, LookRotationAimsForwardAndKeepsUpAsCloseAsItCan) {
    struct Row {
        const char* what;
        glm::vec3 forward;
        glm::vec3 up;
        glm::vec3 expectedForward;
        glm::vec3 expectedUp;
    };
    const float h = std::sqrt(0.5f);
    const Row rows[] = {
        {"forward along +z is no turn", Z, Y, Z, Y},
        {"the length of forward does not matter", {0, 0, 5}, Y, Z, Y},
        {"facing right", X, Y, X, Y},
        {"facing back", -Z, Y, -Z, Y},
        {"aiming up 45 degrees tips up backwards", {1, 1, 0}, Y, {h, h, 0}, {-h, h, 0}},
        {"aiming down keeps up on the upper side", {3, -4, 0}, Y, {0.6f, -0.8f, 0}, {0.8f, 0.6f, 0}},
        {"a tilted up rolls", Z, {1, 1, 0}, Z, {h, h, 0}},
        {"up need not be perpendicular nor unit", Z, {0, 3, 1}, Z, Y},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const glm::quat rotation = LookRotation(row.forward, row.up);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        ExpectNearVector(rotation * Z, row.expectedForward);
        ExpectNearVector(rotation * Y, row.expectedUp);
    }
    ExpectSameRotation(LookRotation(X), QuatFromEuler({0, 90, 0}));
    ExpectSameRotation(LookRotation({0, 1, 1}), QuatFromEuler({-45, 0, 0}));
}

TEST(Maths, LookRotationHasAStableAnswerForDegenerateInputs) {
    struct Row {
        const char* what;
        glm::vec3 forward;
        glm::vec3 up;
        glm::vec3 expectedEuler;
    };
    const Row rows[] = {
        {"zero forward is identity", {0, 0, 0}, Y, {0, 0, 0}},
        {"a vanishing forward is identity", {1e-7f, 0, 0}, Y, {0, 0, 0}},
        {"straight up is a pure pitch up", Y, Y, {-90, 0, 0}},
        {"straight down is a pure pitch down", {0, -2, 0}, Y, {90, 0, 0}},
        {"straight up with a downward up is the same pure pitch", Y, -Y, {-90, 0, 0}},
        {"a zero up falls back to world up", X, {0, 0, 0}, {0, 90, 0}},
        {"an up along forward falls back to world up", X, {-3, 0, 0}, {0, 90, 0}},
        {"an up along a backward forward falls back to world up", -Z, Z, {0, 180, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const glm::quat rotation = LookRotation(row.forward, row.up);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        ExpectSameRotation(rotation, QuatFromEuler(row.expectedEuler));
    }
    // Nearly vertical forwards land next to the vertical answer instead of spinning around.
    ExpectSameRotation(LookRotation({1e-6f, 1, 0}), QuatFromEuler({-90, 0, 0}), 1e-3f);
    ExpectNearVector(LookRotation({1e-6f, 1, 0}) * Z, Y);
}

} // namespace
} // namespace sky::platform
