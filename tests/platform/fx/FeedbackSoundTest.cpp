// A feedback set's sound effect: it plays its clip through the world's audio model at the play
// position, with a pitch and volume drawn within its spread from the seeded stream, scaled by the
// intensity, after its delay; a set whose clip cannot be loaded says so once and plays the rest.
#include <gtest/gtest.h>

#include <memory>

#include "FeedbackSetFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PitchVariants.h"
#include "platform/audio/RecordingAudio.h"
#include "support/TestClips.h"

namespace sky::platform {
namespace {

class FeedbackSounds : public FeedbackSetFixture {
protected:
    FeedbackSounds() {
        testing::WriteToneClip(folder, "throw.wav", 0.3);
        auto output = std::make_unique<RecordingAudio>();
        heard = output.get();
        AudioSystem::Of(world).SetOutput(std::move(output));
        AudioSystem::Of(world).SetClipFolder(folder);
    }

    static Feedback Sound(std::string clip, float delay = 0.0f) {
        Feedback effect;
        effect.kind = FeedbackKind::Sound;
        effect.clip = std::move(clip);
        effect.volume = 0.8f;
        effect.pitchSpread = 0.08f;
        effect.volumeSpread = 0.25f;
        // Heard in the middle at full volume: the listener's share is the audio model's test.
        effect.spatial = false;
        effect.delay = delay;
        return effect;
    }

    std::filesystem::path folder = testing::FreshClipFolder();
    RecordingAudio* heard = nullptr;
};

TEST_F(FeedbackSounds, TheSoundPlaysItsClipWithTheSeededSpreadScaledByTheIntensity) {
    set->feedbacks = {Sound("throw.wav")};
    std::vector<RecordedSound> first;
    for (int round = 0; round < 2; ++round) {
        // The same seed, the same sounds: the spread is part of the seeded game.
        world.GetRandom().Seed(4);
        heard->Clear();
        for (int play = 0; play < 12; ++play) {
            set->PlayFeedbacks({0.0f, 0.0f, 6.0f}, play % 2 == 0 ? 1.0f : 0.5f);
        }
        ASSERT_EQ(heard->Plays().size(), 12u);
        for (std::size_t play = 0; play < heard->Plays().size(); ++play) {
            const RecordedSound& sound = heard->Plays()[play];
            SCOPED_TRACE("play " + std::to_string(play));
            EXPECT_EQ(sound.clip, "throw.wav");
            const float loudest = play % 2 == 0 ? 0.8f : 0.4f;
            EXPECT_LE(sound.volume, loudest + 1e-6f);
            EXPECT_GE(sound.volume, loudest * 0.75f - 1e-6f);
            // ±8 % reaches the steps from 0.92 to 1.08.
            EXPECT_GE(sound.variant, NearestPitchStep(0.92f));
            EXPECT_LE(sound.variant, NearestPitchStep(1.08f));
        }
        if (round == 0) {
            first = heard->Plays();
        } else {
            for (std::size_t play = 0; play < first.size(); ++play) {
                EXPECT_EQ(heard->Plays()[play].variant, first[play].variant) << play;
                EXPECT_EQ(heard->Plays()[play].volume, first[play].volume) << play;
            }
        }
    }
    EXPECT_EQ(set->GetHistory().back().effectsStarted, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(FeedbackSounds, ADelayedSoundWaitsAndAStopBeforeItsTimeSilencesIt) {
    set->feedbacks = {Sound("throw.wav", 0.5f)};
    set->PlayFeedbacks();
    StepFrames(29);
    EXPECT_TRUE(heard->Plays().empty());
    StepFrames(1);
    EXPECT_EQ(heard->Plays().size(), 1u) << "in the 30th frame, 0.5 s on";

    set->PlayFeedbacks();
    StepFrames(10);
    set->StopFeedbacks();
    StepFrames(40);
    EXPECT_EQ(heard->Plays().size(), 1u);
}

TEST_F(FeedbackSounds, AnUnloadableClipIsNamedOnceAndTheSetsOtherEffectsStillPlay) {
    set->feedbacks = {Sound("nothere.wav"), Burst(sparks), Sound("")};
    set->Initialization(thrower);
    EXPECT_TRUE(log.Contains("effect 2 (sound) has no clip; it is skipped"));
    for (int play = 0; play < 3; ++play) {
        set->PlayFeedbacks();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((folder / "nothere.wav").string()));
    EXPECT_TRUE(heard->Plays().empty());
    EXPECT_EQ(sparks->GetPlayCount(), 3) << "the game plays on without that sound";
}

} // namespace
} // namespace sky::platform
