// CameraShake: the jolts the rig lays over the main camera's pose (a hit, an explosion). Each
// impulse swings the view along the camera's own right and up axes and dies away over its
// duration. Its phases are drawn from the world's seeded Random when it starts, so the same seed
// shakes the same way. Fixed room, nothing allocated. Depends on Random and game time in frames.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace sky::platform {

class Random;

// Names one impulse so that it can be asked about or stopped; the null id names none.
struct ShakeId {
    std::uint32_t serial = 0;

    [[nodiscard]] bool IsNull() const { return serial == 0; }
    friend bool operator==(ShakeId, ShakeId) = default;
};

class CameraShake {
public:
    // Impulses that can run at once; a new one beyond that replaces the one nearest its end.
    static constexpr std::size_t MAX_IMPULSES = 8;

    // Starts an impulse in `startFrame`: `amplitude` world units at first, shrinking linearly to
    // nothing after `duration` seconds, `frequency` swings per second. One with no amplitude or
    // no duration (a play at intensity 0) shakes nothing and gives the null id.
    ShakeId Start(float amplitude, float duration, float frequency, std::int64_t startFrame, Random& random);
    void Stop(ShakeId id);
    void StopAll();

    // Still under way in `frame` (started and not yet over).
    [[nodiscard]] bool IsShaking(ShakeId id, std::int64_t frame) const;
    [[nodiscard]] bool IsShaking(std::int64_t frame) const;

    // The sum of every impulse in `frame`, in world units along the camera's right (x) and up
    // (y). Exactly zero once every impulse is over.
    [[nodiscard]] glm::vec2 Offset(std::int64_t frame) const;

private:
    struct Impulse {
        std::uint32_t serial = 0; // 0: the slot is free
        std::int64_t startFrame = 0;
        float amplitude = 0.0f;
        float duration = 0.0f;
        // Radians per second along right and up: the frequency, a little different per axis so
        // the camera does not swing along one diagonal.
        glm::vec2 angularRate{0.0f};
        glm::vec2 phase{0.0f};
    };

    [[nodiscard]] static float Elapsed(const Impulse& impulse, std::int64_t frame);
    [[nodiscard]] static bool IsOver(const Impulse& impulse, std::int64_t frame);
    [[nodiscard]] const Impulse* Find(ShakeId id) const;

    std::array<Impulse, MAX_IMPULSES> impulses_{};
    std::uint32_t nextSerial_ = 1;
};

} // namespace sky::platform
