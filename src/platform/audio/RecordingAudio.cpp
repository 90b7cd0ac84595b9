/*
 * Keeps clip names, variant lengths and plays in memory instead of making sound. A handle is the
 * index into both the name list and the length list, so the two must grow together.
 */
#include "platform/audio/RecordingAudio.h"

namespace sky::platform {

int RecordingAudio::AddClip(std::string_view name, std::span<const PcmClip> variants) {
    clips_.emplace_back(name);
    std::vector<std::size_t>& lengths = lengths_.emplace_back();
    for (const PcmClip& variant : variants) {
        lengths.push_back(variant.samples.size());
    }
    return static_cast<int>(clips_.size()) - 1;
}

void RecordingAudio::Play(int voice, int clip, int variant, float volume, float pan) {
    // A handle that was never issued is still recorded, with an empty name, rather than dropped.
    const std::string name = clip >= 0 && static_cast<std::size_t>(clip) < clips_.size()
                                 ? clips_[static_cast<std::size_t>(clip)]
                                 : "";
    plays_.push_back({voice, name, variant, volume, pan});
}

// Length in samples; 0 for an unknown clip or variant, which looks the same as a variant without
// samples.
std::size_t RecordingAudio::VariantLength(int clip, int variant) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= lengths_.size()) {
        return 0;
    }
    const std::vector<std::size_t>& lengths = lengths_[static_cast<std::size_t>(clip)];
    return variant >= 0 && static_cast<std::size_t>(variant) < lengths.size()
               ? lengths[static_cast<std::size_t>(variant)]
               : 0;
}

} // namespace sky::platform
