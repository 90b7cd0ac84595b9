// SdlMixerAudio: the window's audio output, SDL2_mixer on SDL's audio device. One mixer channel
// per voice of the audio model; each clip's pitch variants become mixer chunks once, converted to
// the device's format as they are taken. Opening fails cleanly when there is no device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace sky::platform {

class SdlMixerAudio final : public AudioOutput {
public:
    // The device, or null with the reason in `error` (no sound card, no driver).
    [[nodiscard]] static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    [[nodiscard]] bool WantsClips() const override { return true; }
    [[nodiscard]] int AddClip(std::string_view name, std::span<const PcmClip> variants) override;
    void Play(int voice, int clip, int variant, float volume, float pan) override;
    void StopAll() override;

    // "dummy, 44100 Hz, 2 channels": for the window's start-up line.
    [[nodiscard]] std::string Describe() const;

private:
    SdlMixerAudio() = default;

    std::vector<std::vector<Mix_Chunk*>> chunks_;
    std::string description_;
};

} // namespace sky::platform
