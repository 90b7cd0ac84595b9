// ParticleSystem: a burst of particles (coins from a chest, a smoke puff) that plays for a
// duration of game time. The model keeps what a backend needs to show it (when it started, how
// many particles, the colour) and reports whether it is playing; it simulates no particle.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace sky::platform {

class ParticleSystem : public Component {
public:
    // Seconds of game time one play lasts. Usually 5.
    float duration = 5.0f;
    // Plays again and again until stopped.
    bool looping = false;
    // Starts playing each time it becomes enabled and active (a smoke puff that is cloned).
    bool playOnAwake = true;
    // Particles emitted at once when a play starts. Usually 30.
    int burstCount = 30;
    // Colour every particle starts with.
    Color startColor;
    // Optional shared look; null draws the backend's plain particle.
    std::shared_ptr<Material> material;

    // Starts a play from now; playing again restarts it.
    void Play();
    // Ends the play at once.
    void Stop();
    // From Play until `duration` seconds of game time have passed (for ever when looping), while
    // enabled and active. A duration of 0 or less never plays.
    [[nodiscard]] bool IsPlaying() const;
    // Seconds of game time since the play started; 0 when not playing.
    [[nodiscard]] float GetTime() const;
    // Plays started since creation (what a backend counts bursts by).
    [[nodiscard]] int GetPlayCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<ParticleSystem>& t);

private:
    [[nodiscard]] double ElapsedSeconds() const;

    bool playing_ = false;
    // The frame the play started in.
    std::int64_t startFrame_ = 0;
    int playCount_ = 0;
};

} // namespace sky::platform
