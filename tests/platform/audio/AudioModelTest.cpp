// The audio model: clips read once from WAV files into pitch variants, a bad file reported once
// by name while the rest play on, the seeded spread that leaves the game's random alone, the
// listener's distance and side, the voice limit, the switch and the master volume.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/PitchVariants.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Entity.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::FreshClipFolder;
using testing::WriteToneClip;

// Gives each test two short tones on disk and an output that records the clips and plays it is
// handed. The main camera stays where it is created, and positions in the tests are read from
// there: +z is ahead, +x is right.
class AudioModel : public testing::TestWorld {
protected:
    AudioModel() {
        Entity& camera = world.CreateEntity("Main Camera");
        camera.SetTag(std::string(RenderSystem::MainCameraTag));
        camera.AddComponent<Camera>();
        WriteToneClip(folder, "tone.wav", 0.5);
        WriteToneClip(folder, "blip.wav", 0.1);
        Install(audio, heard);
    }

    // The recorder's address is taken before the unique pointer is handed over. The system then
    // owns it, so the raw pointer is valid only until another output is set.
    void Install(AudioSystem& into, RecordingAudio*& recorder) {
        auto output = std::make_unique<RecordingAudio>();
        recorder = output.get();
        into.SetOutput(std::move(output));
        into.SetClipFolder(folder);
    }

    // The default position, 5 units ahead, is heard at full volume and in the centre, so tests
    // that don't care about place can ignore distance and pan.
    static SoundRequest Request(std::string_view clip, glm::vec3 position = {0.0f, 0.0f, 5.0f}) {
        SoundRequest request;
        request.clip = clip;
        request.position = position;
        return request;
    }

    std::filesystem::path folder = FreshClipFolder();
    AudioSystem& audio = AudioSystem::Of(world);
    RecordingAudio* heard = nullptr;
};

TEST(WavFiles, AClipSurvivesTheRoundTripAndPitchVariantsAreResampled) {
    const PcmClip tone = testing::ToneClip(0.2);
    const WavReadResult read = DecodeWav(EncodeWav(tone));
    ASSERT_TRUE(read.clip) << read.error;
    EXPECT_EQ(read.clip->sampleRate, 22050);
    EXPECT_EQ(read.clip->samples, tone.samples);

    const std::vector<PcmClip> variants = MakePitchVariants(tone);
    ASSERT_EQ(variants.size(), PITCH_STEPS.size());
    for (std::size_t step = 0; step < PITCH_STEPS.size(); ++step) {
        SCOPED_TRACE("pitch " + std::to_string(PITCH_STEPS[step]));
        // Playing faster leaves fewer samples: 0.2 s at 22050 per second is about 4410, and a
        // pitch of 1.1 would leave about 4009. One sample of tolerance covers the rounding.
        const double expected = static_cast<double>(tone.samples.size()) / PITCH_STEPS[step];
        EXPECT_NEAR(static_cast<double>(variants[step].samples.size()), expected, 1.0);
    }
    EXPECT_EQ(variants[PITCH_UNCHANGED].samples, tone.samples);
    // Twice as fast reads every second sample.
    const PcmClip octave = Resample(tone, 2.0f);
    EXPECT_EQ(octave.samples[10], tone.samples[20]);

    // A pitch between two steps takes the nearer one, as 1.03 takes step 4 and 0.95 step 2. The
    // expected indices follow the order and number of PITCH_STEPS, so changing that table means
    // changing these rows.
    const struct {
        float pitch;
        int step;
    } nearest[] = {{1.0f, PITCH_UNCHANGED}, {0.5f, 0}, {1.5f, 6}, {1.03f, 4}, {0.95f, 2}, {1.0999f, 5}};
    for (const auto& row : nearest) {
        EXPECT_EQ(NearestPitchStep(row.pitch), row.step) << "pitch " << row.pitch;
    }
}

TEST(WavFiles, DamagedFilesAreRefusedWithTheirReason) {
    std::string good;
    for (const std::uint8_t byte : EncodeWav(testing::ToneClip(0.01))) {
        good.push_back(static_cast<char>(byte));
    }
    std::string eightBit = good;
    // The field is 16 bits wide and little-endian, so writing its low byte is enough to turn 16
    // into 8.
    eightBit[34] = 8; // bits per sample
    // 60 bytes are the 44-byte header and 16 bytes of sound, while the header still announces the
    // full length.
    std::string truncated = good.substr(0, 60);
    // Each reason is searched for as a part of the error, so the decoder may add details around
    // it. The 36-byte row ends after the format chunk, before the data chunk begins.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"text", "this is not a sound at all, only words", "not a RIFF/WAVE file"},
        {"8-bit", eightBit, "not 16-bit PCM"},
        {"truncated", truncated, "truncated"},
        {"header only", good.substr(0, 36), "no sound data"},
    };
    for (const auto& row : cases) {
        const std::vector<std::uint8_t> bytes(row.bytes.begin(), row.bytes.end());
        const WavReadResult read = DecodeWav(bytes);
        EXPECT_FALSE(read.clip) << row.name;
        EXPECT_NE(read.error.find(row.reason), std::string::npos) << row.name << ": " << read.error;
    }
    EXPECT_NE(ReadWavFile("/nonexistent/none.wav").error.find("no such file"), std::string::npos);
}

TEST_F(AudioModel, AClipIsLoadedOnceWithItsVariantsAndPlaysOnAVoice) {
    audio.Prepare("tone.wav");
    audio.Prepare("tone.wav");
    ASSERT_TRUE(audio.Play(Request("tone.wav")));
    ASSERT_TRUE(audio.Play(Request("tone.wav")));
    EXPECT_EQ(heard->Clips(), std::vector<std::string>{"tone.wav"}) << "read once, however often asked";
    EXPECT_EQ(heard->VariantLength(0, PITCH_UNCHANGED), 11025u);
    ASSERT_EQ(heard->Plays().size(), 2u);
    EXPECT_EQ(heard->Plays()[0].clip, "tone.wav");
    EXPECT_NE(heard->Plays()[0].voice, heard->Plays()[1].voice) << "the first voice is still busy";
    EXPECT_EQ(audio.ActiveVoices(), 2);
    // Voices become free as time passes; 0.6 s is just beyond the 0.5 s clip.
    StepSeconds(0.6);
    EXPECT_EQ(audio.ActiveVoices(), 0) << "half a second of clip is over";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioModel, AMissingOrDamagedClipIsReportedOnceByNameAndTheOthersPlayOn) {
    // The RIFF and WAVE marks are in place and only the rest is nonsense, so this stands for a
    // damaged sound, not a foreign file.
    testing::WriteBytes(folder / "broken.wav", "RIFF....WAVEnot really");
    for (const char* bad : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        audio.Prepare(bad);
        EXPECT_FALSE(audio.Play(Request(bad)));
        EXPECT_FALSE(audio.Play(Request(bad)));
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one line, not one per play";
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find((folder / bad).string()), std::string::npos) << line;
        EXPECT_NE(line.find("goes on without it"), std::string::npos) << line;
        EXPECT_TRUE(audio.Play(Request("blip.wav"))) << "the other clips still play";
    }
    // A name reaching outside the folder is no clip name.
    log.Clear();
    EXPECT_FALSE(audio.Play(Request("../tone.wav")));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    StepFrames(1);
    // Only the two blips, one from each round of the loop; the refused requests never reached the
    // output.
    EXPECT_EQ(heard->Plays().size(), 2u);
}

TEST_F(AudioModel, TheSpreadComesFromItsOwnSeededStreamAndLeavesTheGamesRandomAlone) {
    // Another world with the same seed hears the same pitches and volumes.
    World twin;
    // The twin needs the seed the fixture's world started from, and it must draw in step with it:
    // one play there for each play here.
    twin.GetRandom().Seed(Seed);
    RecordingAudio* twinHeard = nullptr;
    Install(AudioSystem::Of(twin), twinHeard);
    std::set<int> variants;
    for (int play = 0; play < 40; ++play) {
        SoundRequest request = Request("blip.wav");
        // A spread of 0.1 goes both ways, giving pitches from 0.9 to 1.1. The volume spread only
        // lowers, so 0.2 gives 0.8 to 1.0.
        request.pitchSpread = 0.1f;
        request.volumeSpread = 0.2f;
        const std::optional<SoundPlay> mine = audio.Play(request);
        const std::optional<SoundPlay> theirs = AudioSystem::Of(twin).Play(request);
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(mine->pitch, theirs->pitch);
        EXPECT_EQ(mine->volume, theirs->volume);
        EXPECT_GE(mine->pitch, 0.9f);
        EXPECT_LE(mine->pitch, 1.1f);
        EXPECT_EQ(mine->variant, NearestPitchStep(mine->pitch));
        EXPECT_EQ(heard->Plays().back().variant, mine->variant) << "the output plays the chosen variant";
        EXPECT_GE(mine->volume, 0.8f - 1e-6f);
        EXPECT_LE(mine->volume, 1.0f);
        variants.insert(mine->variant);
    }
    EXPECT_GE(variants.size(), 4u) << "the spread is heard";

    Random untouched(Seed);
    // The first number drawn equals that of a fresh generator, so the 40 plays took none from the
    // game. This draw itself moves the world ahead of the twin, which the seeding below evens out.
    EXPECT_EQ(world.GetRandom().NextU64(), untouched.NextU64()) << "the game's sequence did not move";

    // Seeded anew, the spread starts again from the new seed.
    SoundRequest request = Request("blip.wav");
    request.pitchSpread = 0.1f;
    world.GetRandom().Seed(99);
    twin.GetRandom().Seed(99);
    for (int play = 0; play < 5; ++play) {
        EXPECT_EQ(audio.Play(request)->pitch, AudioSystem::Of(twin).Play(request)->pitch) << play;
    }
    twin.GetRandom().Seed(7);
    // Two streams may agree on a pitch by chance, so only five matches out of five count as a
    // failure.
    int same = 0;
    for (int play = 0; play < 5; ++play) {
        same += audio.Play(request)->pitch == AudioSystem::Of(twin).Play(request)->pitch ? 1 : 0;
    }
    EXPECT_LT(same, 5) << "another seed, other pitches";
}

TEST_F(AudioModel, TheListenerHearsFarSoundsFainterAndSideSoundsFromTheirSide) {
    // At 8 units a sound still has full volume, at 40 a quarter. The last row is 80 units to the
    // right but not spatial, so neither distance nor side applies.
    const struct {
        const char* where;
        glm::vec3 position;
        bool spatial;
        float volume;
        float pan;
    } cases[] = {
        {"ahead, near", {0.0f, 0.0f, 5.0f}, true, 1.0f, 0.0f},
        {"ahead, far", {0.0f, 0.0f, 40.0f}, true, 0.25f, 0.0f},
        {"right", {8.0f, 0.0f, 0.0f}, true, 1.0f, AudioSystem::MAX_PAN},
        {"left", {-8.0f, 0.0f, 0.0f}, true, 1.0f, -AudioSystem::MAX_PAN},
        {"far right, interface", {80.0f, 0.0f, 0.0f}, false, 1.0f, 0.0f},
    };
    for (const auto& row : cases) {
        SoundRequest request = Request("blip.wav", row.position);
        request.spatial = row.spatial;
        const std::optional<SoundPlay> play = audio.Play(request);
        ASSERT_TRUE(play) << row.where;
        EXPECT_NEAR(play->volume, row.volume, 1e-5f) << row.where;
        EXPECT_NEAR(play->pan, row.pan, 1e-5f) << row.where;
        EXPECT_NEAR(heard->Plays().back().pan, row.pan, 1e-5f) << row.where;
    }
}

TEST_F(AudioModel, WhenEveryVoiceIsBusyTheOldestGivesWay) {
    for (int play = 0; play < AudioSystem::MAX_VOICES; ++play) {
        ASSERT_EQ(audio.Play(Request("tone.wav"))->voice, play);
        // The frame between plays gives every voice its own start time, which makes the oldest one
        // certain. All of them must start within the 30 frames the clip lasts, or the first would
        // end by itself.
        StepFrames(1);
    }
    EXPECT_EQ(audio.ActiveVoices(), AudioSystem::MAX_VOICES);
    EXPECT_EQ(audio.Play(Request("blip.wav"))->voice, 0) << "the first started is cut";
    // Voice 0 has just been started again and is now among the newest, so voice 1 is next in line.
    EXPECT_EQ(audio.Play(Request("blip.wav"))->voice, 1);
    EXPECT_EQ(audio.ActiveVoices(), AudioSystem::MAX_VOICES);
}

TEST_F(AudioModel, SwitchedOffNothingPlaysAndTheMasterVolumeScalesEverySound) {
    ASSERT_TRUE(audio.Play(Request("tone.wav")));
    audio.SetEnabled(false);
    EXPECT_EQ(heard->Stops(), 1) << "what was sounding stops at once";
    EXPECT_FALSE(audio.Play(Request("tone.wav")));
    EXPECT_EQ(heard->Plays().size(), 1u);
    audio.SetEnabled(true);
    audio.SetMasterVolume(0.5f);
    EXPECT_NEAR(audio.Play(Request("tone.wav"))->volume, 0.5f, 1e-6f);
    // Above the top of the range the volume is held at 1.
    audio.SetMasterVolume(7.0f);
    EXPECT_EQ(audio.GetMasterVolume(), 1.0f);
}

TEST_F(AudioModel, ASilentOutputReadsNoFile) {
    // This replaces the recorder, so heard must not be used from here on.
    audio.SetOutput(std::make_unique<SilentAudio>());
    audio.Prepare("missing.wav");
    // With the recording output the same two calls would leave one error in the log.
    EXPECT_FALSE(audio.Play(Request("missing.wav")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "headless runs never touch the clip files";
}

} // namespace
} // namespace sky::platform
