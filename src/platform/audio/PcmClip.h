// PcmClip: a decoded sound, one channel of signed 16-bit samples at a sample rate. The form every
// clip takes between its file and an audio output; pitch variants are PcmClips too.
#pragma once

#include <cstdint>
#include <vector>

namespace sky::platform {

struct PcmClip {
    // Samples per second. Usually 22050 for the game's own clips.
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    [[nodiscard]] double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

} // namespace sky::platform
