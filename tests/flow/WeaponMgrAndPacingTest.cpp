// The weapon registry's lookup, and the real-time frame pacer: exactly, on a scripted clock, and
// coarsely against the machine's own clock with pacing allowed and not.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "flow/ForceRenderRate.h"
#include "flow/WeaponMgr.h"
#include "platform/core/Log.h"
#include "platform/core/RealClock.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using namespace platform;

class WeaponMgrTest : public testing::TestWorld {};

TEST_F(WeaponMgrTest, HandsOutTheTemplateAtAnIndexAndNothingOutsideTheRegistry) {
    Entity& fever = world.CreateEntity("FeverAxe");
    Entity& knife = world.CreateEntity("Knife");
    WeaponMgr& registry = world.CreateEntity("Weapons").AddComponent<WeaponMgr>();
    registry.weaponTemplates = {fever, knife};
    ASSERT_EQ(WeaponMgr::Instance(), &registry);

    EXPECT_EQ(registry.GetWeaponIdx(0), &fever);
    EXPECT_EQ(registry.GetWeaponIdx(1), &knife);
    EXPECT_EQ(registry.GetWeaponIdx(2), nullptr);
    EXPECT_EQ(registry.GetWeaponIdx(-1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

class ForceRenderRateTest : public testing::TestWorld {
protected:
    ForceRenderRate& pacer = world.CreateEntity("Pacer").AddComponent<ForceRenderRate>();

    double SecondsFor(int frames) {
        const auto start = std::chrono::steady_clock::now();
        StepFrames(frames);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// The one check against the machine's own clock, and one a busy machine cannot fail: the
// schedule starts at Start, inside the first of these frames; every due time is at least a
// period after the one before (a stall restarts it later, never earlier); no frame is let go
// before its due time. Load only adds to the total. The margin covers float due times only.
TEST_F(ForceRenderRateTest, NeverLetsTenFramesAtOneHundredPerSecondTakeUnderATenthOfASecond) {
    world.GetFramePolicy().realTimePacing = true;
    pacer.Rate = 100.0f;
    EXPECT_GE(SecondsFor(10), 0.099);
}

TEST_F(ForceRenderRateTest, RunsAtFullSpeedWhenRealTimePacingIsOff) {
    pacer.Rate = 1.0f;
    // Paced, a hundred frames at one a second would take over a minute and a half.
    EXPECT_LT(SecondsFor(100), 30.0);
}

// Real time as the test scripts it: every read moves it on by a tick, so a busy-wait ends, and
// a sleep moves it on by exactly what was asked.
class ScriptedClock final : public RealClock {
public:
    // Seconds a read moves the clock on: 2^-16 (about 15 microseconds), exact in binary.
    static constexpr double Tick = 1.0 / 65536.0;
    // Far more reads than any of these tests makes (some 700 a frame at most): a busy-wait on a
    // time that never comes fails the test instead of hanging the suite.
    static constexpr int RunawayReads = 1 << 20;

    double Now() override {
        if (++reads_ == RunawayReads) {
            ADD_FAILURE() << "the clock was read " << RunawayReads << " times: a wait that never ends";
            now_ = std::numeric_limits<double>::infinity();
        }
        now_ += Tick;
        return now_;
    }
    void Sleep(double seconds) override {
        sleeps_.push_back(seconds);
        now_ += seconds;
    }

    // Time taken between frames: a frame's own work, or a stall.
    void Pass(double seconds) { now_ += seconds; }
    // The clock's time without reading it (and so without moving it on).
    [[nodiscard]] double Reading() const { return now_; }
    [[nodiscard]] int Reads() const { return reads_; }
    [[nodiscard]] const std::vector<double>& Sleeps() const { return sleeps_; }

private:
    double now_ = 0.0;
    int reads_ = 0;
    std::vector<double> sleeps_;
};

// What one paced frame did, as seen from the clock and the pacer.
struct PacedFrame {
    // Each sleep the pacer asked for, in seconds.
    std::vector<double> sleeps;
    // Times the pacer read the clock.
    int reads = 0;
    // Real time since start-up at which the frame was let go.
    double end = 0.0;
    // The pacer's due time for this frame (currentFrameTime after it).
    double due = 0.0;
};

class ForceRenderRateOnScriptedClockTest : public testing::TestWorld {
protected:
    static constexpr double Tick = ScriptedClock::Tick;
    static constexpr float Rate = 50.0f;
    static constexpr double Period = 1.0 / 50.0;

    ForceRenderRateOnScriptedClockTest() {
        world.GetTime().SetRealClock(clock);
        startup_ = clock.Reading();
        world.GetFramePolicy().realTimePacing = true;
    }
    // The world outlives this fixture's clock.
    ~ForceRenderRateOnScriptedClockTest() override { world.GetTime().SetRealClock(RealClock::Steady()); }

    ForceRenderRate& AddPacer(float rate, std::string name = "Pacer") {
        ForceRenderRate& pacer = world.CreateEntity(std::move(name)).AddComponent<ForceRenderRate>();
        pacer.Rate = rate;
        return pacer;
    }

    // Real time since start-up as the world reads it, without moving the clock on.
    [[nodiscard]] double Realtime() const { return clock.Reading() - startup_; }

    PacedFrame StepPaced(const ForceRenderRate& pacer) {
        const std::size_t sleepsBefore = clock.Sleeps().size();
        const int readsBefore = clock.Reads();
        StepFrames(1);
        PacedFrame frame;
        frame.sleeps.assign(clock.Sleeps().begin() + static_cast<std::ptrdiff_t>(sleepsBefore),
                            clock.Sleeps().end());
        frame.reads = clock.Reads() - readsBefore;
        frame.end = Realtime();
        frame.due = pacer.currentFrameTime;
        return frame;
    }

    // Held to its due time: the busy-wait lets the frame go at the first read at or past it.
    static void ExpectHeldToItsDueTime(const PacedFrame& frame) {
        EXPECT_GE(frame.end, frame.due);
        EXPECT_LT(frame.end, frame.due + Tick);
    }

    // The sleeps of a frame: none for 0 ms, else one of that many whole milliseconds.
    static void ExpectSlept(const PacedFrame& frame, int milliseconds) {
        if (milliseconds == 0) {
            EXPECT_TRUE(frame.sleeps.empty()) << frame.sleeps.size() << " sleeps, first " << frame.sleeps[0];
        } else {
            ASSERT_EQ(frame.sleeps.size(), 1u);
            EXPECT_DOUBLE_EQ(frame.sleeps[0], milliseconds / 1000.0);
        }
    }

    ScriptedClock clock;

private:
    double startup_ = 0.0;
};

TEST_F(ForceRenderRateOnScriptedClockTest, HoldsEachFrameToItsDueTimeSleepingWholeMillisecondsShortOfIt) {
    const ForceRenderRate& pacer = AddPacer(Rate);
    const double startedAt = Realtime();
    const PacedFrame first = StepPaced(pacer);
    EXPECT_EQ(world.GetFramePolicy().vSyncCount, 0);
    EXPECT_EQ(world.GetFramePolicy().targetFrameRate, 9999);
    // Start reads the clock once, a tick on; the first frame is due a period after that.
    EXPECT_NEAR(first.due, startedAt + Tick + Period, 1e-6);
    ExpectHeldToItsDueTime(first);
    ExpectSlept(first, 9);

    // Each row is a frame whose own work took `work` seconds of its 20 ms: it sleeps what is left
    // less the 10 ms margin, cut to whole milliseconds, and busy-waits the rest.
    struct Row {
        double work;
        int sleptMilliseconds;
    };
    const Row rows[] = {
        {0.0, 9},    // 19.97 ms left: 9.97 ms past the margin
        {0.0034, 6}, // 16.57 ms left
        {0.0095, 0}, // 10.47 ms left: under a millisecond past the margin is no sleep
        {0.015, 0},  // 4.97 ms left: inside the margin, busy-wait only
        {0.0199, 0}, // 0.07 ms left
    };
    double due = first.due;
    for (const Row& row : rows) {
        SCOPED_TRACE("work " + std::to_string(row.work) + " s");
        clock.Pass(row.work);
        const PacedFrame frame = StepPaced(pacer);
        due += Period;
        EXPECT_NEAR(frame.due, due, 1e-6);
        ExpectHeldToItsDueTime(frame);
        ExpectSlept(frame, row.sleptMilliseconds);
    }
}

TEST_F(ForceRenderRateOnScriptedClockTest, CatchesUpUnderAFrameBehindAndStartsAgainFromNowAfterAStall) {
    const ForceRenderRate& pacer = AddPacer(Rate);
    StepFrames(1);

    // Each row is a frame that ends `late` seconds past its due time, then a frame with no work.
    struct Row {
        double late;
        bool restarts;
        // What the frame after the late one sleeps of its 20 ms.
        int nextSleptMilliseconds;
    };
    const Row rows[] = {
        {0.005, false, 4}, // the next frame is shortened to 15 ms to keep the average rate
        {0.019, false, 0}, // the next frame has only 1 ms, all busy-waited
        {0.021, true, 9},  // over a period late: the next frame gets its whole period
        {3.0, true, 9},    // the window was in the background for seconds
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("late " + std::to_string(row.late) + " s");
        const double dueBefore = pacer.currentFrameTime;
        clock.Pass(Period + row.late);
        const PacedFrame late = StepPaced(pacer);
        // Let go at once: one read, no sleep, no busy-wait.
        EXPECT_EQ(late.reads, 1);
        ExpectSlept(late, 0);
        if (row.restarts) {
            EXPECT_NEAR(late.due, late.end, 1e-6);
        } else {
            EXPECT_NEAR(late.due, dueBefore + Period, 1e-6);
        }

        const PacedFrame next = StepPaced(pacer);
        EXPECT_NEAR(next.due, late.due + Period, 1e-6);
        ExpectHeldToItsDueTime(next);
        ExpectSlept(next, row.nextSleptMilliseconds);
    }
}

TEST_F(ForceRenderRateOnScriptedClockTest, RefusesABadRateAtStartAndChangesNothing) {
    struct Row {
        const char* name;
        float rate;
        const char* warning;
    };
    const Row rows[] = {
        {"zero", 0.0f, "ForceRenderRate on zero: Rate 0 is not a frame rate; frames are not paced"},
        {"negative", -50.0f,
         "ForceRenderRate on negative: Rate -50 is not a frame rate; frames are not paced"},
        {"nan", std::numeric_limits<float>::quiet_NaN(),
         "ForceRenderRate on nan: Rate nan is not a frame rate; frames are not paced"},
        {"infinite", std::numeric_limits<float>::infinity(),
         "ForceRenderRate on infinite: Rate inf is not a frame rate; frames are not paced"},
        // One over it is infinite in float: no finite period.
        {"denormal", std::numeric_limits<float>::denorm_min(),
         "ForceRenderRate on denormal: Rate 1e-45 is not a frame rate; frames are not paced"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ForceRenderRate& pacer = AddPacer(row.rate, row.name);
        const int warningsBefore = log.Count(LogLevel::Warning);
        const int readsBefore = clock.Reads();
        StepFrames(3);
        EXPECT_EQ(log.Count(LogLevel::Warning), warningsBefore + 1);
        EXPECT_EQ(log.CountExactly(row.warning), 1);
        EXPECT_EQ(world.GetFramePolicy().vSyncCount, FramePolicy{}.vSyncCount);
        EXPECT_EQ(world.GetFramePolicy().targetFrameRate, FramePolicy{}.targetFrameRate);
        EXPECT_EQ(clock.Reads(), readsBefore);
        EXPECT_TRUE(clock.Sleeps().empty());
        EXPECT_EQ(pacer.currentFrameTime, 0.0f);
    }
}

TEST_F(ForceRenderRateOnScriptedClockTest, KeepsTheLastGoodRateWhenRateTurnsBadAndWarnsOncePerChange) {
    ForceRenderRate& pacer = AddPacer(Rate);
    StepFrames(1);

    // Rate is set, then three frames run; each row's period is what those frames are held to.
    struct Row {
        float rate;
        double period;
        // The one warning the change gives, or none.
        const char* warning;
    };
    const Row rows[] = {
        {0.0f, 1.0 / 50,
         "ForceRenderRate on Pacer: Rate 0 is not a frame rate; still pacing at 50 per second"},
        {-1.0f, 1.0 / 50,
         "ForceRenderRate on Pacer: Rate -1 is not a frame rate; still pacing at 50 per second"},
        {std::numeric_limits<float>::quiet_NaN(), 1.0 / 50,
         "ForceRenderRate on Pacer: Rate nan is not a frame rate; still pacing at 50 per second"},
        {std::numeric_limits<float>::infinity(), 1.0 / 50,
         "ForceRenderRate on Pacer: Rate inf is not a frame rate; still pacing at 50 per second"},
        {100.0f, 1.0 / 100, nullptr},
        {0.0f, 1.0 / 100,
         "ForceRenderRate on Pacer: Rate 0 is not a frame rate; still pacing at 100 per second"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("Rate " + std::to_string(row.rate));
        pacer.Rate = row.rate;
        const int warningsBefore = log.Count(LogLevel::Warning);
        for (int frame = 0; frame < 3; ++frame) {
            const double dueBefore = pacer.currentFrameTime;
            const PacedFrame paced = StepPaced(pacer);
            EXPECT_NEAR(paced.due, dueBefore + row.period, 1e-6) << "frame " << frame;
            ExpectHeldToItsDueTime(paced);
        }
        if (row.warning != nullptr) {
            EXPECT_EQ(log.Count(LogLevel::Warning), warningsBefore + 1);
            EXPECT_EQ(log.CountExactly(row.warning), 1);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), warningsBefore);
        }
    }
}

} // namespace
} // namespace sky::flow
