// Punches and shakes: they swing around their start value, end exactly on it, and a shake is
// the same shake for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/tween/TweenShapes.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Checks punches and shakes on two levels. Tests on this fixture start tweens on a box, step the
// world frame by frame and watch the box's scale and rotation swing and then return to the start.
// The other shape tests call the underlying functions directly with a time from 0 to 1, where
// counts, lengths and directions can be measured finely. Two classes that keep work between calls,
// ShakeWalk and RotationArc, are held to exact equality with a plain reference: ShakeOffset from
// the seed and glm::slerp.
class PunchesAndShakes : public TestWorld {
protected:
    TweenSystem& tweens = TweenSystem::Of(world);
    Transform& box = world.CreateEntity("Box").GetTransform();
};

TEST_F(PunchesAndShakes, AScalePunchSwingsAroundItsStartAndEndsExactlyOnIt) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 punch;
        float duration;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {
        {"score text", {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}, 0.1f, 10, 1.0f},
        {"coin counter, no swing back", {1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f}, 0.1f, 0, 0.0f},
        {"boss bar", {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, 0.5f, 6, 0.8f},
        {"boss fill", {1.0f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 0.5f},
        {"icon, scaled up", {1.7f, 1.7f, 1.0f}, {1.87f, 1.87f, 1.1f}, 0.3f, 10, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same box serves every case, so its scale is set anew before each punch.
        box.SetLocalScale(c.start);
        int completions = 0;
        tweens.PunchScale(box, c.punch, c.duration, c.vibrato, c.elasticity).OnComplete([&] {
            ++completions;
        });
        // Rounded, because a duration such as 0.1f times 60 need not be a whole number in floats.
        // 0.1 s gives 6 frames: the loop checks 1 to 5, and the sixth must land on the start.
        const int frames = static_cast<int>(std::lround(c.duration * 60.0f));
        bool above = false;
        bool below = false;
        for (int frame = 1; frame < frames; ++frame) {
            StepFrames(1);
            const float offset = box.GetLocalScale().x - c.start.x;
            // The small margin keeps rounding noise from counting as a swing to either side.
            above = above || offset > 1e-4f;
            below = below || offset < -1e-4f;
            EXPECT_LE(std::abs(offset), c.punch.x + 1e-5f) << "never beyond the punch, frame " << frame;
        }
        EXPECT_TRUE(above) << "it punches out";
        // Swinging back takes both a vibrato and an elasticity above zero; the coin counter has
        // neither and must stay on the punch's side.
        EXPECT_EQ(below, c.elasticity > 0.0f && c.vibrato > 0)
            << "it swings back behind the start only if elastic";
        EXPECT_EQ(completions, 0);
        StepFrames(1);
        // Compared exactly, so repeated punches cannot make the scale drift.
        EXPECT_EQ(box.GetLocalScale(), c.start) << "exactly on the start in its last frame";
        EXPECT_EQ(completions, 1);
    }
}

TEST(PunchShape, VibratoIsSwingsPerSecondAndNeverRoundsAShakeAway) {
    struct Case {
        int vibrato;
        float duration;
        int swings;
    };
    // Swings are vibrato times duration: 10 * 0.5 s = 5. A product below one is raised to one, as
    // with 10 * 0.02 s = 0.2, but a zero vibrato or a zero duration gives none.
    const Case cases[] = {{10, 0.5f, 5}, {10, 0.1f, 1},  {6, 0.5f, 3}, {10, 0.3f, 3},
                          {0, 0.5f, 0},  {10, 0.02f, 1}, {10, 0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SwingCount(c.vibrato, c.duration), c.swings) << c.vibrato << " over " << c.duration << " s";
    }
}

TEST(PunchShape, SwingsAsOftenAsAskedEachSwingSmaller) {
    const glm::vec3 punch(1.0f, 0.0f, 0.0f);
    for (int swings : {0, 1, 4, 10}) {
        SCOPED_TRACE(std::to_string(swings) + " swings");
        int signChanges = 0;
        float previous = 0.0f;
        std::vector<float> peaks;
        float peak = 0.0f;
        // Both ends are left out because the offset is zero there; they are checked on their own
        // below. 4000 samples leave hundreds for each of the 10 swings.
        for (int i = 1; i < 4000; ++i) {
            const float offset = PunchOffset(punch, static_cast<float>(i) / 4000.0f, swings, 1.0f).x;
            // A swing is counted where the offset changes sign. As previous starts at 0, the first
            // sample cannot count.
            if (previous != 0.0f && (offset > 0.0f) != (previous > 0.0f)) {
                ++signChanges;
                // Stores the peak of the stretch that has just ended. The stretch after the last
                // sign change is not stored, so 4 swings give 4 peaks and 3 comparisons.
                peaks.push_back(peak);
                peak = 0.0f;
            }
            peak = std::max(peak, std::abs(offset));
            previous = offset;
        }
        EXPECT_EQ(signChanges, swings);
        for (std::size_t k = 1; k < peaks.size(); ++k) {
            EXPECT_LT(peaks[k], peaks[k - 1]) << "swing " << k;
        }
        EXPECT_EQ(PunchOffset(punch, 0.0f, swings, 1.0f), glm::vec3(0.0f));
        EXPECT_EQ(PunchOffset(punch, 1.0f, swings, 1.0f), glm::vec3(0.0f));
    }
    // Elasticity scales the swings against the punch.
    float deepest = 0.0f;
    // With elasticity 0.5 the swing against a punch of length 1 may reach 0.5 at most, and fading
    // makes it less. The bounds show that it swings back, but not at full size.
    for (int i = 1; i < 1000; ++i) {
        deepest = std::min(deepest, PunchOffset(punch, static_cast<float>(i) / 1000.0f, 3, 0.5f).x);
    }
    EXPECT_LT(deepest, -0.2f);
    EXPECT_GT(deepest, -0.5f);
}

TEST_F(PunchesAndShakes, ShakesStayWithinTheirStrengthAndEndOnTheirStartValue) {
    box.SetLocalScale({1.0f, 1.0f, 1.0f});
    box.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // Read back from the transform after setting it, so the comparisons use the value the shake
    // started from.
    const glm::quat startRotation = box.GetLocalRotation();
    const glm::vec3 startScale = box.GetLocalScale();
    // The fever gauge's and the combo text's shakes.
    tweens.ShakeScale(box, 0.5f, 1.0f, 10, 90.0f, true);
    // Both shakes run on the same box at once: one changes its scale, the other its rotation, so
    // neither may disturb the other.
    tweens.ShakeRotation(box, 0.5f, 90.0f, 10, 90.0f, true);

    float largestScaleOffset = 0.0f;
    float largestTurn = 0.0f;
    // 0.5 s is 30 frames. These 29 are the shake itself; the step after the loop is the one that
    // ends it.
    for (int frame = 1; frame < 30; ++frame) {
        StepFrames(1);
        const glm::vec3 offset = box.GetLocalScale() - startScale;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(offset[axis]), 1.0f + 1e-5f) << "frame " << frame;
            largestScaleOffset = std::max(largestScaleOffset, std::abs(offset[axis]));
        }
        // The turn away from the start is the angle of inverse(start) * now. It can come out above
        // 180 degrees because a quaternion and its negative are the same rotation, so the next
        // line folds it: 350 becomes 10.
        const float turn = glm::degrees(glm::angle(glm::inverse(startRotation) * box.GetLocalRotation()));
        largestTurn = std::max(largestTurn, std::min(turn, 360.0f - turn));
    }
    EXPECT_GT(largestScaleOffset, 0.3f) << "it visibly shakes";
    EXPECT_GT(largestTurn, 20.0f);
    StepFrames(1);
    EXPECT_EQ(box.GetLocalScale(), startScale);
    // The absolute value accepts the negated quaternion, which is the same rotation.
    EXPECT_GT(std::abs(glm::dot(box.GetLocalRotation(), startRotation)), 1.0f - 1e-6f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

// The scales one scale shake goes through, in a world of its own seeded with `seed`.
std::vector<glm::vec3> ShakeScalesFor(std::uint64_t seed) {
    World world;
    // Seeded before the shake is started, so that its draws depend on the seed alone.
    world.GetRandom().Seed(seed);
    Transform& t = world.CreateEntity("Shaken").GetTransform();
    TweenSystem::Of(world).ShakeScale(t, 0.5f, glm::vec3(1.0f, 0.5f, 0.25f), 10, 45.0f, false);
    std::vector<glm::vec3> scales;
    // 30 steps cover the whole 0.5 s, from the first offset to the return.
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        scales.push_back(t.GetLocalScale());
    }
    return scales;
}

TEST(ShakeDraws, TheSameSeedGivesTheSameShakeAndAnotherSeedAnother) {
    // The lists are compared float for float, so a single differing frame fails.
    EXPECT_EQ(ShakeScalesFor(7), ShakeScalesFor(7));
    EXPECT_NE(ShakeScalesFor(7), ShakeScalesFor(8));
}

TEST(ShakeShape, PointsFollowStrengthRandomnessAndFade) {
    const int points = 6;
    const glm::vec3 strength(2.0f, 2.0f, 2.0f);
    // Point k is reached at the end of segment k: t = (k + 1) / (points + 1).
    auto pointAt = [&](int k, float randomness, bool fadeOut) {
        // The seed is fixed at 99, so calls differ only by their arguments. With 6 points there
        // are 7 segments: point 0 is at t = 1/7, point 5 at 6/7, and the last segment leads back
        // to zero.
        return ShakeOffset(99, static_cast<float>(k + 1) / static_cast<float>(points + 1), strength, points,
                           randomness, fadeOut);
    };
    // With fading, the length for point k is 2 * (6 - k) / 6: 2 for point 0, 1 for point 3 and a
    // third for point 5.
    for (int k = 0; k < points; ++k) {
        SCOPED_TRACE("point " + std::to_string(k));
        // Without fading every point is a full-strength direction.
        EXPECT_NEAR(glm::length(pointAt(k, 90.0f, false)), 2.0f, 1e-4f);
        // Fading shrinks them evenly to nothing.
        EXPECT_NEAR(glm::length(pointAt(k, 90.0f, true)), 2.0f * static_cast<float>(points - k) / points,
                    1e-4f);
        // No randomness: straight back and forth along the first direction.
        if (k > 0) {
            const glm::vec3 now = pointAt(k, 0.0f, false);
            const glm::vec3 before = pointAt(k - 1, 0.0f, false);
            // A dot product of -1 between unit vectors means exactly opposite directions.
            EXPECT_NEAR(glm::dot(glm::normalize(now), glm::normalize(before)), -1.0f, 1e-4f);
        }
        // Up to 90 degrees of randomness: always somewhere in the half facing back.
        if (k > 0) {
            // A dot product of zero or less means at least 90 degrees apart. Lengths do not affect
            // the sign, so nothing is normalized.
            EXPECT_LE(glm::dot(pointAt(k, 90.0f, false), pointAt(k - 1, 90.0f, false)), 1e-4f);
        }
    }
    EXPECT_EQ(ShakeOffset(99, 1.0f, strength, points, 90.0f, true), glm::vec3(0.0f));
    EXPECT_EQ(ShakeOffset(99, 0.0f, strength, points, 90.0f, true), glm::vec3(0.0f));
}

// A shake being played keeps its walk instead of starting again from the seed; whatever order
// its moments come in, it must give exactly the values the walk from the seed gives.
TEST(ShakeWalkPlayback, GivesExactlyTheWalkFromTheSeedForwardsBackwardsAndAfterARestart) {
    // The moments are asked of one walk in the order given, which is what separates the cases.
    struct Case {
        const char* name;
        int points;
        float randomness;
        bool fadeOut;
        std::vector<float> moments;
    };
    std::vector<float> forwards;
    std::vector<float> yoyo;
    for (int frame = 0; frame <= 30; ++frame) {
        forwards.push_back(static_cast<float>(frame) / 30.0f);
    }
    yoyo = forwards;
    // The reversed copy begins with 1.0 again, so asking for the same moment twice is covered as
    // well.
    yoyo.insert(yoyo.end(), forwards.rbegin(), forwards.rend());
    // The restart case steps back from 0.9 to 0.1. In the jump case 12 points make 13 segments, so
    // going from 0.01 to 0.5 passes six points in one call.
    const Case cases[] = {
        {"a round played frame by frame", 5, 90.0f, true, forwards},
        {"a yoyo: forwards, then backwards", 5, 45.0f, false, yoyo},
        {"restarted loops", 3, 180.0f, true, {0.2f, 0.6f, 0.9f, 0.1f, 0.5f, 0.95f, 0.05f}},
        {"jumps past several points", 12, 90.0f, true, {0.01f, 0.5f, 0.99f, 1.0f, 0.3f, 0.0f, 0.7f}},
        {"one point", 1, 0.0f, false, forwards},
    };
    const glm::vec3 strength(1.0f, 0.5f, 90.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made once per case, outside the inner loop: a new walk for each moment would begin at
        // the seed and never use the state it keeps between calls.
        ShakeWalk walk(1234, strength, c.points, c.randomness, c.fadeOut);
        for (float t : c.moments) {
            // Exact equality, since ShakeOffset works from the seed on each call and serves as the
            // reference.
            EXPECT_EQ(walk.OffsetAt(t), ShakeOffset(1234, t, strength, c.points, c.randomness, c.fadeOut))
                << "at t = " << t;
        }
    }
}

// Rotation tweens work out their arc once; every moment must still be exactly glm's slerp.
TEST(RotationArcShape, IsExactlyGlmsSlerpTheShortWayRound) {
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 to;
    };
    // From -100 to 170 degrees is 270 one way, so the arc must take the 90 the other way. The
    // nearly equal and equal pairs reach the case where glm::slerp blends linearly, because
    // dividing by the sine of a tiny angle would not work.
    const Case cases[] = {
        {"a quarter turn", {0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
        {"over half a turn apart: the short way", {0.0f, -100.0f, 0.0f}, {0.0f, 170.0f, 0.0f}},
        {"all three axes", {10.0f, 250.0f, 5.0f}, {-40.0f, 30.0f, 120.0f}},
        {"almost the same rotation", {0.0f, 30.0f, 0.0f}, {0.0f, 30.00001f, 0.0f}},
        {"the same rotation", {5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat from = QuatFromEuler(c.from);
        const glm::quat to = QuatFromEuler(c.to);
        const RotationArc arc(from, to);
        for (int i = 0; i <= 64; ++i) {
            // Sixty-fourths are exact in a float, so the first and last samples are exactly 0 and
            // 1.
            const float t = static_cast<float>(i) / 64.0f;
            const glm::quat expected = glm::slerp(from, to, t);
            const glm::quat got = arc.At(t);
            // Compares the components, so even the negated quaternion, though the same rotation,
            // would fail.
            EXPECT_TRUE(got == expected) << "at t = " << t;
        }
    }
}

} // namespace
} // namespace sky::platform
