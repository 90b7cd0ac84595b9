/*
 * Tracks a play by the frame it began in, not by a timer that is advanced. Play records the frame,
 * and IsPlaying and GetTime work out the rest from the world's frame count when asked. Enabling
 * joins the world's particle list and may start a play; disabling ends it and leaves the list.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

void ParticleSystem::Play() {
    // Refused while inactive, so such a call neither restarts the play nor raises the play count.
    if (!IsActiveAndEnabled()) {
        return;
    }
    playing_ = true;
    startFrame_ = GetWorld().GetTime().FrameCount();
    ++playCount_;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

double ParticleSystem::ElapsedSeconds() const {
    return static_cast<double>(GetWorld().GetTime().FrameCount() - startFrame_) * Time::FrameSeconds;
}

bool ParticleSystem::IsPlaying() const {
    // playing_ stays true after a play runs out; the end is found here by comparing times, so
    // callers must ask IsPlaying.
    if (!playing_ || !IsActiveAndEnabled() || duration <= 0.0f) {
        return false;
    }
    // Frame counts give exact elapsed times; the tolerance only absorbs the float duration.
    return looping || ElapsedSeconds() < static_cast<double>(duration) - 1e-6;
}

float ParticleSystem::GetTime() const {
    if (!IsPlaying()) {
        return 0.0f;
    }
    const double elapsed = ElapsedSeconds();
    // Looping time wraps: 12 seconds into a duration of 5 reads 2. IsPlaying has already ruled out
    // a zero divisor.
    return looping ? static_cast<float>(std::fmod(elapsed, static_cast<double>(duration)))
                   : static_cast<float>(elapsed);
}

void ParticleSystem::OnEnable() {
    RenderSystem::Of(GetWorld()).Particles().Add(*this);
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
    if (RenderSystem* system = RenderSystem::Find(GetWorld())) {
        system->Particles().Remove(*this);
    }
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("burstCount", &ParticleSystem::burstCount, {0, 1000});
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("material", &ParticleSystem::material);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
}

} // namespace sky::platform
