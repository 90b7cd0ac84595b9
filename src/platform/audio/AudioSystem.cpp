/*
 * Turns sound requests into plays on an output. Play loads or finds the clip, draws the pitch and
 * volume spread, applies distance and pan, picks a voice and passes the result on. The output
 * reports nothing back, so which voices are busy is worked out from game time and clip length
 * alone. Cached clips hold handles issued by the current output and must be dropped whenever it is
 * replaced.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/PitchVariants.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace sky::platform {

// Starts on a silent output, so the output pointer is never null and callers need no check.
AudioSystem::AudioSystem(World& world) : world_(world), output_(std::make_unique<SilentAudio>()) {
    FollowWorldSeed();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* found = world.GetSystem<AudioSystem>()) {
        return *found;
    }
    return world.AddSystem<AudioSystem>(world);
}

AudioSystem* AudioSystem::Find(const World& world) {
    return world.GetSystem<AudioSystem>();
}

/* SET-UP */

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output != nullptr ? std::move(output) : std::make_unique<SilentAudio>();
    // The old handles mean nothing to the new output, and its voices have played nothing yet.
    clips_.clear();
    voices_ = {};
}

void AudioSystem::SetClipFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    // Names may now stand for other files, so each clip is read again on its next use. Voices
    // already sounding keep their times.
    clips_.clear();
}

/* PLAYING */

void AudioSystem::Prepare(std::string_view clip) {
    if (!clip.empty() && output_->WantsClips()) {
        (void)Load(clip);
    }
}

const AudioSystem::LoadedClip& AudioSystem::Load(std::string_view clip) {
    if (const auto found = clips_.find(clip); found != clips_.end()) {
        return found->second;
    }
    // The entry goes in before the file is tried, with handle -1. Each early return leaves it
    // there, so a failed clip is found in the map next time and is neither read nor reported
    // again. Map entries stay put when others are added, so the returned reference holds until the
    // map is cleared.
    LoadedClip& loaded = clips_[std::string(clip)];
    const std::filesystem::path file = folder_ / std::filesystem::path(clip);
    // A clip name is a plain file name: anything that would reach outside the folder is refused.
    const std::filesystem::path name(clip);
    if (name.is_absolute() || name.has_parent_path() || clip == "." || clip == "..") {
        Log::Error("AUDIO: clip \"", clip, "\" is not a file name in the clip folder; it stays silent");
        return loaded;
    }
    WavReadResult read = ReadWavFile(file);
    if (!read.clip) {
        Log::Error("AUDIO: cannot load ", file.string(), ": ", read.error, "; the game goes on without it");
        return loaded;
    }
    const std::vector<PcmClip> variants = MakePitchVariants(*read.clip);
    loaded.handle = output_->AddClip(clip, variants);
    loaded.seconds = read.clip->Seconds();
    return loaded;
}

std::optional<SoundPlay> AudioSystem::Play(const SoundRequest& request) {
    if (!enabled_ || request.clip.empty() || !output_->WantsClips()) {
        return std::nullopt;
    }
    const LoadedClip& clip = Load(request.clip);
    if (clip.handle < 0) {
        return std::nullopt;
    }
    // Must come before the draws below, or the first sound after a new seeding would still use the
    // old stream.
    FollowWorldSeed();
    const float pitchSpread = std::clamp(request.pitchSpread, 0.0f, 1.0f);
    const float volumeSpread = std::clamp(request.volumeSpread, 0.0f, 1.0f);
    SoundPlay play;
    play.pitch = 1.0f + spread_.Range(-pitchSpread, pitchSpread);
    play.variant = NearestPitchStep(play.pitch);
    // The spread only lowers the volume: at volume 0.8 and spread 0.1 the result lies between 0.72
    // and 0.8.
    float volume = std::clamp(request.volume, 0.0f, 1.0f) * (1.0f - spread_.Range(0.0f, volumeSpread));

    if (request.spatial) {
        if (const Camera* listener = Camera::Main(world_)) {
            const Transform& ear = listener->GetTransform();
            const glm::vec3 offset = request.position - ear.GetPosition();
            const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            // At distance 25 the volume is multiplied by 10 / 25 = 0.4; at 10 or nearer it is left
            // alone, so closeness never amplifies.
            if (distance > REFERENCE_DISTANCE) {
                volume *= REFERENCE_DISTANCE / distance;
            }
            // A sound practically at the listener has no direction, and dividing by its distance
            // could divide by zero, so the pan stays in the middle.
            if (distance > 1e-4f) {
                const glm::vec3 right = ear.Right();
                // The dot product with the ear's right vector, divided by distance, is 1 straight
                // to the right, 0 ahead or behind and -1 to the left. A sound fully to the right
                // is thus panned 0.7.
                const float side = (offset.x * right.x + offset.y * right.y + offset.z * right.z) / distance;
                play.pan = std::clamp(side, -1.0f, 1.0f) * MAX_PAN;
            }
        }
    }
    play.volume = volume * masterVolume_;

    const double now = world_.GetTime().Now();
    play.voice = ChooseVoice(now);
    Voice& voice = voices_[static_cast<std::size_t>(play.voice)];
    voice.started = now;
    // Uses the pitch of the chosen variant, not the drawn one, since the variant is what sounds. A
    // 0.56 s clip at step 1.12 ends after 0.5 s.
    voice.ends = now + clip.seconds / PITCH_STEPS[static_cast<std::size_t>(play.variant)];
    output_->Play(play.voice, clip.handle, play.variant, play.volume, play.pan);
    return play;
}

// Returns the first voice that has ended, or else the one that started earliest. On equal start
// times the lower index wins.
int AudioSystem::ChooseVoice(double now) const {
    int oldest = 0;
    for (int index = 0; index < MAX_VOICES; ++index) {
        const Voice& voice = voices_[static_cast<std::size_t>(index)];
        // A voice ending exactly now counts as free, matching ActiveVoices, which counts only
        // later ends. An unused voice ends at -1 and so is free from time 0 on.
        if (voice.ends <= now) {
            return index;
        }
        if (voice.started < voices_[static_cast<std::size_t>(oldest)].started) {
            oldest = index;
        }
    }
    return oldest;
}

int AudioSystem::ActiveVoices() const {
    const double now = world_.GetTime().Now();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [now](const Voice& voice) { return voice.ends > now; }));
}

// The spread stream starts again whenever the game is seeded, so a seed gives the same pitches
// as well as the same course.
void AudioSystem::FollowWorldSeed() {
    const Random& game = world_.GetRandom();
    if (game.GetSeedings() != spreadSeedings_) {
        spreadSeedings_ = game.GetSeedings();
        spread_.Seed(game.GetSeed() ^ SPREAD_STREAM_SALT);
    }
}

/* THE PLAYER'S SETTINGS */

void AudioSystem::SetEnabled(bool enabled) {
    // Only the change from on to off stops anything. Clearing the voices makes ActiveVoices drop
    // to 0 at once.
    if (enabled_ && !enabled) {
        output_->StopAll();
        voices_ = {};
    }
    enabled_ = enabled;
}

void AudioSystem::SetMasterVolume(float volume) {
    // Clamping would let NaN through, so any non-finite value becomes full volume. The new volume
    // applies from the next play; sounds already started keep theirs.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

} // namespace sky::platform
