// Feedback sets: particle bursts at the play position, scale punches that end on their start
// scale, camera shakes that settle back, delays, restarts, stops, and the history of plays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FeedbackSetFixture.h"

namespace sky::platform {
namespace {

using FeedbackSets = FeedbackSetFixture;

// Plays sets built from the fixture's effects, steps the world frame by frame and reads the
// outcome from the particles, the label's scale, the camera, the history and the log. The frame
// counts follow from 60 frames a second: 0.1 s is 6 frames and 0.3 s is 18. Many checks compare
// floats exactly, because an effect has to end on its starting value and not merely near it. Steps
// within a test build on each other, so play counts and positions carry over.
TEST_F(FeedbackSets, ABurstPlaysAtTheGivenPositionOrTheOwnersOrTheSetsOwn) {
    set->feedbacks = {Burst(sparks)};

    // Never initialised: it still plays, at the set's own position.
    EXPECT_FALSE(set->IsInitialized());
    // The set's own position is the thrower's (2, 0, 5) plus the holder's offset (0, 1, 0), hence
    // (2, 1, 5).
    set->PlayFeedbacks();
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(set->IsPlaying());
    EXPECT_EQ(sparks->GetTransform().GetPosition(), glm::vec3(2.0f, 1.0f, 5.0f));

    set->Initialization(thrower);
    set->PlayFeedbacks();
    EXPECT_EQ(sparks->GetTransform().GetPosition(), glm::vec3(2.0f, 0.0f, 5.0f)) << "the owner's position";

    set->PlayFeedbacks({3.0f, 1.0f, 7.0f}, 0.5f);
    EXPECT_EQ(sparks->GetTransform().GetPosition(), glm::vec3(3.0f, 1.0f, 7.0f));
    // Three plays without a frame between them: each one restarts the burst and is counted, even
    // though the previous one was still running.
    EXPECT_EQ(sparks->GetPlayCount(), 3);

    // Told to stay put, the particles play where they stand.
    set->feedbacks[0].moveToPlayPosition = false;
    // The far-off position must have no effect, so the particles stay at (3, 1, 7) from the play
    // before.
    set->PlayFeedbacks({-9.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(sparks->GetTransform().GetPosition(), glm::vec3(3.0f, 1.0f, 7.0f));

    StepSeconds(0.5);
    EXPECT_FALSE(set->IsPlaying()) << "done when its particles are";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FeedbackSets, AScalePunchIsScaledByTheIntensityAndEndsOnTheStartScale) {
    set->feedbacks = {Punch(score, {0.3f, 0.3f, 0.3f}, 0.3f)};
    const glm::vec3 start = score->GetLocalScale();
    // The second round starts where the first ended, so any scale left over from intensity 1 would
    // upset the round with intensity 2.
    for (const float intensity : {1.0f, 2.0f}) {
        SCOPED_TRACE("intensity " + std::to_string(intensity));
        set->PlayFeedbacks(glm::vec3(0.0f), intensity);
        float widest = 0.0f;
        // The punch lasts 0.3 s, or 18 frames: it must still be playing through frame 17 and be
        // over after the single step that follows the loop.
        for (int frame = 1; frame < 18; ++frame) {
            StepFrames(1);
            widest = std::max(widest, std::abs(score->GetLocalScale().x - start.x));
            ASSERT_TRUE(set->IsPlaying()) << "frame " << frame;
        }
        // The swing is sampled once a frame and may miss its peak, so half the punch is enough: at
        // intensity 2 the widest sample lies above 0.3 and at most at 0.6, give or take rounding.
        EXPECT_GT(widest, 0.15f * intensity);
        EXPECT_LE(widest, 0.3f * intensity + 1e-5f);
        StepFrames(1);
        EXPECT_EQ(score->GetLocalScale(), start) << "exactly on the start scale after 0.3 s";
        EXPECT_FALSE(set->IsPlaying());
    }

    // Played again half way, and stopped half way: the next punch swings around the true start
    // scale, never around a punched one, and a stop snaps back.
    set->PlayFeedbacks();
    StepFrames(4);
    // Makes sure the replay really begins from a punched scale; otherwise the checks below would
    // prove nothing.
    ASSERT_NE(score->GetLocalScale(), start);
    set->PlayFeedbacks();
    StepFrames(2);
    set->StopFeedbacks();
    // Read without stepping a frame: the stop itself restores the scale.
    EXPECT_EQ(score->GetLocalScale(), start);
    EXPECT_FALSE(set->IsPlaying());
    set->PlayFeedbacks();
    // A whole punch after the interrupted ones shows that the remembered start scale did not
    // drift.
    StepFrames(18);
    EXPECT_EQ(score->GetLocalScale(), start);
}

TEST_F(FeedbackSets, ACameraShakeMovesTheMainCameraAndSettlesBack) {
    set->feedbacks = {Shake(0.3f, 0.25f)};
    set->PlayFeedbacks();
    EXPECT_TRUE(set->IsPlaying());
    StepFrames(1);
    EXPECT_GT(glm::distance(CameraPosition(), SteadyPosition()), 0.01f);
    // With the first step this makes 15 frames, the whole 0.25 s of the shake.
    StepFrames(14);
    EXPECT_EQ(CameraPosition(), SteadyPosition());
    EXPECT_FALSE(set->IsPlaying());

    // Intensity 0: the play is recorded, the camera stays still.
    set->PlayFeedbacks(glm::vec3(0.0f), 0.0f);
    // Covers the shake's whole length, so movement in any of its frames would be caught.
    for (int frame = 0; frame < 15; ++frame) {
        StepFrames(1);
        ASSERT_EQ(CameraPosition(), SteadyPosition());
    }
    EXPECT_EQ(set->GetPlayCount(), 2);
}

TEST_F(FeedbackSets, DelayedEffectsStartOnTimeAndAStopOrADeactivationCancelsThem) {
    // Listed out of starting order on purpose: the punch is due at 0.1 s, the burst at 0.2 s and
    // the shake at 0.3 s.
    set->feedbacks = {Burst(sparks, 0.2f), Punch(score, {0.5f, 0.5f, 0.5f}, 0.2f, 0.1f),
                      Shake(0.3f, 0.2f, 0.3f)};
    const glm::vec3 start = score->GetLocalScale();

    set->PlayFeedbacks({4.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(set->IsPlaying()) << "waiting counts as playing";
    int burstFrame = 0;
    int punchFrame = 0;
    int shakeFrame = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        StepFrames(1);
        // Zero means not seen yet. Each line stores the first frame in which its effect shows and
        // keeps that number afterwards.
        burstFrame = burstFrame == 0 && sparks->IsPlaying() ? frame : burstFrame;
        punchFrame = punchFrame == 0 && score->GetLocalScale() != start ? frame : punchFrame;
        shakeFrame = shakeFrame == 0 && CameraPosition() != SteadyPosition() ? frame : shakeFrame;
    }
    EXPECT_EQ(burstFrame, 12) << "0.2 s";
    EXPECT_EQ(sparks->GetTransform().GetPosition(), glm::vec3(4.0f, 0.0f, 0.0f))
        << "at the position of the play";
    // The punch reads its start at 0.1 s (frame 6) and shows in the frame after.
    EXPECT_EQ(punchFrame, 7);
    EXPECT_EQ(shakeFrame, 18) << "0.3 s";
    // One second has now passed since the play. The last effect to finish is the burst, at 0.2 s
    // plus its 0.5 s duration.
    StepSeconds(0.5);
    EXPECT_FALSE(set->IsPlaying());

    set->PlayFeedbacks();
    // Three frames are 0.05 s, less than the shortest delay, so all three effects are still
    // waiting when the stop comes.
    StepFrames(3);
    set->StopFeedbacks();
    EXPECT_FALSE(set->IsPlaying());
    StepSeconds(0.5);
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(score->GetLocalScale(), start);
    EXPECT_EQ(sparks->GetPlayCount(), 1) << "stopped before its delay: never started";

    set->PlayFeedbacks();
    StepFrames(3);
    // Switches off the set's holder alone. The particles, the label and the camera stay active, so
    // what is tested is that the waiting effects are dropped.
    set->GetEntity().SetActive(false);
    StepSeconds(0.5);
    EXPECT_EQ(sparks->GetPlayCount(), 1) << "deactivated before its delay: never started";
    EXPECT_EQ(CameraPosition(), SteadyPosition());
}

TEST_F(FeedbackSets, TheHistoryRecordsEachPlayKeepsTheLatestAndClearsOnDemand) {
    set->feedbacks = {Burst(sparks), Shake(0.2f, 0.1f)};
    set->Initialization(thrower);
    set->PlayFeedbacks();
    StepFrames(2);
    set->PlayFeedbacks({1.0f, 2.0f, 3.0f}, 0.25f);
    ASSERT_EQ(set->GetHistory().size(), 2u);
    const FeedbackPlay& first = set->GetHistory()[0];
    // The fixture has stepped one frame before the test begins; two more make the second play land
    // in frame 3.
    EXPECT_EQ(first.frame, 1);
    EXPECT_EQ(first.position, glm::vec3(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(first.intensity, 1.0f);
    EXPECT_EQ(first.effectsStarted, 2);
    const FeedbackPlay& second = set->GetHistory()[1];
    EXPECT_EQ(second.frame, 3);
    EXPECT_EQ(second.position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(second.intensity, 0.25f);

    set->ClearHistory();
    EXPECT_TRUE(set->GetHistory().empty());
    // Clearing resets the play count as well as the list.
    EXPECT_EQ(set->GetPlayCount(), 0);
    // Eight plays more than fit. Each play's x position is its index, so plays 0 to 7 are gone and
    // the oldest one left reads 8.
    const int plays = static_cast<int>(FeedbackSet::HISTORY_CAPACITY) + 8;
    for (int play = 0; play < plays; ++play) {
        set->PlayFeedbacks({static_cast<float>(play), 0.0f, 0.0f}, 1.0f);
    }
    // The count goes on past the capacity; only the stored records are limited.
    EXPECT_EQ(set->GetPlayCount(), plays);
    ASSERT_EQ(set->GetHistory().size(), FeedbackSet::HISTORY_CAPACITY);
    EXPECT_EQ(set->GetHistory().front().position.x, 8.0f) << "the oldest plays give way";
    EXPECT_EQ(set->GetHistory().back().position.x, static_cast<float>(plays - 1));
}

TEST_F(FeedbackSets, GapsAreSkippedAndSaidOnceAndBadPlaysAreSaidToo) {
    set->feedbacks = {Burst(nullptr), Punch(nullptr, {0.2f, 0.2f, 0.2f}, 0.3f), Shake(0.2f, 0.2f)};
    set->Initialization(thrower);
    set->PlayFeedbacks();
    set->PlayFeedbacks();
    EXPECT_EQ(set->GetHistory().back().effectsStarted, 1) << "only the shake had what it needs";
    // Counted over the initialisation and both plays together, so a message repeated at every play
    // would fail.
    EXPECT_EQ(log.CountExactly(
                  "FEEDBACK: [ThrowFB] effect 0 (particle burst) has no particle system; it is skipped"),
              1);
    EXPECT_EQ(
        log.CountExactly("FEEDBACK: [ThrowFB] effect 1 (scale punch) has no punch target; it is skipped"), 1);
    EXPECT_TRUE(set->IsPlaying());

    // A particle system destroyed later is skipped quietly, like any missing optional reference.
    log.Clear();
    // The reference is valid when assigned and loses its target afterwards, unlike the null ones
    // above that were warned about.
    set->feedbacks = {Burst(sparks)};
    world.Destroy(sparks->GetEntity());
    StepFrames(1);
    set->PlayFeedbacks();
    EXPECT_EQ(set->GetHistory().back().effectsStarted, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Not-a-number and a negative intensity each add a warning; the second is recorded as
    // intensity 1 instead of -2.
    set->PlayFeedbacks(glm::vec3(0.0f), std::nanf(""));
    set->PlayFeedbacks(glm::vec3(0.0f), -2.0f);
    EXPECT_EQ(set->GetHistory().back().intensity, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // Switched off, a set plays nothing and says so once.
    set->GetEntity().SetActive(false);
    const int before = set->GetPlayCount();
    set->PlayFeedbacks();
    set->PlayFeedbacks();
    // A refused play leaves no trace in the count, and the two attempts share one message.
    EXPECT_EQ(set->GetPlayCount(), before);
    EXPECT_EQ(log.CountExactly("FEEDBACK: [ThrowFB] is not active; nothing played"), 1);
}

} // namespace
} // namespace sky::platform
