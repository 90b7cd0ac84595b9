// How tweens end: with their target, by kill (with or without completing), all at once for a
// target; handles that outlive their tween; a full pool; and bad set-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Holds what the tests share: one tween system and one box to move. gtest builds a new fixture for
// each test, so no tween, slot or log entry carries over from one test to the next. The durations
// below are counted at 60 frames a second, so 0.5 s is 30 frames.
class TweenLifetime : public TestWorld {
protected:
    TweenSystem& tweens = TweenSystem::Of(world);
    // Declared before `box`, because members are initialised in the order of their declaration and
    // `box` is taken from this entity.
    Entity& boxEntity = world.CreateEntity("Box");
    Transform& box = boxEntity.GetTransform();
};

// The fixture has already called `Of` once, so this second call must find that system instead of
// making another, and the world must list the same object.
TEST_F(TweenLifetime, TheWorldHasOneTweenSystemMadeOnFirstUse) {
    EXPECT_EQ(&TweenSystem::Of(world), &tweens);
    EXPECT_EQ(world.GetSystem<TweenSystem>(), &tweens);
}

TEST_F(TweenLifetime, ATweenWhoseTargetIsDestroyedStopsQuietlyWithoutItsCompletion) {
    Entity& doomed = world.CreateEntity("Doomed");
    Entity& child = doomed.CreateChild("Child");
    int completions = 0;
    int textWrites = 0;
    // The move targets the child while only the parent is destroyed, so this covers targets that
    // go down with an ancestor.
    const TweenHandle move =
        tweens.LocalMove(child.GetTransform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    // The setter only counts, which makes each write by the system visible, including any that
    // would come after the entity is gone.
    const TweenHandle text = tweens.Text(
        doomed, [] { return std::string_view("0"); }, [&](std::string_view) { ++textWrites; }, "99", 1.0f,
        ScrambleMode::Numerals);
    const TweenHandle other = tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0f);

    StepFrames(10);
    // Taken before the destruction, since the tween still plays once in the frame that ends with
    // the entity's removal.
    const int writesBefore = textWrites;
    world.Destroy(doomed);
    EXPECT_TRUE(tweens.IsActive(move)) << "the entity is still there until the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(tweens.IsActive(move));
    EXPECT_FALSE(tweens.IsActive(text));
    // 10 + 1 + 60 = 71 frames in all, past the 60 of each tween: a survivor would have reached its
    // completion by now, and the box's move must have ended by itself.
    StepFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(textWrites, writesBefore + 1) << "one last write in the frame it was destroyed, none after";
    EXPECT_EQ(tweens.ActiveTweenCount(), 0) << "their slots are free again";
    EXPECT_EQ(box.GetLocalPosition().x, 1.0f) << "other tweens carry on";
    EXPECT_FALSE(tweens.IsActive(other));
}

TEST_F(TweenLifetime, DeactivatingTheTargetsEntityNeitherPausesNorStopsIt) {
    bool completed = false;
    tweens.LocalMove(box, {4.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { completed = true; });
    // Switched off before the first frame, so the whole tween plays on an inactive entity.
    boxEntity.SetActive(false);
    StepSeconds(0.5);
    EXPECT_EQ(box.GetLocalPosition().x, 4.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenLifetime, KillEndsATweenWhereItIsOrCompletesItOnTheSpot) {
    struct Case {
        const char* name;
        bool complete;
        float expectedX;
        int expectedCompletions;
    };
    // The tween is killed after 15 of its 60 frames. With linear easing that is a quarter of the
    // way, 10 x 0.25 = 2.5, where a plain kill leaves the box; completing puts it on 10.
    const Case cases[] = {
        {"kill", false, 2.5f, 0},
        {"kill and complete", true, 10.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is shared by both cases; without this the second would start from the 2.5 the
        // first left behind.
        box.SetLocalPosition({0.0f, 0.0f, 0.0f});
        int completions = 0;
        const TweenHandle handle =
            tweens.LocalMove(box, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&completions] {
                ++completions;
            });
        StepFrames(15);
        // No frame is stepped between this call and the checks, so the final value and the
        // completion action must both happen inside `Kill`.
        tweens.Kill(handle, c.complete);
        EXPECT_FLOAT_EQ(box.GetLocalPosition().x, c.expectedX);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_FALSE(tweens.IsActive(handle));
        // Longer than the 45 frames the tween had left, so one that was still alive would move the
        // box or complete a second time.
        StepFrames(60);
        EXPECT_FLOAT_EQ(box.GetLocalPosition().x, c.expectedX) << "nothing moves it afterwards";
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenLifetime, CompletingATweenStillInItsDelayOrLoopingForEverLandsOnAnEnd) {
    box.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Two frames into a delay of 300 the box has not moved yet; completing skips the rest of the
    // wait and goes straight to the target.
    const TweenHandle waiting = tweens.LocalMove(box, {3.0f, 0.0f, 0.0f}, 1.0f).SetDelay(5.0f);
    StepFrames(2);
    tweens.Kill(waiting, true);
    EXPECT_EQ(box.GetLocalPosition().x, 3.0f);

    // An endless yoyo completes the round in progress: the second round ends back at the start.
    Transform& swinging = world.CreateEntity("Swing").GetTransform();
    const TweenHandle yoyo =
        tweens.LocalMove(swinging, {8.0f, 0.0f, 0.0f}, 1.0f).SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
    // 90 frames are one and a half rounds: out to 8 in the first 60, then half of the way back, so
    // the round in progress ends on 0 and not on 8.
    StepFrames(90);
    tweens.Kill(yoyo, true);
    EXPECT_EQ(swinging.GetLocalPosition().x, 0.0f);
}

TEST_F(TweenLifetime, KillTweensOfEndsEveryTweenOfThatTargetAndNoOther) {
    Transform& other = world.CreateEntity("Other").GetTransform();
    int boxCompletions = 0;
    tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++boxCompletions; });
    tweens.Scale(box, {2.0f, 2.0f, 2.0f}, 1.0f).OnComplete([&] { ++boxCompletions; });
    const TweenHandle otherMove = tweens.LocalMove(other, {1.0f, 0.0f, 0.0f}, 1.0f);
    // A float tween owned by the box's transform counts as one of its tweens too.
    float value = 0.0f;
    tweens.Float(
        box, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    StepFrames(10);

    // The move, the scale and the float tween make three. The result counts the tweens this call
    // ended, which is why repeating it gives 0.
    EXPECT_EQ(tweens.KillTweensOf(box), 3);
    EXPECT_EQ(boxCompletions, 0);
    EXPECT_TRUE(tweens.IsActive(otherMove));
    EXPECT_EQ(tweens.KillTweensOf(box), 0);

    // Completing them runs their actions, and a tween such an action starts is left running.
    tweens.LocalMove(box, {7.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] {
        // Runs from inside `KillTweensOf`, for the very target being cleared, so the walk over the
        // tweens has to cope with a new one appearing under it.
        tweens.LocalMove(box, {0.0f, 0.0f, 0.0f}, 1.0f);
    });
    // Returns 1 and not 2: the follow-up is neither ended nor counted, or completing a chain of
    // tweens that start each other might never finish.
    EXPECT_EQ(tweens.KillTweensOf(box, true), 1);
    // The follow-up heads for 0 but no frame has passed since it was made, so the box still shows
    // the end of the completed move.
    EXPECT_EQ(box.GetLocalPosition().x, 7.0f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 2) << "the other box's move and the follow-up";
}

TEST_F(TweenLifetime, HandlesOfEndedTweensStaySafeWhenTheirSlotIsReused) {
    const TweenHandle first = tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1f);
    StepSeconds(0.1);
    ASSERT_FALSE(tweens.IsActive(first));

    const TweenHandle second = tweens.LocalMove(box, {2.0f, 0.0f, 0.0f}, 1.0f);
    // An assertion, because the checks below prove something only if both handles name the same
    // slot.
    ASSERT_EQ(second.slot, first.slot) << "the freed slot is the one handed out next";
    EXPECT_FALSE(tweens.IsActive(first));
    tweens.Kill(first);
    tweens.Kill(first, true);
    EXPECT_TRUE(tweens.IsActive(second)) << "a stale handle cannot touch the slot's new tween";

    // A default handle names no tween. Each call that takes it, including the whole set-up chain
    // below, must do nothing, so the count stays at the one tween in `second`.
    const TweenHandle none;
    EXPECT_FALSE(tweens.IsActive(none));
    tweens.Kill(none, true);
    TweenSetup(tweens, none).SetEase(Ease::InBack).SetDelay(1.0f).SetLoops(2).OnComplete([] {});
    EXPECT_EQ(tweens.ActiveTweenCount(), 1);
}

TEST_F(TweenLifetime, AFullPoolGrowsWithAWarningAndLosesNoTween) {
    tweens.SetCapacity(TweenSystem::DEFAULT_TWEEN_CAPACITY, TweenSystem::DEFAULT_SEQUENCE_CAPACITY);
    // Read back instead of using the constant, since `SetCapacity` never lowers a capacity that is
    // already larger.
    const int capacity = tweens.TweenCapacity();
    std::vector<Transform*> boxes;
    int completions = 0;
    // `<=` makes one tween more than there is room for, so the pool has to grow exactly once, with
    // one warning, while all the others are in flight.
    for (int i = 0; i <= capacity; ++i) {
        Transform& t = world.CreateEntity("Crowd").GetTransform();
        // The pointers are used after the whole crowd exists, so a transform must keep its address
        // while further entities are created.
        boxes.push_back(&t);
        tweens.LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&completions] { ++completions; });
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("TWEENS: more than " + std::to_string(capacity) + " tweens at once"));
    EXPECT_GT(tweens.TweenCapacity(), capacity);

    StepSeconds(0.5);
    EXPECT_EQ(completions, capacity + 1);
    for (Transform* t : boxes) {
        ASSERT_EQ(t->GetLocalPosition().x, 1.0f);
    }
}

TEST_F(TweenLifetime, TweensLeftAfterMostAreKilledBetweenFramesStillPlayInTheOrderTheyWereMade) {
    // Completions within one frame run in the order the tweens were made; killing most of them
    // between frames must neither reorder the rest nor lose any.
    std::vector<int> completed;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 12; ++i) {
        Transform& t = world.CreateEntity("Row").GetTransform();
        handles.push_back(tweens.LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&completed, i] {
            completed.push_back(i);
        }));
    }
    StepFrames(10);
    // Eight of twelve go, at the front, in the middle and near the end, leaving 3, 6, 9 and 11
    // with gaps of different sizes between them.
    for (int i : {0, 1, 2, 4, 5, 7, 8, 10}) {
        tweens.Kill(handles[static_cast<std::size_t>(i)]);
    }
    // One made after the kills lands behind the survivors.
    tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.5f - 10.0f / 60.0f).OnComplete([&completed] {
        completed.push_back(99);
    });
    StepSeconds(0.5);
    EXPECT_EQ(completed, (std::vector<int>{3, 6, 9, 11, 99}));
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

TEST_F(TweenLifetime, SlotsOfEndedSequencesServeTweensAndTheOtherWayRoundWithNothingLeftOver) {
    // Tweens and sequences share their slots: a slot that held a sequence's steps must come back
    // holding a tween's one step, and a slot a tween held must take a full timeline again.
    int stale = 0;
    // Each round hands the slots from sequences to tweens, and the next round hands them back, so
    // both directions are covered.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> happened;
        for (int i = 0; i < 3; ++i) {
            Transform& t = world.CreateEntity("Moved").GetTransform();
            tweens.Sequence(boxEntity)
                .AppendCallback([&happened] { happened.push_back("start"); })
                .Append(tweens.Scale(t, {2.0f, 2.0f, 2.0f}, 0.1f))
                .AppendCallback([&happened] { happened.push_back("end"); })
                .OnComplete([&happened] { happened.push_back("sequence"); });
        }
        StepSeconds(0.1);
        // Three sequences with three notes each: start, end and the sequence's own completion.
        EXPECT_EQ(happened.size(), 9u);
        EXPECT_EQ(tweens.ActiveSequenceCount(), 0);
        // The freed slots go to tweens now; their completions must be theirs alone.
        int moves = 0;
        // Six, to match the three sequences and the three scale tweens that have just ended.
        for (int i = 0; i < 6; ++i) {
            tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1f).OnComplete([&moves] { ++moves; });
        }
        // Emptied so that whatever turns up during the next frames can only come from an action of
        // a sequence that has already ended.
        happened.clear();
        StepSeconds(0.1);
        EXPECT_EQ(moves, 6);
        // Summed up here because `happened` lives for one round only, while the check comes after
        // the last.
        stale += static_cast<int>(happened.size());
        EXPECT_EQ(tweens.ActiveTweenCount(), 0);
    }
    EXPECT_EQ(stale, 0) << "no action of an ended sequence ran again";
}

TEST_F(TweenLifetime, MoreSequencesThanThereIsRoomForGrowTheRoomWithAWarningAndAllPlay) {
    const int capacity = tweens.SequenceCapacity();
    int completed = 0;
    int actions = 0;
    for (int i = 0; i <= capacity; ++i) {
        Transform& t = world.CreateEntity("Crowd").GetTransform();
        tweens.Sequence(boxEntity)
            .Append(tweens.LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.25f))
            .AppendCallback([&actions] { ++actions; })
            .OnComplete([&completed] { ++completed; });
    }
    // The moves inside the sequences take tween slots as well; a single warning shows that only
    // the room for sequences ran out.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("TWEENS: more than " + std::to_string(capacity) + " sequences at once"));
    EXPECT_GT(tweens.SequenceCapacity(), capacity);
    // The move takes all 15 frames; the callback behind it and the sequence's completion must
    // follow in that same last frame.
    StepSeconds(0.25);
    EXPECT_EQ(actions, capacity + 1);
    EXPECT_EQ(completed, capacity + 1);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0);
}

TEST_F(TweenLifetime, CapacityIsReservedUpFrontAndNeverShrinks) {
    // Larger than the starting capacities, or the exact values expected next would not come out.
    tweens.SetCapacity(800, 70);
    EXPECT_EQ(tweens.TweenCapacity(), 800);
    EXPECT_EQ(tweens.SequenceCapacity(), 70);
    tweens.SetCapacity(10, 5);
    EXPECT_EQ(tweens.TweenCapacity(), 800);
    EXPECT_EQ(tweens.SequenceCapacity(), 70);
}

TEST_F(TweenLifetime, BadSetUpsAreReportedAndTheTweenStillDoesWhatItCan) {
    tweens.LocalMove(box, {2.0f, 0.0f, 0.0f}, -1.0f);
    EXPECT_TRUE(log.Contains("TWEENS: a tween cannot last -1"));
    StepFrames(1);
    EXPECT_EQ(box.GetLocalPosition().x, 2.0f) << "a tween of no length ends at its first step";

    int completions = 0;
    // The bad values are replaced, not refused: -3 loops play as one round and a delay of -2 as
    // none, so the tween completes after 30 frames.
    tweens.LocalMove(box, {4.0f, 0.0f, 0.0f}, 0.5f).SetLoops(-3).SetDelay(-2.0f).OnComplete([&] {
        ++completions;
    });
    EXPECT_TRUE(log.Contains("TWEENS: loops must be 1 or more"));
    EXPECT_TRUE(log.Contains("TWEENS: a delay cannot be -2"));
    StepSeconds(0.5);
    EXPECT_EQ(completions, 1) << "played once, without a delay";

    // Without a getter there is no start value to read, so no tween is made and the handle is
    // null.
    const TweenHandle missing = tweens.Float(
        box, nullptr, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(log.Contains("TWEENS: a float tween needs a getter and a setter"));
    // One error each for the duration, the loops, the delay and the missing getter.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST_F(TweenLifetime, ActionsMayKillAndStartTweensWhileTweensAreBeingPlayed) {
    // A setter that kills its own tween mid-frame, and a completion that kills another tween
    // and starts two more: all inside one frame's tween update.
    struct Probe {
        float value = 0.0f;
        // Filled in only after `Float` returns. The setter reads it once the value passes one
        // half, which is frames later.
        TweenHandle self;
        std::vector<std::string> notes;
    } probe;
    // The capture outlives the kill: the setter is still running when its tween ends.
    probe.self =
        tweens
            .Float(
                box, [&probe] { return probe.value; },
                [&probe, this, note = std::string("a note long enough to live on the heap")](float v) {
                    probe.value = v;
                    if (v > 0.5f) {
                        tweens.Kill(probe.self);
                        // Reads the captured string after the kill on purpose. The text is too
                        // long to be stored inside the string object, so freeing the setter during
                        // its own call would leave this reading released heap memory.
                        probe.notes.push_back(note);
                    }
                },
                1.0f, 1.0f)
            .SetEase(Ease::Linear);
    Transform& other = world.CreateEntity("Other").GetTransform();
    // Lasts two seconds while the test steps one, so it can be inactive at the end only because it
    // was killed.
    const TweenHandle victim = tweens.LocalMove(other, {9.0f, 0.0f, 0.0f}, 2.0f);
    tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] {
        // Killed before the new move on the same transform starts, so the two never write to it in
        // turn.
        tweens.Kill(victim);
        tweens.LocalMove(other, {-1.0f, 0.0f, 0.0f}, 0.25f);
        tweens.Scale(box, {3.0f, 3.0f, 3.0f}, 0.25f);
    });

    StepSeconds(1.0);
    EXPECT_GT(probe.value, 0.5f);
    // At one sixtieth a frame the first value above one half is about 31/60 = 0.517; a tween that
    // ran even a few frames longer would pass 0.6.
    EXPECT_LT(probe.value, 0.6f) << "stopped in the frame it passed one half";
    EXPECT_FALSE(tweens.IsActive(probe.self));
    EXPECT_EQ(probe.notes, std::vector<std::string>{"a note long enough to live on the heap"});
    EXPECT_FALSE(tweens.IsActive(victim));
    EXPECT_EQ(other.GetLocalPosition().x, -1.0f);
    EXPECT_EQ(box.GetLocalScale().x, 3.0f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

} // namespace
} // namespace sky::platform
