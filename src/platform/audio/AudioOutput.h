// AudioOutput: where the audio model's voices end up. The window's is SDL2_mixer
// (backend/window/SdlMixerAudio); headless runs and tests use SilentAudio, which reads no file and
// plays nothing, or RecordingAudio, which keeps every play for a test to read.
#pragma once

#include <span>
#include <string_view>

#include "platform/audio/PcmClip.h"

namespace sky::platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Whether clips are worth loading at all. A silent output says no, so a headless run never
    // touches the clip files.
    [[nodiscard]] virtual bool WantsClips() const = 0;
    // Takes a loaded clip's pitch variants (in PITCH_STEPS order) and returns its handle, or -1
    // when the output cannot take it (the clip then stays silent).
    [[nodiscard]] virtual int AddClip(std::string_view name, std::span<const PcmClip> variants) = 0;
    // Starts variant `variant` of clip `clip` on voice `voice` (0 to the model's voice limit - 1),
    // cutting off whatever that voice played. `volume` 0 to 1; `pan` -1 (left) to 1 (right).
    virtual void Play(int voice, int clip, int variant, float volume, float pan) = 0;
    // Silences every voice at once (the sound switched off).
    virtual void StopAll() = 0;
};

class SilentAudio final : public AudioOutput {
public:
    [[nodiscard]] bool WantsClips() const override { return false; }
    [[nodiscard]] int AddClip(std::string_view, std::span<const PcmClip>) override { return -1; }
    void Play(int, int, int, float, float) override {}
    void StopAll() override {}
};

} // namespace sky::platform
