// When tweens move: frame-exact ends, their place in the frame, delays, loops, and the
// back-and-forth patterns moving obstacles are built from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

class TweenTiming : public TestWorld {
protected:
    TweenSystem& tweens = TweenSystem::Of(world);
    Transform& box = world.CreateEntity("Box").GetTransform();
};

TEST_F(TweenTiming, EveryKindOfTweenEndsExactlyOnItsTargetInTheFrameItsDurationSays) {
    struct Case {
        const char* kind;
        float duration;
        int frames;
    };
    const Case cases[] = {
        {"move", 1.0f, 60},  {"local move", 0.5f, 30}, {"scale", 0.7f, 42},
        {"rotate", 0.1f, 6}, {"move", 2.0f, 120},      {"local move", 1.0f / 60.0f, 1},
    };
    const glm::vec3 target(0.001f, 0.1f, 40.1f);
    const glm::quat turned = QuatFromEuler({10.0f, 250.0f, 5.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " over " + std::to_string(c.duration) + " s");
        Transform& t = world.CreateEntity("Moved").GetTransform();
        // Awkward start values: start + (target - start) x 1 is not always the target in floats.
        t.SetLocalPosition({1000.3f, 0.7f, -7.7f});
        t.SetLocalScale({1000.3f, 0.7f, 1.9f});
        int completions = 0;
        const std::string kind = c.kind;
        TweenSetup setup = kind == "move"     ? tweens.Move(t, target, c.duration)
                           : kind == "scale"  ? tweens.Scale(t, target, c.duration)
                           : kind == "rotate" ? tweens.LocalRotate(t, turned, c.duration)
                                              : tweens.LocalMove(t, target, c.duration);
        const TweenHandle handle = setup.OnComplete([&completions] { ++completions; });
        // Rotations are renormalised on every write, so they arrive to within float round-off.
        auto arrived = [&] {
            return kind == "scale"    ? t.GetLocalScale() == target
                   : kind == "rotate" ? std::abs(glm::dot(t.GetLocalRotation(), turned)) > 1.0f - 1e-6f
                                      : t.GetPosition() == target;
        };

        StepFrames(c.frames - 1);
        EXPECT_FALSE(arrived()) << "one frame early";
        EXPECT_TRUE(tweens.IsActive(handle));
        EXPECT_EQ(completions, 0);
        StepFrames(1);
        EXPECT_TRUE(arrived());
        EXPECT_FALSE(tweens.IsActive(handle));
        EXPECT_EQ(completions, 1);
        StepFrames(5);
        EXPECT_TRUE(arrived()) << "stays put once done";
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

// Starts a one-second move in its Update when asked, and notes where the box is in each phase.
class Mover : public Component {
public:
    bool startNow = false;
    std::vector<float> seenInUpdate;
    std::vector<float> seenInLateUpdate;
    std::int64_t startedAt = -1;

    void Update() override {
        seenInUpdate.push_back(GetTransform().GetLocalPosition().x);
        if (startNow) {
            startNow = false;
            startedAt = GetWorld().GetTime().FrameCount();
            TweenSystem::Of(GetWorld())
                .LocalMove(GetTransform(), {6.0f, 0.0f, 0.0f}, 1.0f)
                .SetEase(Ease::Linear);
        }
    }
    void LateUpdate() override { seenInLateUpdate.push_back(GetTransform().GetLocalPosition().x); }
};

TEST_F(TweenTiming, TweensAdvanceAfterUpdateAndBeforeLateUpdateFromTheFrameTheyStartIn) {
    Mover& mover = world.CreateEntity("Mover").AddComponent<Mover>();
    StepFrames(2);
    mover.startNow = true;
    StepFrames(1);
    // The frame it was made in: its first step has no time in it.
    EXPECT_EQ(mover.seenInLateUpdate.back(), 0.0f);
    StepFrames(1);
    EXPECT_EQ(mover.seenInUpdate.back(), 0.0f) << "Update still sees the previous frame's value";
    EXPECT_FLOAT_EQ(mover.seenInLateUpdate.back(), 0.1f) << "one frame of a 6-unit, 60-frame move";

    const std::int64_t framesToEnd = mover.startedAt + 60 - Frame();
    StepFrames(static_cast<int>(framesToEnd) - 1);
    EXPECT_LT(mover.seenInLateUpdate.back(), 6.0f);
    StepFrames(1);
    EXPECT_EQ(mover.seenInLateUpdate.back(), 6.0f) << "ends 60 frames after the frame it started in";
}

TEST_F(TweenTiming, AWorldMoveAimsAtAWorldPointALocalMoveAtAPointInTheParent) {
    Entity& parent = world.CreateEntity("Parent");
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& worldMoved = parent.CreateChild("World").GetTransform();
    Transform& localMoved = parent.CreateChild("Local").GetTransform();
    const glm::vec3 point(1.0f, 2.0f, 3.0f);

    tweens.Move(worldMoved, point, 0.5f);
    tweens.LocalMove(localMoved, point, 0.5f);
    StepSeconds(0.5);

    const glm::vec3 reached = worldMoved.GetPosition();
    EXPECT_NEAR(reached.x, point.x, 1e-4f);
    EXPECT_NEAR(reached.y, point.y, 1e-4f);
    EXPECT_NEAR(reached.z, point.z, 1e-4f);
    EXPECT_EQ(localMoved.GetLocalPosition(), point);
}

TEST_F(TweenTiming, ADelayWaitsAndTheStartIsReadOnlyWhenItHasPassed) {
    box.SetLocalPosition({1.0f, 0.0f, 0.0f});
    const TweenHandle handle =
        tweens.LocalMove(box, {5.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);

    StepFrames(20);
    EXPECT_EQ(box.GetLocalPosition().x, 1.0f) << "untouched during the delay";
    // Something else moves it meanwhile: the tween starts from there.
    box.SetLocalPosition({3.0f, 0.0f, 0.0f});
    StepFrames(10);
    EXPECT_EQ(box.GetLocalPosition().x, 3.0f) << "its first step, at the end of the delay";
    StepFrames(30);
    EXPECT_FLOAT_EQ(box.GetLocalPosition().x, 4.0f) << "half way from where it started";
    StepFrames(29);
    EXPECT_TRUE(tweens.IsActive(handle));
    StepFrames(1);
    EXPECT_EQ(box.GetLocalPosition().x, 5.0f) << "delay plus duration: 90 frames";
    EXPECT_FALSE(tweens.IsActive(handle));
}

TEST_F(TweenTiming, RestartLoopsReplayFromTheStartAndCompleteOnceAfterTheLastRound) {
    int completions = 0;
    tweens.LocalMove(box, {10.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&completions] { ++completions; });

    StepFrames(30);
    EXPECT_FLOAT_EQ(box.GetLocalPosition().x, 5.0f);
    StepFrames(30);
    EXPECT_EQ(box.GetLocalPosition().x, 0.0f) << "the second round starts from the start";
    StepFrames(45);
    EXPECT_FLOAT_EQ(box.GetLocalPosition().x, 7.5f);
    StepFrames(74);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(box.GetLocalPosition().x, 10.0f) << "three rounds: 180 frames";
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, AnEndlessYoyoWithADelaySwingsWithAPeriodOfTwoDurations) {
    // Half a second of delay, then one second out and one back, for ever. The way back is the
    // way out played in reverse, so an InQuad out (slow start) is an InQuad back (fast start).
    const TweenHandle handle = tweens.LocalMove(box, {10.0f, 0.0f, 0.0f}, 1.0f)
                                   .SetEase(Ease::InQuad)
                                   .SetDelay(0.5f)
                                   .SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
    StepFrames(30);
    EXPECT_EQ(box.GetLocalPosition().x, 0.0f) << "still waiting";
    for (int swing = 0; swing < 6; ++swing) {
        SCOPED_TRACE("swing " + std::to_string(swing));
        const bool out = swing % 2 == 0;
        StepFrames(15);
        // A quarter of the way in time: 10 x 0.25^2 out; 10 x 0.75^2 on the way back.
        EXPECT_NEAR(box.GetLocalPosition().x, out ? 0.625f : 5.625f, 1e-4f);
        StepFrames(45);
        EXPECT_NEAR(box.GetLocalPosition().x, out ? 10.0f : 0.0f, 1e-4f);
    }
    EXPECT_EQ(Frame(), 30 + 6 * 60);
    EXPECT_TRUE(tweens.IsActive(handle));
}

// Slides back and forth for ever: out after `delayStart`, back after `delayEnd`, each leg a new
// tween started by the previous one's completion, the way a moving obstacle does it.
class Shuttle : public Component {
public:
    glm::vec3 moveTo{0.0f, 0.0f, 8.0f};
    float moveTime = 2.0f;
    float delayStart = 1.0f;
    float delayEnd = 0.5f;
    Ease easeFun = Ease::InOutSine;
    glm::vec3 startPos{0.0f};
    std::int64_t startFrame = 0;

    void Start() override {
        startFrame = GetWorld().GetTime().FrameCount();
        startPos = GetTransform().GetLocalPosition();
        Outward();
    }

private:
    void Outward() {
        TweenSystem::Of(GetWorld())
            .LocalMove(GetTransform(), moveTo, moveTime)
            .SetDelay(delayStart)
            .SetEase(easeFun)
            .OnComplete([this] { Return(); });
    }
    void Return() {
        TweenSystem::Of(GetWorld())
            .LocalMove(GetTransform(), startPos, moveTime)
            .SetDelay(delayEnd)
            .SetEase(easeFun)
            .OnComplete([this] { Outward(); });
    }
};

TEST_F(TweenTiming, ChainedLegsWithDelaysRepeatEveryBothDelaysPlusTwoLegs) {
    Entity& obstacle = world.CreateEntity("Obstacle");
    obstacle.GetTransform().SetLocalPosition({2.0f, 1.0f, 0.0f});
    Shuttle& shuttle = obstacle.AddComponent<Shuttle>();
    Transform& t = obstacle.GetTransform();
    StepFrames(1);
    ASSERT_EQ(shuttle.startFrame, 1);

    // One cycle: 1 s wait, 2 s out, 0.5 s wait, 2 s back = 5.5 s = 330 frames.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        StepFrames(60);
        EXPECT_EQ(t.GetLocalPosition(), shuttle.startPos) << "waits delayStart before going out";
        StepFrames(119);
        EXPECT_NE(t.GetLocalPosition(), shuttle.moveTo);
        StepFrames(1);
        EXPECT_EQ(t.GetLocalPosition(), shuttle.moveTo) << "out after delayStart + moveTime";
        StepFrames(30);
        EXPECT_EQ(t.GetLocalPosition(), shuttle.moveTo) << "waits delayEnd before coming back";
        StepFrames(119);
        EXPECT_NE(t.GetLocalPosition(), shuttle.startPos);
        StepFrames(1);
        EXPECT_EQ(t.GetLocalPosition(), shuttle.startPos) << "back after the whole cycle";
        EXPECT_EQ(Frame() - shuttle.startFrame, 330 * (cycle + 1));
    }
    EXPECT_EQ(tweens.ActiveTweenCount(), 1) << "one leg at a time";
}

TEST_F(TweenTiming, LocalRotationsTurnTheShortWayAtConstantSpeed) {
    box.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    tweens.LocalRotate(box, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f).SetEase(Ease::Linear);

    // 20 degrees in 60 frames through 0, not 340 degrees through 180: 2 degrees every 6 frames.
    for (int step = 1; step <= 10; ++step) {
        StepFrames(6);
        const float yaw = WrapDegrees(350.0f + 2.0f * static_cast<float>(step));
        const glm::vec3 read = box.GetLocalEulerAngles();
        // 0 and 360 are the same heading.
        const float difference = std::fmod(read.y - yaw + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(difference, 0.0f, 1e-3f) << "step " << step << ": read yaw " << read.y;
        EXPECT_NEAR(std::fmod(read.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "no pitch on the way";
    }
}

} // namespace
} // namespace sky::platform
