// The bone correction against a twin posed by the same animation: untouched at zero offset,
// animated x offset about the bone's own axes otherwise, stopped while the player is dead, one
// correction held on a bone nothing animates, and "No Bone Found".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Action.h"
#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "support/TestWorld.h"
#include "targets/FixAnimRot.h"

namespace sky::targets {
namespace {

using platform::Entity;
using platform::QuatFromEuler;
using platform::Transform;

// A looping second in which the neck nods and turns away and back.
std::shared_ptr<platform::AnimatorController> SwayController() {
    // Every call builds a fresh controller, and the fixture calls this once, so all the characters
    // of a test share one clip.
    auto controller = std::make_shared<platform::AnimatorController>();
    platform::AnimatorState sway;
    sway.name = "Sway";
    sway.clip.length = 1.0f;
    sway.clip.loop = true;
    platform::TransformTrack neck;
    neck.path = "Spine/Neck";
    // The keys hold zero positions; animating them would overwrite the neck's own local position
    // of (0, 0.5, 0).
    neck.animatePosition = false;
    // The first and last keys are equal, so the loop closes without a jump. The middle key turns
    // about all three axes.
    neck.keys = {{0.0f, glm::vec3(0.0f), {0.0f, 0.0f, 0.0f}},
                 {0.5f, glm::vec3(0.0f), {30.0f, 40.0f, 10.0f}},
                 {1.0f, glm::vec3(0.0f), {0.0f, 0.0f, 0.0f}}};
    sway.clip.tracks.push_back(neck);
    controller->states.push_back(sway);
    return controller;
}

::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected) {
    // q and -q are one rotation; 1e-6 below 1 is about a sixth of a degree.
    if (std::abs(glm::dot(actual, expected)) >= 1.0f - 1e-6f) {
        return ::testing::AssertionSuccess();
    }
    // Euler angles serve the message alone. One rotation can have several sets of them, so the
    // comparison above stays on quaternions.
    const glm::vec3 a = platform::EulerFromQuat(actual);
    const glm::vec3 e = platform::EulerFromQuat(expected);
    return ::testing::AssertionFailure() << "Euler (" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// Characters turned on a rig, built inactive: Root (animator) > Spine (tilted) > Neck (the bone).
class FixAnimRotTest : public testing::TestWorld {
protected:
    // Both members refer to objects the world owns. The reference members allow copying but not
    // assignment, which is enough for storing a Character in a vector.
    struct Character {
        Entity& root;
        Transform& bone;
    };

    // The rig stays off while a test builds its characters, so bones and offsets are set before
    // anything starts. Switching it on then starts fixed and plain characters together, which
    // keeps their animations in step.
    FixAnimRotTest() { rig.SetActive(false); }

    // The turned root and tilted spine make the neck's world axes differ from its local ones, so
    // an offset applied about the wrong axes gives a different rotation. Twins differ in name and
    // x alone, and only their rotations are compared.
    Character MakeCharacter(const std::string& name, float x) {
        Entity& root = rig.CreateChild(name);
        root.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        root.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        root.AddComponent<platform::Animator>().controller = controller;
        Entity& spine = root.CreateChild("Spine");
        spine.GetTransform().SetLocalEulerAngles({10.0f, 0.0f, 20.0f});
        Entity& neck = spine.CreateChild("Neck");
        neck.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        return {root, neck.GetTransform()};
    }

    // Call this while the rig is still inactive, so that the component starts with its bone and
    // offset in place.
    static FixAnimRot& Fix(const Character& character, glm::vec3 offset) {
        FixAnimRot& fix = character.root.AddComponent<FixAnimRot>();
        fix.Bone = &character.bone;
        fix.Offset = offset;
        return fix;
    }

    std::shared_ptr<platform::AnimatorController> controller = SwayController();
    Entity& rig = world.CreateEntity("Rig");
};

TEST_F(FixAnimRotTest, TheBoneIsAsAnimatedTimesTheOffsetAboutItsOwnAxesEveryFrame) {
    // A corrected character and its twin without a FixAnimRot, whose neck shows what the animation
    // alone gives.
    struct Pair {
        glm::vec3 offset;
        Character fixed;
        Character plain;
    };
    const glm::vec3 offsets[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 25.0f}, {40.0f, -30.0f, 15.0f}};
    std::vector<Pair> pairs;
    for (const glm::vec3& offset : offsets) {
        // The index gives x = 0, 4 and 8, and each twin stands 2 further on, at 2, 6 and 10.
        const float x = 4.0f * static_cast<float>(pairs.size());
        const std::string n = std::to_string(pairs.size());
        pairs.push_back({offset, MakeCharacter("Fixed" + n, x), MakeCharacter("Plain" + n, x + 2.0f)});
        Fix(pairs.back().fixed, offset);
    }
    rig.SetActive(true);

    // Taken before the first frame, for the check after the loop that the neck really moved.
    const glm::quat atStart = pairs.front().plain.bone.GetLocalRotation();
    for (int frame = 1; frame <= 40; ++frame) {
        world.Step();
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(pair.fixed.root.GetName() + " in frame " + std::to_string(frame));
            const glm::quat animated = pair.plain.bone.GetRotation();
            const glm::quat corrected = pair.fixed.bone.GetRotation();
            // The zero offset is held to exact equality rather than the tolerance of SameRotation.
            // It must also skip the last check below, because with no offset both orders of
            // multiplication give the same rotation and that check would fail.
            if (pair.offset == glm::vec3(0.0f)) {
                EXPECT_TRUE(corrected == animated) << "exactly as animated";
                continue;
            }
            // Multiplying on the right turns the bone about its own axes; the product with the
            // offset on the left, checked next, would turn it about the world's.
            EXPECT_TRUE(SameRotation(corrected, animated * QuatFromEuler(pair.offset)));
            EXPECT_FALSE(SameRotation(corrected, QuatFromEuler(pair.offset) * animated))
                << "about the bone's own axes, not the world's";
        }
    }
    // Without this the loop could pass on a neck that never moves. Frame 40 is about 0.67 s into
    // the one-second clip, on the way back from the key at 0.5 s, so the neck is away from its
    // start.
    EXPECT_FALSE(SameRotation(pairs.front().plain.bone.GetLocalRotation(), atStart))
        << "the animation did move the bone";
}

TEST_F(FixAnimRotTest, WhileThePlayerIsDeadTheBoneIsLeftAsAnimated) {
    const glm::vec3 offset{0.0f, 0.0f, 30.0f};
    const Character fixed = MakeCharacter("Fixed", 0.0f);
    const Character plain = MakeCharacter("Plain", 3.0f);
    FixAnimRot& fix = Fix(fixed, offset);
    rig.SetActive(true);
    StepFrames(5);
    // Proves that the correction works first; otherwise the equality checks below would also pass
    // for a component that never did anything.
    ASSERT_TRUE(SameRotation(fixed.bone.GetRotation(), plain.bone.GetRotation() * QuatFromEuler(offset)));

    // The flag goes in by operation name with a bool argument here, while the revival below calls
    // the method directly, so both ways in are covered.
    platform::ActionArgument dead;
    dead.kind = platform::ArgumentKind::Bool;
    dead.boolValue = true;
    ASSERT_TRUE(platform::InvokeOperation(fix, "PlayerIsDead", dead));
    EXPECT_TRUE(fix.IsPlayerDead);
    for (int frame = 0; frame < 10; ++frame) {
        world.Step();
        EXPECT_TRUE(fixed.bone.GetRotation() == plain.bone.GetRotation()) << "frame " << frame;
    }

    // One frame after the player is alive again the full offset is back.
    fix.PlayerIsDead(false);
    world.Step();
    EXPECT_TRUE(SameRotation(fixed.bone.GetRotation(), plain.bone.GetRotation() * QuatFromEuler(offset)));
}

TEST_F(FixAnimRotTest, ABoneNothingAnimatesKeepsOneCorrectionAndTakesItOverWhatGameCodeSets) {
    const glm::vec3 offset{0.0f, 0.0f, 10.0f};
    // The statue has no Animator, so nothing rewrites the arm between frames and a correction
    // applied to its own result would add up.
    Entity& statue = rig.CreateChild("Statue");
    Transform& arm = statue.CreateChild("Arm").GetTransform();
    FixAnimRot& fix = statue.AddComponent<FixAnimRot>();
    fix.Bone = &arm;
    fix.Offset = offset;
    rig.SetActive(true);

    StepFrames(5);
    // Five frames of adding 10 degrees to the last result would end at 50.
    EXPECT_TRUE(SameRotation(arm.GetLocalRotation(), QuatFromEuler(offset))) << "10 degrees, not 50";

    const glm::quat posed = QuatFromEuler({0.0f, 45.0f, 0.0f});
    // A rotation set from outside becomes the new base: after three frames the arm is at this pose
    // plus one offset of 10 degrees, not three.
    arm.SetLocalRotation(posed);
    StepFrames(3);
    EXPECT_TRUE(SameRotation(arm.GetLocalRotation(), posed * QuatFromEuler(offset)));
}

TEST_F(FixAnimRotTest, WithoutABoneItLogsNoBoneFoundOnceAndCorrectsNothing) {
    const Character loose = MakeCharacter("Loose", 0.0f);
    const Character plain = MakeCharacter("Plain", 3.0f);
    const Character headless = MakeCharacter("Headless", 6.0f);
    // Bone is left unset here, while the headless character starts with one and loses it later.
    // The single log line must therefore come from this one.
    loose.root.AddComponent<FixAnimRot>().Offset = {0.0f, 0.0f, 30.0f};
    Fix(headless, {0.0f, 0.0f, 30.0f});
    rig.SetActive(true);
    StepFrames(10);
    EXPECT_EQ(log.CountExactly("No Bone Found"), 1);
    EXPECT_TRUE(loose.bone.GetRotation() == plain.bone.GetRotation());

    // A bone that goes during play just ends the correction; start-up is long past.
    world.Destroy(headless.bone.GetEntity());
    // The corrector outlives its bone, so these frames run it with a bone that is gone, and the
    // count must stay at 1.
    StepFrames(10);
    EXPECT_EQ(log.CountExactly("No Bone Found"), 1);
}

} // namespace
} // namespace sky::targets
