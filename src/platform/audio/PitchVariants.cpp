/*
 * Makes the pitch variants of a clip by resampling and picks the variant for a wanted pitch. Both
 * sides share the PITCH_STEPS index, so the variants must stay in that order.
 */
#include "platform/audio/PitchVariants.h"

#include <cmath>
#include <cstddef>

namespace sky::platform {

PcmClip Resample(const PcmClip& clip, float pitch) {
    PcmClip out;
    out.sampleRate = clip.sampleRate;
    // The negated test also catches a NaN pitch; the result is then a clip without samples.
    if (clip.samples.empty() || !(pitch > 0.0f)) {
        return out;
    }
    const std::size_t count = clip.samples.size();
    // Rounded down so that the last read position stays inside the clip: 1000 samples give 1136 at
    // pitch 0.88 and 892 at 1.12.
    const auto length = static_cast<std::size_t>(std::floor(static_cast<double>(count) / pitch));
    out.samples.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto left = static_cast<std::size_t>(at);
        // The last sample has no right neighbour and is blended with itself.
        const std::size_t right = left + 1 < count ? left + 1 : left;
        const double share = at - static_cast<double>(left);
        const double value = clip.samples[left] * (1.0 - share) + clip.samples[right] * share;
        out.samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return out;
}

std::vector<PcmClip> MakePitchVariants(const PcmClip& clip) {
    std::vector<PcmClip> variants;
    variants.reserve(PITCH_STEPS.size());
    for (std::size_t step = 0; step < PITCH_STEPS.size(); ++step) {
        variants.push_back(static_cast<int>(step) == PITCH_UNCHANGED ? clip
                                                                     : Resample(clip, PITCH_STEPS[step]));
    }
    return variants;
}

int NearestPitchStep(float pitch) {
    int best = PITCH_UNCHANGED;
    float bestDistance = std::abs(pitch - PITCH_STEPS[PITCH_UNCHANGED]);
    for (std::size_t step = 0; step < PITCH_STEPS.size(); ++step) {
        const float distance = std::abs(pitch - PITCH_STEPS[step]);
        // Starting from the unchanged step and asking for a clear improvement settles ties despite
        // float rounding: 0.98 stays at 1.0, and 0.94 gives 0.92. Pitches beyond the range get the
        // end step.
        if (distance < bestDistance - 1e-6f) {
            best = static_cast<int>(step);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace sky::platform
