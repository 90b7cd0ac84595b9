// StepProfile: where a world's frames go, phase by phase, in wall-clock time. Handed to a world
// (World::SetProfile) it is filled by every Step until taken back; a world without one spends
// nothing on measuring beyond a null test per phase. The physics system splits its share into
// Bullet's own step, the engine's work around it and the contact callbacks it delivers.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sky::platform {

enum class StepPhase : std::uint8_t {
    Starts,
    FixedUpdate,
    PhysicsBullet,
    PhysicsLayer,
    ContactCallbacks,
    // The fixed-step systems' time that none of the physics phases above claims.
    OtherFixedSystems,
    FixedRoutines,
    Update,
    Routines,
    Animate,
    LateUpdate,
    Render,
    EndOfFrameRoutines,
    Destroys,
    EndFrame,
    Count
};

class StepProfile {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t PhaseCount = static_cast<std::size_t>(StepPhase::Count);

    void Add(StepPhase phase, Clock::duration spent) { spent_[static_cast<std::size_t>(phase)] += spent; }
    void Take(StepPhase phase, Clock::duration spent) { spent_[static_cast<std::size_t>(phase)] -= spent; }
    void CountFrame() { ++frames_; }

    [[nodiscard]] std::int64_t Frames() const { return frames_; }
    [[nodiscard]] Clock::duration Spent(StepPhase phase) const {
        return spent_[static_cast<std::size_t>(phase)];
    }
    // Mean microseconds per frame of one phase (0 before the first frame).
    [[nodiscard]] double MicrosecondsPerFrame(StepPhase phase) const {
        if (frames_ == 0) {
            return 0.0;
        }
        return std::chrono::duration<double, std::micro>(Spent(phase)).count() / static_cast<double>(frames_);
    }

    [[nodiscard]] static std::string_view NameOf(StepPhase phase) {
        constexpr std::array<std::string_view, PhaseCount> names = {"starts",
                                                                    "fixed updates",
                                                                    "physics: Bullet step",
                                                                    "physics: engine layer",
                                                                    "contact callbacks",
                                                                    "other fixed-step systems",
                                                                    "fixed-step routines",
                                                                    "updates",
                                                                    "routines",
                                                                    "animation",
                                                                    "late updates",
                                                                    "rendering",
                                                                    "end-of-frame routines",
                                                                    "destroys",
                                                                    "end of frame"};
        return names[static_cast<std::size_t>(phase)];
    }

private:
    std::array<Clock::duration, PhaseCount> spent_{};
    std::int64_t frames_ = 0;
};

// Adds the time from construction to destruction to one phase, when there is a profile.
class ProfiledPhase {
public:
    ProfiledPhase(StepProfile* profile, StepPhase phase) : profile_(profile), phase_(phase) {
        if (profile_ != nullptr) {
            start_ = StepProfile::Clock::now();
        }
    }
    ~ProfiledPhase() {
        if (profile_ != nullptr) {
            profile_->Add(phase_, StepProfile::Clock::now() - start_);
        }
    }
    ProfiledPhase(const ProfiledPhase&) = delete;
    ProfiledPhase& operator=(const ProfiledPhase&) = delete;

private:
    StepProfile* profile_;
    StepPhase phase_;
    StepProfile::Clock::time_point start_{};
};

} // namespace sky::platform
