/*
 * Plays the audio model's voices through SDL_mixer, with one voice number serving as one mixer
 * channel. Opening starts the audio subsystem, then the mixer, and only then makes the object,
 * whose destructor undoes both. Clips must be added before they can be played, since playing looks
 * up the index that adding returned.
 */
#include "platform/backend/window/SdlMixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"

namespace sky::platform {

namespace {

// The device's rate and buffer: 44.1 kHz and 1024 frames (23 ms) keep latency low on phones
// without underruns on a busy machine.
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_BUFFER_FRAMES = 1024;

// Linear share of a side's full level. With pan 0.5, left gets 0.5, or 128, and right gets 1.5,
// clamped to 255; the centre leaves both at 255.
Uint8 PanLevel(float share) {
    return static_cast<Uint8>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, 2, DEVICE_BUFFER_FRAMES) != 0) {
        // No object exists yet to clean up, so the subsystem is stopped here.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(AudioSystem::MAX_VOICES);
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The opened device may differ from the one requested.
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    audio->description_ = std::string(driver != nullptr ? driver : "unknown") + ", " + std::to_string(rate) +
                          " Hz, " + std::to_string(channels) + " channels";
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    // Channels stop before the chunks they read are freed, and chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (std::vector<Mix_Chunk*>& variants : chunks_) {
        for (Mix_Chunk* chunk : variants) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudio::AddClip(std::string_view name, std::span<const PcmClip> variants) {
    (void)name;
    std::vector<Mix_Chunk*> loaded;
    for (const PcmClip& variant : variants) {
        // Through a WAV in memory, so that SDL_mixer converts rate and channels to the device's.
        const std::vector<std::uint8_t> bytes = EncodeWav(variant);
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (chunk == nullptr) {
            // A clip is taken whole or not at all; chunks_ stays unchanged on failure.
            for (Mix_Chunk* made : loaded) {
                Mix_FreeChunk(made);
            }
            return -1;
        }
        loaded.push_back(chunk);
    }
    chunks_.push_back(std::move(loaded));
    // Clips are never removed singly, so an index stays valid for the object's life.
    return static_cast<int>(chunks_.size()) - 1;
}

void SdlMixerAudio::Play(int voice, int clip, int variant, float volume, float pan) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= chunks_.size()) {
        return;
    }
    const std::vector<Mix_Chunk*>& variants = chunks_[static_cast<std::size_t>(clip)];
    if (variant < 0 || static_cast<std::size_t>(variant) >= variants.size()) {
        return;
    }
    // A volume of 0.5 becomes 64 of 128.
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Constant-power panning would be kinder to the middle; linear is what SDL_mixer offers.
    Mix_SetPanning(voice, PanLevel(1.0f - pan), PanLevel(1.0f + pan));
    Mix_PlayChannel(voice, variants[static_cast<std::size_t>(variant)], 0);
}

void SdlMixerAudio::StopAll() {
    Mix_HaltChannel(-1);
}

std::string SdlMixerAudio::Describe() const {
    return description_;
}

} // namespace sky::platform
