// Synth: the few building blocks the game's own sound clips are made from: tones that sweep
// from one pitch to another, bursts of filtered noise, and attack/decay envelopes, mixed into a
// buffer of float samples and turned into a PcmClip. Deterministic: the same recipe gives the
// same bytes, since the noise comes from a seeded generator.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/PcmClip.h"
#include "platform/core/Random.h"

namespace sky::platform::synth {

// Samples per second of every generated clip.
inline constexpr int SAMPLE_RATE = 22050;

enum class Wave { Sine, Triangle, Square };

// Rises linearly over `attack` seconds, then decays exponentially with time constant `decay`
// seconds (the level falls to 37 % after each `decay`), and is cut at the layer's end.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    [[nodiscard]] float At(float seconds) const;
};

// A mix under construction: float samples, nominally -1 to 1.
class Mix {
public:
    explicit Mix(float seconds);

    // A tone from `fromHz` to `toHz` (exponential sweep) starting at `start` seconds.
    void Tone(float start, float seconds, float fromHz, float toHz, float gain, Envelope envelope,
              Wave wave = Wave::Sine);
    // Noise through a one-pole low-pass whose corner moves from `fromHz` to `toHz`.
    void Noise(float start, float seconds, float fromHz, float toHz, float gain, Envelope envelope,
               Random& random);

    // Scaled so the loudest sample reaches `peak` (0 to 1), as 16-bit samples, the last 10 ms
    // faded out.
    [[nodiscard]] PcmClip ToClip(float peak = 0.9f) const;
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }

private:
    std::vector<float> samples_;
};

} // namespace sky::platform::synth
