// Routines: when they resume, and that they die with their entity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Counts its live frames, so tests can see a routine's frame being freed.
struct FrameGuard {
    int* alive;
    // The pointer must outlive the routine's frame. The counter is a member of the component, and
    // the frame goes no later than its entity.
    explicit FrameGuard(int* counter) : alive(counter) { ++*alive; }
    ~FrameGuard() { --*alive; }
};

class Waiter : public Component {
public:
    std::vector<std::int64_t> resumedAt;
    std::vector<std::string> phases;
    int liveFrames = 0;

    // Records the absolute frame number at the moment of resuming, so a test that starts late has
    // to subtract its own start frame.
    Routine WaitSeconds(double seconds) {
        co_await Seconds(seconds);
        resumedAt.push_back(Frame());
    }

    // Started at frame 0 with 3, it resumes in frames 1, 2 and 3 and records 3. With 0 it would
    // record at once, without waiting.
    Routine WaitFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
        resumedAt.push_back(Frame());
    }

    Routine Forever() {
        FrameGuard guard(&liveFrames);
        for (;;) {
            co_await NextFrame{};
            resumedAt.push_back(Frame());
        }
    }

    Routine MarksBeforeItsFirstWait() {
        phases.push_back("body");
        co_await NextFrame{};
        phases.push_back("after");
    }

    Routine InEachPhase() {
        co_await FixedStep{};
        phases.push_back("fixed");
        co_await NextFrame{};
        phases.push_back("frame");
        co_await EndOfFrame{};
        phases.push_back("end");
    }

    // The routine is still executing when it switches its entity off, so its frame cannot be freed
    // under it. The code up to the next co_await still runs, and the last push must not.
    Routine DeactivatesItself() {
        FrameGuard guard(&liveFrames);
        co_await NextFrame{};
        GetEntity().SetActive(false);
        phases.push_back("ran on to its next wait");
        co_await NextFrame{};
        phases.push_back("never");
    }

    void Update() override { phases.push_back("update"); }
    void LateUpdate() override { phases.push_back("late"); }

private:
    std::int64_t Frame() const { return GetWorld().GetTime().FrameCount(); }
};

class Routines : public TestWorld {
protected:
    Waiter& waiter = world.CreateEntity("Waiter").AddComponent<Waiter>();
};

TEST_F(Routines, WaitsResumeOnExactFrames) {
    struct Case {
        const char* wait;
        double seconds;
        std::int64_t frame;
    };
    // Steps are 1/60 s and a wait is rounded up to whole frames, at least one: 0.101 s is 6.06
    // frames, so 7. The float rows need a small tolerance, since 0.2f is a hair over 12 frames and
    // must not become 13.
    const Case cases[] = {
        {"0.2 s", 0.2, 12},
        {"1 s", 1.0, 60},
        {"0.5 s", 0.5, 30},
        {"one frame's time", 1.0 / 60.0, 1},
        {"0 s still waits a frame", 0.0, 1},
        {"less than a frame", 0.001, 1},
        {"a little over 0.1 s", 0.101, 7},
        // Floats overshoot: 0.2f is 0.2000000030, 0.3f is 0.3000000119.
        {"0.2 s as a float", 0.2f, 12},
        {"0.3 s as a float", 0.3f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        waiter.resumedAt.clear();
        // The world's clock runs on from case to case, so each wait is measured from here.
        const std::int64_t start = world.GetTime().FrameCount();
        waiter.StartRoutine(waiter.WaitSeconds(c.seconds));
        // One frame short of the goal. For the one-frame rows this steps nothing and checks that
        // StartRoutine itself did not run past the wait.
        StepFrames(static_cast<int>(c.frame) - 1);
        EXPECT_TRUE(waiter.resumedAt.empty());
        StepFrames(1);
        ASSERT_EQ(waiter.resumedAt.size(), 1u);
        EXPECT_EQ(waiter.resumedAt[0] - start, c.frame);
    }
}

TEST_F(Routines, BodyRunsAtOnceUpToItsFirstWait) {
    waiter.StartRoutine(waiter.MarksBeforeItsFirstWait());
    EXPECT_EQ(waiter.phases, (std::vector<std::string>{"body"}));
    world.Step();
    // NextFrame waits resume between Update and LateUpdate of the following frame.
    EXPECT_EQ(waiter.phases, (std::vector<std::string>{"body", "update", "after", "late"}));
}

TEST_F(Routines, EachWaitResumesInItsPhaseOfTheFrame) {
    waiter.StartRoutine(waiter.InEachPhase());
    // Frame 1 has no physics step; frame 2 has the first one, before Update.
    StepFrames(2);
    // The routine reaches NextFrame inside frame 2's fixed step, yet "frame" is absent here: the
    // wait means the next frame, not a later phase of this one.
    EXPECT_EQ(waiter.phases, (std::vector<std::string>{"update", "late", "fixed", "update", "late"}));
    waiter.phases.clear();
    world.Step();
    EXPECT_EQ(waiter.phases, (std::vector<std::string>{"update", "frame", "late", "end"}));
}

TEST_F(Routines, DeactivatingTheEntityDestroysItsRoutinesForGood) {
    waiter.StartRoutine(waiter.Forever());
    StepFrames(2);
    EXPECT_EQ(waiter.resumedAt, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(waiter.liveFrames, 1);

    waiter.GetEntity().SetActive(false);
    // No step lies between SetActive and this check, so the frame has to be freed inside the call.
    EXPECT_EQ(waiter.liveFrames, 0) << "the routine's frame is freed at once";
    waiter.GetEntity().SetActive(true);
    StepFrames(3);
    EXPECT_EQ(waiter.resumedAt, (std::vector<std::int64_t>{1, 2})) << "reactivation does not resume it";
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, DeactivatingAnAncestorStopsThemToo) {
    Entity& parent = world.CreateEntity("Parent");
    Waiter& child = parent.CreateChild("Child").AddComponent<Waiter>();
    child.StartRoutine(child.Forever());
    // Only the parent is switched off, so the stop has to come down through the hierarchy.
    parent.SetActive(false);
    EXPECT_EQ(child.liveFrames, 0);
}

TEST_F(Routines, DestroyingTheEntityDestroysItsRoutines) {
    waiter.StartRoutine(waiter.Forever());
    EXPECT_EQ(world.Routines().Count(), 1u);
    world.Destroy(waiter.GetEntity());
    world.Step();
    // Asked of the world and not of waiter, which went with its entity.
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsEntityRunsOnToItsNextWaitAndNoFurther) {
    waiter.StartRoutine(waiter.DeactivatesItself());
    waiter.phases.clear();
    StepFrames(3);
    // "late" is missing even in frame 1, because the entity went inactive between Update and
    // LateUpdate. Frames 2 and 3 add nothing.
    EXPECT_EQ(waiter.phases, (std::vector<std::string>{"update", "ran on to its next wait"}));
    EXPECT_EQ(waiter.liveFrames, 0);
}

TEST_F(Routines, StopRoutineEndsOneAndLeavesTheOthers) {
    const RoutineId first = waiter.StartRoutine(waiter.Forever());
    waiter.StartRoutine(waiter.WaitFrames(3));
    world.Step();
    waiter.StopRoutine(first);
    EXPECT_FALSE(world.Routines().IsRunning(first));
    waiter.resumedAt.clear();
    StepFrames(3);
    // Frames 2 to 4 run here. Had the stopped routine lived on, it would have added 2, 3 and 4
    // around the single 3.
    EXPECT_EQ(waiter.resumedAt, (std::vector<std::int64_t>{3})) << "only the three-frame wait is left";
}

TEST_F(Routines, AnInactiveEntityCannotStartOneAndSaysSo) {
    waiter.GetEntity().SetActive(false);
    // The argument is evaluated first, so the routine object already exists when StartRoutine
    // refuses it. Calling the routine must therefore not run its body.
    const RoutineId id = waiter.StartRoutine(waiter.MarksBeforeItsFirstWait());
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(waiter.phases.empty()) << "the body never ran";
    EXPECT_EQ(log.CountExactly("ROUTINES: [Waiter] is inactive and cannot start a routine"), 1);
}

} // namespace
} // namespace sky::platform
