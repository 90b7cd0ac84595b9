// RecordingAudio: an audio output for tests. It takes clips like a real device (so the model
// reads and checks the files) and keeps every play, so a test can say what was heard, at which
// pitch, how loud and from which side, with no sound device.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace sky::platform {

struct RecordedSound {
    int voice = 0;
    // The clip's name as the content gave it.
    std::string clip;
    int variant = 0;
    float volume = 0.0f;
    float pan = 0.0f;
};

class RecordingAudio final : public AudioOutput {
public:
    [[nodiscard]] bool WantsClips() const override { return true; }
    [[nodiscard]] int AddClip(std::string_view name, std::span<const PcmClip> variants) override;
    void Play(int voice, int clip, int variant, float volume, float pan) override;
    void StopAll() override { ++stops_; }

    [[nodiscard]] const std::vector<RecordedSound>& Plays() const { return plays_; }
    // Names of the clips taken, in the order they came.
    [[nodiscard]] const std::vector<std::string>& Clips() const { return clips_; }
    // Samples of one variant of a taken clip.
    [[nodiscard]] std::size_t VariantLength(int clip, int variant) const;
    [[nodiscard]] int Stops() const { return stops_; }
    void Clear() { plays_.clear(); }

private:
    std::vector<std::string> clips_;
    std::vector<std::vector<std::size_t>> lengths_;
    std::vector<RecordedSound> plays_;
    int stops_ = 0;
};

} // namespace sky::platform
