// Sequences: actions at the start run on the next tween update, items play one after another,
// and a sequence ends with its owner, by kill, or by completing on the spot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// A boss bar that loses lives the way the HUD shows it: a sequence whose two start actions
// punch the fill and lower the bar. It notes the frame phase in which each action ran.
class BossBar : public Component {
public:
    float value = 5.0f;
    Ref<Transform> fill;
    // At -1 Update builds nothing; a test sets the frame in which it should.
    int buildInFrame = -1;
    std::vector<std::string> log;

    // Only builds the sequence; value and log change later, when the tween update runs the
    // actions. Both actions use this, so the component is also given as the owner, whose
    // destruction ends the sequence.
    void DecreaseLives(int lives) {
        // A local copy that the action can capture by value. It is tested again inside the action,
        // because the fill may be gone by the time that runs.
        Ref<Transform> fillRef = fill;
        TweenSystem& tweens = TweenSystem::Of(GetWorld());
        tweens.Sequence(*this)
            .AppendCallback([this, fillRef] {
                log.push_back("punch");
                if (fillRef) {
                    TweenSystem::Of(GetWorld()).PunchScale(*fillRef, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 0.5f);
                }
            })
            .AppendCallback([this, lives] {
                log.push_back("lower");
                value -= static_cast<float>(lives);
            });
    }

    void Update() override {
        if (GetWorld().GetTime().FrameCount() == buildInFrame) {
            DecreaseLives(2);
            // Noted after the build returns, so an action run during building would show up before
            // "built" in the log.
            log.push_back("built");
        }
    }
    void LateUpdate() override {
        // Writes "late" only after another entry, so idle frames add nothing and the log shows
        // which actions came before LateUpdate.
        if (!log.empty() && log.back() != "late") {
            log.push_back("late");
        }
    }
};

// The members are initialized from top to bottom and build on each other: the bar and its fill
// need barEntity, so their order matters.
class Sequences : public TestWorld {
protected:
    TweenSystem& tweens = TweenSystem::Of(world);
    Entity& barEntity = world.CreateEntity("BossBar");
    BossBar& bar = barEntity.AddComponent<BossBar>();
    Transform& fill = barEntity.CreateChild("Fill").GetTransform();

    Sequences() { bar.fill = fill; }
};

TEST_F(Sequences, StartActionsRunInOrderOnTheTweenUpdateAfterTheSequenceIsBuiltNotWhileBuilding) {
    StepFrames(1);
    // Called between two frames, so nothing has updated the tweens yet when the next two checks
    // run.
    bar.DecreaseLives(2);
    EXPECT_TRUE(bar.log.empty()) << "nothing runs while the sequence is built";
    EXPECT_EQ(bar.value, 5.0f);
    StepFrames(1);
    // The actions come before "late" in the same frame, and the value falls from 5 to 3.
    EXPECT_EQ(bar.log, (std::vector<std::string>{"punch", "lower", "late"}));
    EXPECT_EQ(bar.value, 3.0f);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0) << "a sequence of actions only is done at once";
    EXPECT_EQ(tweens.ActiveTweenCount(), 1) << "the punch the first action started";
    // Plays out the 0.5 s punch that the first action started, after which the fill is back at its
    // own scale.
    StepSeconds(0.5);
    EXPECT_EQ(fill.GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(Sequences, BuiltDuringUpdateItsStartActionsRunBeforeThatFramesLateUpdate) {
    bar.buildInFrame = 3;
    // The third step is the frame that builds. All four entries must come from it, with no wait
    // for the next frame's tween update.
    StepFrames(3);
    EXPECT_EQ(bar.log, (std::vector<std::string>{"built", "punch", "lower", "late"}));
}

TEST_F(Sequences, ItemsPlayOneAfterAnotherWithIntervalsActionsAndDelays) {
    Transform& a = world.CreateEntity("A").GetTransform();
    Transform& b = world.CreateEntity("B").GetTransform();
    std::vector<std::string> happened;
    // Adds the current frame to each note, so the list checks both order and timing.
    auto note = [&](const char* what) {
        happened.push_back(what + std::string("@") + std::to_string(Frame()));
    };

    // The timeline at 60 frames a second: the delay ends at 15, the move of a at 75 and the
    // interval at 105. The move of b waits 15 frames more and plays two loops of 30, which ends it
    // and the sequence at 180.
    tweens.Sequence(bar)
        .SetDelay(0.25f)
        .AppendCallback([&] { note("start"); })
        .Append(tweens.LocalMove(a, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { note("a done"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { note("between"); })
        .Append(tweens.LocalMove(b, {2.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.25f).SetLoops(2).OnComplete([&] {
            note("b done");
        }))
        .OnComplete([&] { note("sequence done"); });

    // Stops at frame 120, just as b's own delay runs out, so b must not have moved yet.
    StepFrames(15 + 60 + 30 + 15);
    EXPECT_EQ(b.GetLocalPosition().x, 0.0f) << "b waits for its own delay inside the sequence";
    // Runs on to frame 240, well past the end at 180, so a callback that fired twice would show in
    // the list.
    StepFrames(120);
    EXPECT_EQ(happened, (std::vector<std::string>{"start@15", "a done@75", "between@105", "b done@180",
                                                  "sequence done@180"}));
    EXPECT_EQ(a.GetLocalPosition().x, 1.0f);
    EXPECT_EQ(b.GetLocalPosition().x, 2.0f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0);
}

TEST_F(Sequences, ASequenceWhoseOwnerIsDestroyedStopsWithEverythingItHeld) {
    Entity& owner = world.CreateEntity("Menu");
    Transform& moved = world.CreateEntity("Moved").GetTransform();
    // Shared by the move's completion, the action and the sequence's completion; none of them may
    // run once the owner is gone.
    int ran = 0;
    const TweenHandle move = tweens.LocalMove(moved, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++ran; });
    const SequenceHandle sequence =
        tweens.Sequence(owner).Append(move).AppendCallback([&] { ++ran; }).OnComplete([&] { ++ran; });
    // A third of the way into the one-second move, so there is something left to stop.
    StepFrames(20);
    world.Destroy(owner);
    StepFrames(1);
    EXPECT_FALSE(tweens.IsActive(sequence));
    const float stoppedAt = moved.GetLocalPosition().x;
    // Long enough for the move to have finished had it gone on by itself. The target still exists,
    // so only the owner's end can have stopped it.
    StepFrames(60);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(tweens.IsActive(move));
    EXPECT_EQ(moved.GetLocalPosition().x, stoppedAt);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0);
}

TEST_F(Sequences, KillingASequenceEndsItWhereItIsOrCompletesWhatIsLeftInOrder) {
    struct Case {
        const char* name;
        bool complete;
        std::vector<std::string> expected;
        float expectedX;
    };
    // With linear easing, 15 of 60 frames put x at 0.25, where a plain kill leaves it. Completing
    // puts x at 1 and runs the remaining callbacks in their usual order, without repeating
    // "first".
    const Case cases[] = {
        {"kill", false, {"first"}, 0.25f},
        {"kill and complete", true, {"first", "move done", "second", "sequence done"}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new entity for each case, so the second one starts at 0 again.
        Transform& moved = world.CreateEntity("Moved").GetTransform();
        std::vector<std::string> happened;
        const SequenceHandle sequence =
            tweens.Sequence(bar)
                .AppendCallback([&] { happened.push_back("first"); })
                .Append(
                    tweens.LocalMove(moved, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
                        happened.push_back("move done");
                    }))
                .AppendCallback([&] { happened.push_back("second"); })
                .OnComplete([&] { happened.push_back("sequence done"); });
        StepFrames(15);
        // The checks follow with no step between, so completing has to run everything inside this
        // call.
        tweens.Kill(sequence, c.complete);
        EXPECT_EQ(happened, c.expected);
        EXPECT_FLOAT_EQ(moved.GetLocalPosition().x, c.expectedX);
        StepFrames(60);
        EXPECT_EQ(happened, c.expected) << "nothing more afterwards";
        EXPECT_FLOAT_EQ(moved.GetLocalPosition().x, c.expectedX);
        EXPECT_EQ(tweens.ActiveTweenCount(), 0);
    }
}

TEST_F(Sequences, RefusedChangesAreReportedAndTheTweenPlaysOnItsOwn) {
    Transform& moved = world.CreateEntity("Moved").GetTransform();
    // A tween without an end would keep the sequence from ever reaching its next item, so Append
    // refuses it and leaves it playing outside.
    const TweenHandle endless = tweens.LocalMove(moved, {1.0f, 0.0f, 0.0f}, 0.5f).SetLoops(INFINITE_LOOPS);
    int ran = 0;
    SequenceSetup sequence = tweens.Sequence(bar);
    sequence.Append(endless).AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains("TWEENS: Append: a tween that loops for ever"));

    // One frame is enough to start the sequence, after which the kept setup object must no longer
    // add to it.
    StepFrames(1);
    sequence.AppendCallback([&ran] { ++ran; });
    EXPECT_TRUE(log.Contains("TWEENS: a sequence cannot change once it has started"));
    EXPECT_TRUE(tweens.IsActive(sequence.Handle()));

    StepSeconds(1.0);
    EXPECT_FALSE(tweens.IsActive(sequence.Handle())) << "its one interval has passed";
    EXPECT_EQ(ran, 0);
    EXPECT_GT(moved.GetLocalPosition().x, 0.0f) << "the refused tween plays by itself";
    EXPECT_TRUE(tweens.IsActive(endless));
    // One line for each refusal and no others.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
} // namespace sky::platform
