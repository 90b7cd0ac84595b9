#include "platform/camera/CameraShake.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace sky::platform {

namespace {

// How much each axis's swing rate may differ from the asked frequency (0.15: +-15 %).
constexpr float RATE_SPREAD = 0.15f;

} // namespace

ShakeId CameraShake::Start(float amplitude, float duration, float frequency, std::int64_t startFrame,
                           Random& random) {
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) {
        return {};
    }
    // The free slot, else the impulse with the least time left: it is the least visible.
    Impulse* slot = &impulses_[0];
    float leastLeft = 0.0f;
    bool first = true;
    for (Impulse& impulse : impulses_) {
        if (impulse.serial == 0 || IsOver(impulse, startFrame)) {
            slot = &impulse;
            break;
        }
        const float left = impulse.duration - Elapsed(impulse, startFrame);
        if (first || left < leastLeft) {
            slot = &impulse;
            leastLeft = left;
            first = false;
        }
    }

    // A frequency that is not a positive number gives a single push that fades, never NaN.
    const float radiansPerSecond = glm::two_pi<float>() * (frequency > 0.0f ? frequency : 0.0f);
    slot->serial = nextSerial_++;
    slot->startFrame = startFrame;
    slot->amplitude = amplitude;
    slot->duration = duration;
    slot->angularRate = {radiansPerSecond * random.Range(1.0f - RATE_SPREAD, 1.0f + RATE_SPREAD),
                         radiansPerSecond * random.Range(1.0f - RATE_SPREAD, 1.0f + RATE_SPREAD)};
    slot->phase = {random.Range(0.0f, glm::two_pi<float>()), random.Range(0.0f, glm::two_pi<float>())};
    return {slot->serial};
}

void CameraShake::Stop(ShakeId id) {
    if (id.IsNull()) {
        return;
    }
    for (Impulse& impulse : impulses_) {
        if (impulse.serial == id.serial) {
            impulse = Impulse{};
        }
    }
}

void CameraShake::StopAll() {
    impulses_.fill(Impulse{});
}

bool CameraShake::IsShaking(ShakeId id, std::int64_t frame) const {
    const Impulse* impulse = Find(id);
    return impulse != nullptr && !IsOver(*impulse, frame);
}

bool CameraShake::IsShaking(std::int64_t frame) const {
    for (const Impulse& impulse : impulses_) {
        if (impulse.serial != 0 && !IsOver(impulse, frame)) {
            return true;
        }
    }
    return false;
}

glm::vec2 CameraShake::Offset(std::int64_t frame) const {
    glm::vec2 offset{0.0f};
    for (const Impulse& impulse : impulses_) {
        if (impulse.serial == 0 || IsOver(impulse, frame)) {
            continue;
        }
        const float t = Elapsed(impulse, frame);
        // Linear fade: strongest at the hit, gone at the end.
        const float envelope = impulse.amplitude * (1.0f - t / impulse.duration);
        offset.x += envelope * std::sin(impulse.angularRate.x * t + impulse.phase.x);
        offset.y += envelope * std::sin(impulse.angularRate.y * t + impulse.phase.y);
    }
    return offset;
}

float CameraShake::Elapsed(const Impulse& impulse, std::int64_t frame) {
    // From frame counts, so the same frames give the same offsets bit for bit.
    return static_cast<float>(static_cast<double>(frame - impulse.startFrame) * Time::FrameSeconds);
}

bool CameraShake::IsOver(const Impulse& impulse, std::int64_t frame) {
    // The tolerance keeps a 0.5 s impulse at exactly 30 frames despite float durations.
    return Elapsed(impulse, frame) >= impulse.duration - 1e-6f;
}

const CameraShake::Impulse* CameraShake::Find(ShakeId id) const {
    if (id.IsNull()) {
        return nullptr;
    }
    for (const Impulse& impulse : impulses_) {
        if (impulse.serial == id.serial) {
            return &impulse;
        }
    }
    return nullptr;
}

} // namespace sky::platform
