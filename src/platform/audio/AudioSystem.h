// AudioSystem: the world's small audio model. It loads each clip once (a WAV file in the clip
// folder, resampled into the pitch variants), hears from the one listener (the main camera), keeps
// a fixed number of voices (the oldest gives way when all are busy), draws each play's pitch and
// volume spread from a random stream of its own, and hands the voices to an AudioOutput: silent
// unless a runner installs another (the window installs SDL2_mixer). Sound on/off and the master
// volume are the player's settings, applied by the settings panel.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Random.h"

namespace sky::platform {

class World;

// One sound to start, as a feedback effect asks for it.
struct SoundRequest {
    // File name in the clip folder ("throw.wav").
    std::string_view clip;
    // 0 to 1, before the spread, the distance and the master volume.
    float volume = 1.0f;
    // The pitch is drawn evenly from 1 - pitchSpread to 1 + pitchSpread (0.05: ±5 %).
    float pitchSpread = 0.0f;
    // The volume is taken down by a share drawn evenly from 0 to volumeSpread (0.1: up to 10 %).
    float volumeSpread = 0.0f;
    // Heard from where it happens (quieter far from the listener, panned to its side); off for
    // interface sounds, which play at full volume in the middle.
    bool spatial = true;
    glm::vec3 position{0.0f};
};

// What a play did, for tests and inspection.
struct SoundPlay {
    int voice = 0;
    // The drawn pitch, and the variant that plays it.
    float pitch = 1.0f;
    int variant = 0;
    // Final volume 0 to 1 and pan -1 to 1, as the output got them.
    float volume = 0.0f;
    float pan = 0.0f;
};

class AudioSystem final : public FrameSystem {
public:
    // Voices playing at once. Eight is enough for a throw, its hit and an explosion chain.
    static constexpr int MAX_VOICES = 8;
    // Mixed into the world's seed for the spread stream, so that drawing a pitch never moves the
    // game's own random sequence (and with it the course of a level).
    static constexpr std::uint64_t SPREAD_STREAM_SALT = 0xA5D10A5D10A5D10Aull;
    // World units from the listener within which a spatial sound plays at its full volume;
    // beyond, it falls off as REFERENCE_DISTANCE / distance.
    static constexpr float REFERENCE_DISTANCE = 10.0f;
    // How far to one side a sound straight beside the listener is panned (1 would be one ear).
    static constexpr float MAX_PAN = 0.7f;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // The world's audio model, added with a silent output on first use.
    [[nodiscard]] static AudioSystem& Of(World& world);
    [[nodiscard]] static AudioSystem* Find(const World& world);

    /* SET-UP — by the runner, before the scene loads */
    // Replaces the output; clips are loaded again for the new one as they are asked for.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    [[nodiscard]] AudioOutput& GetOutput() { return *output_; }
    // Where clip files are found. Usually the `sounds` folder beside the game's executable.
    void SetClipFolder(std::filesystem::path folder);
    [[nodiscard]] const std::filesystem::path& GetClipFolder() const { return folder_; }

    /* PLAYING */
    // Loads a clip now if the output wants clips and it was not tried before, so that the first
    // play does not read a file mid-level. A clip that cannot be loaded is reported once, naming
    // its file, and stays silent.
    void Prepare(std::string_view clip);
    // Starts a sound on a free voice (the oldest busy one when none is free); nothing when the
    // sound is off or the clip is not playable.
    std::optional<SoundPlay> Play(const SoundRequest& request);
    // Voices still sounding at the current game time.
    [[nodiscard]] int ActiveVoices() const;

    /* THE PLAYER'S SETTINGS */
    // Off stops every voice and plays nothing until switched on again.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    // 0 to 1 over every sound; values outside are clamped.
    void SetMasterVolume(float volume);
    [[nodiscard]] float GetMasterVolume() const { return masterVolume_; }

private:
    struct LoadedClip {
        // The output's handle; -1 when the clip could not be loaded or taken.
        int handle = -1;
        // Seconds of the unchanged variant.
        double seconds = 0.0;
    };
    struct Voice {
        // Game time (seconds) the voice started and falls silent.
        double started = -1.0;
        double ends = -1.0;
    };

    const LoadedClip& Load(std::string_view clip);
    int ChooseVoice(double now) const;
    void FollowWorldSeed();

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::filesystem::path folder_;
    std::map<std::string, LoadedClip, std::less<>> clips_;
    std::array<Voice, MAX_VOICES> voices_{};
    Random spread_;
    // The game's seedings the spread stream last followed.
    std::uint64_t spreadSeedings_ = ~std::uint64_t{0};
    bool enabled_ = true;
    float masterVolume_ = 1.0f;
};

} // namespace sky::platform
