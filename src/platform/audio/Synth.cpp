/*
 * Builds sound clips by adding layers into one float buffer and converting the sum to 16-bit
 * samples. Tone and Noise take the same path: Span cuts the layer to the buffer, Sweep gives the
 * frequency at each moment and Envelope::At shapes the level. Layers add up without clamping;
 * ToClip scales the sum into range and leaves the buffer as it was.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky::platform::synth {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

float WaveAt(Wave wave, float phase) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(TWO_PI * phase);
    case Wave::Triangle:
        // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
        return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f;
    case Wave::Square:
        return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}

// The first and one-past-last sample of a layer, kept inside the mix.
std::pair<std::size_t, std::size_t> Span(std::size_t size, float start, float seconds) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * SAMPLE_RATE);
    const auto last = static_cast<std::size_t>(std::max(0.0f, start + seconds) * SAMPLE_RATE);
    return {std::min(first, size), std::min(last, size)};
}

// Exponential between two frequencies, `share` from 0 to 1.
float Sweep(float fromHz, float toHz, float share) {
    // Equal shares give equal pitch ratios: 200 to 800 Hz is at 400 Hz halfway. Both frequencies
    // must be above zero.
    return fromHz * std::pow(toHz / fromHz, share);
}

} // namespace

float Envelope::At(float seconds) const {
    if (seconds < 0.0f) {
        return 0.0f;
    }
    if (seconds < attack) {
        return seconds / attack;
    }
    // With the default envelope the level at 0.105 s is exp(-1), about 0.37. A decay of zero holds
    // full level instead of dividing by it.
    return decay > 0.0f ? std::exp(-(seconds - attack) / decay) : 1.0f;
}

Mix::Mix(float seconds) : samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * SAMPLE_RATE), 0.0f) {}

void Mix::Tone(float start, float seconds, float fromHz, float toHz, float gain, Envelope envelope,
               Wave wave) {
    const auto [first, last] = Span(samples_.size(), start, seconds);
    float phase = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / SAMPLE_RATE;
        // The phase is summed step by step because the frequency changes; wrapping it to 0 to 1
        // keeps float precision in long tones.
        phase += Sweep(fromHz, toHz, t / seconds) / SAMPLE_RATE;
        phase -= std::floor(phase);
        samples_[i] += gain * envelope.At(t) * WaveAt(wave, phase);
    }
}

void Mix::Noise(float start, float seconds, float fromHz, float toHz, float gain, Envelope envelope,
                Random& random) {
    const auto [first, last] = Span(samples_.size(), start, seconds);
    float filtered = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / SAMPLE_RATE;
        // One-pole low-pass: the share of each new sample grows with the corner frequency.
        const float corner = Sweep(fromHz, toHz, t / seconds);
        const float share = 1.0f - std::exp(-TWO_PI * corner / SAMPLE_RATE);
        // One random number is drawn per sample, so layers sharing a generator must keep their
        // order and lengths to sound the same.
        filtered += share * (random.Range(-1.0f, 1.0f) - filtered);
        samples_[i] += gain * envelope.At(t) * filtered;
    }
}

PcmClip Mix::ToClip(float peak) const {
    float loudest = 0.0f;
    for (const float sample : samples_) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // A silent mix gets scale 0, which avoids dividing by zero.
    const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
    PcmClip clip;
    clip.sampleRate = SAMPLE_RATE;
    clip.samples.reserve(samples_.size());
    // The last 10 ms fade to nothing, so that a layer still ringing at the end does not click.
    const std::size_t fade = std::min<std::size_t>(samples_.size(), SAMPLE_RATE / 100);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const std::size_t left = samples_.size() - i;
        const float tail = left < fade ? static_cast<float>(left) / static_cast<float>(fade) : 1.0f;
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(samples_[i] * scale * tail)));
    }
    return clip;
}

} // namespace sky::platform::synth
