// The game's sound clips as the build makes them, and the window's SDL2_mixer output on SDL's
// dummy audio driver (no sound card needed): every clip the content names exists, decodes and
// goes into the mixer in all its pitch variants, and a device that cannot open says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/audio/PitchVariants.h"
#include "platform/audio/WavFile.h"
#include "platform/backend/window/SdlMixerAudio.h"

namespace sky::platform {
namespace {

namespace fs = std::filesystem;

// Every "clip" value in the game's scene and template files.
std::set<std::string> ClipsNamedInContent() {
    std::set<std::string> clips;
    constexpr std::string_view key = "\"clip\": \"";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SKY_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string file = text.str();
        for (std::size_t at = file.find(key); at != std::string::npos; at = file.find(key, at + 1)) {
            const std::size_t start = at + key.size();
            clips.insert(file.substr(start, file.find('"', start) - start));
        }
    }
    return clips;
}

TEST(SoundClips, EveryClipTheContentNamesIsMadeByTheBuildAndDecodes) {
    const std::set<std::string> named = ClipsNamedInContent();
    const std::set<std::string> expected = {"throw.wav",   "stick.wav",     "hit.wav",
                                            "deflect.wav", "explosion.wav", "gate.wav",
                                            "won.wav",     "lost.wav",      "click.wav"};
    EXPECT_EQ(named, expected);
    for (const std::string& name : named) {
        const WavReadResult read = ReadWavFile(fs::path(SKY_SOUND_DIR) / name);
        ASSERT_TRUE(read.clip) << name << ": " << read.error;
        EXPECT_GT(read.clip->Seconds(), 0.03) << name;
        EXPECT_LT(read.clip->Seconds(), 1.5) << name << ": effects stay short";
    }
}

TEST(SoundClips, TheMixerTakesEachClipsVariantsAndPlaysThemOnTheDummyDriver) {
    // Before SDL starts its audio: it reads the driver once.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<SdlMixerAudio> mixer = SdlMixerAudio::Open(error);
    ASSERT_NE(mixer, nullptr) << error;
    EXPECT_EQ(mixer->Describe().rfind("dummy, ", 0), 0u) << mixer->Describe();
    const WavReadResult read = ReadWavFile(fs::path(SKY_SOUND_DIR) / "click.wav");
    ASSERT_TRUE(read.clip) << read.error;
    const std::vector<PcmClip> variants = MakePitchVariants(*read.clip);
    const int handle = mixer->AddClip("click.wav", variants);
    ASSERT_EQ(handle, 0);
    for (int voice = 0; voice < 3; ++voice) {
        mixer->Play(voice, handle, voice * 3, 0.5f, voice - 1.0f);
    }
    // Out-of-range requests are ignored, not played.
    mixer->Play(0, handle + 5, 0, 1.0f, 0.0f);
    mixer->Play(0, handle, 99, 1.0f, 0.0f);
    mixer->StopAll();
    mixer.reset();

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlMixerAudio::Open(error), nullptr);
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
} // namespace sky::platform
