// Pitch variants: the few resampled copies of a clip made when it is loaded, so that a play can
// sound a little higher or lower by choosing one instead of resampling in the mixer (SDL_mixer
// plays chunks at their own rate). A variant of pitch p is 1/p as long.
#pragma once

#include <array>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace sky::platform {

// The pitches every clip is loaded at, lowest first; index PITCH_UNCHANGED is the clip as it is.
// Steps of 4 % reach ±12 %, more than any effect's spread asks for.
inline constexpr std::array<float, 7> PITCH_STEPS = {0.88f, 0.92f, 0.96f, 1.0f, 1.04f, 1.08f, 1.12f};
inline constexpr int PITCH_UNCHANGED = 3;

// The clip played `pitch` times as fast (linear interpolation between neighbouring samples).
[[nodiscard]] PcmClip Resample(const PcmClip& clip, float pitch);
// One copy per PITCH_STEPS entry, in that order.
[[nodiscard]] std::vector<PcmClip> MakePitchVariants(const PcmClip& clip);
// The index of the step nearest to `pitch`; on a tie the unchanged pitch, else the lower step.
[[nodiscard]] int NearestPitchStep(float pitch);

} // namespace sky::platform
