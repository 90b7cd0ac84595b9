// Fitting the sun's shadow box to a view: nothing to fit without a caster in view, every caster
// in view inside the box, and a camera that moves a little keeps the texel size and moves the
// box by whole texels only, so shadow edges stay put on screen, and a caster that reaches a
// little higher leaves the box as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowFit.h"

namespace sky::platform {
namespace {

constexpr int Texels = 1022;
const glm::vec3 Sun{-0.32f, -0.77f, 0.56f};

// The game's follow view: 12 up and 4 back, pitched 47 degrees down, portrait.
ShadowViewSlice FollowView(glm::vec3 offset = glm::vec3(0.0f)) {
    ShadowViewSlice view;
    const float pitch = glm::radians(47.0f);
    view.position = glm::vec3(1.5f, 12.0f, -4.2f) + offset;
    view.forward = {0.0f, -std::sin(pitch), std::cos(pitch)};
    view.up = {0.0f, std::cos(pitch), std::sin(pitch)};
    view.right = {1.0f, 0.0f, 0.0f};
    view.tanHalfFov = std::tan(glm::radians(35.0f));
    view.aspect = 720.0f / 1280.0f;
    view.farDistance = 150.0f;
    return view;
}

// A level's islands: 14 wide, 100 long, from the water to the throwers' heads.
const MeshBounds Level{{0.0f, 0.0f, 50.0f}, {7.0f, 2.5f, 50.0f}};

TEST(ShadowFit, WithoutACasterInViewThereIsNothingToFit) {
    const MeshBounds behind{{0.0f, 0.0f, -400.0f}, {1.0f, 1.0f, 1.0f}};
    EXPECT_FALSE(FitShadowFrame(FollowView(), Sun, behind, Texels).valid);
    EXPECT_TRUE(FitShadowFrame(FollowView(), Sun, Level, Texels).valid);
}

TEST(ShadowFit, CastersInViewFallInsideTheBox) {
    const ShadowFrame frame = FitShadowFrame(FollowView(), Sun, Level, Texels);
    ASSERT_TRUE(frame.valid);
    // Points of the level the camera sees, on the island tops and at head height.
    for (const glm::vec3 point : {glm::vec3(0.0f, 0.0f, 4.0f), glm::vec3(-6.0f, 2.0f, 20.0f),
                                  glm::vec3(6.0f, -2.0f, 40.0f), glm::vec3(0.0f, 2.5f, 0.0f)}) {
        SCOPED_TRACE(point.z);
        const glm::vec4 clip = frame.worldToLight * glm::vec4(point, 1.0f);
        EXPECT_LE(std::abs(clip.x), 1.0f);
        EXPECT_LE(std::abs(clip.y), 1.0f);
        EXPECT_LE(std::abs(clip.z), 1.0f);
    }
}

TEST(ShadowFit, ASmallCameraMoveKeepsTheTexelSizeAndMovesTheBoxByWholeTexels) {
    // Casters all round, so that the view alone bounds the box.
    const MeshBounds everywhere{{0.0f, 0.0f, 0.0f}, {400.0f, 2.5f, 400.0f}};
    const ShadowFrame before = FitShadowFrame(FollowView(), Sun, everywhere, Texels);
    const ShadowFrame after = FitShadowFrame(FollowView({0.0f, 0.0f, 0.37f}), Sun, everywhere, Texels);
    ASSERT_TRUE(before.valid && after.valid);
    EXPECT_FLOAT_EQ(before.texelSize, after.texelSize);
    // Where one fixed world point lands, in texels: the same fraction of a texel both times.
    const glm::vec3 point{1.0f, 0.0f, 10.0f};
    const glm::vec4 a = before.worldToLight * glm::vec4(point, 1.0f);
    const glm::vec4 b = after.worldToLight * glm::vec4(point, 1.0f);
    const float shiftX = (a.x - b.x) * 0.5f * Texels;
    const float shiftY = (a.y - b.y) * 0.5f * Texels;
    EXPECT_GE(std::abs(shiftX) + std::abs(shiftY), 1.0f) << "the box followed the camera";
    EXPECT_NEAR(shiftX, std::round(shiftX), 0.02f);
    EXPECT_NEAR(shiftY, std::round(shiftY), 0.02f);
}

TEST(ShadowFit, ACasterReachingALittleHigherLeavesTheBoxAsItWas) {
    // The view bounds the box across the light; the casters' height only its depth.
    const MeshBounds everywhere{{0.0f, 0.0f, 0.0f}, {400.0f, 2.5f, 400.0f}};
    const MeshBounds higher{{0.0f, 0.2f, 0.0f}, {400.0f, 2.7f, 400.0f}};
    const ShadowFrame before = FitShadowFrame(FollowView(), Sun, everywhere, Texels);
    const ShadowFrame after = FitShadowFrame(FollowView(), Sun, higher, Texels);
    ASSERT_TRUE(before.valid && after.valid);
    EXPECT_EQ(before.worldToLight, after.worldToLight);
    // Far higher, and the box grows to hold it.
    const MeshBounds tower{{0.0f, 10.0f, 0.0f}, {400.0f, 12.5f, 400.0f}};
    EXPECT_NE(FitShadowFrame(FollowView(), Sun, tower, Texels).worldToLight, before.worldToLight);
}

} // namespace
} // namespace sky::platform
