// PlayerBot: the player in a headless run, as an input backend. It watches the player's thrower
// (the root entity "Player") and works the primary button the way a player would: a tap to
// release the restart lock, then press, hold for a planned time, release, and a short pause
// before the next throw. The hold is aimed at the goal zone of the thrower's section (ThrowAim),
// or at the nearest standing enemy in its lane where the section has no gate (a timed round),
// with a few frames of seeded error so that it misses now and then. Asked to, it first throws at
// what the section offers to score on and only then goes for the gate. Depends on the thrower, the
// section spawner, the goal zones and the physics world; draws only from its own generator.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBackend.h"
#include "runner/ThrowAim.h"

namespace sky::platform {
class Entity;
class World;
} // namespace sky::platform

namespace sky::throwing {
class ThrowController;
}

namespace sky::runner {

struct PlayerBotSettings {
    // Error added to every planned hold, drawn evenly from minus to plus this, in frames (a frame
    // of holding is one unit of power). Usually 8, with which about one throw in twelve misses
    // the game's gates; at 6 and below the gates' opening forgives every one.
    int holdErrorFrames = 8;
    // Pause after each release before the bot looks for its next throw, drawn evenly between
    // these, in seconds of game time. Usually 0.25 to 0.75.
    float pauseMinSeconds = 0.25f;
    float pauseMaxSeconds = 0.75f;
    // Before the gate, throw at what the section offers to score on in the bot's lane (standing
    // enemies, explosives not yet gone off), nearest first, as a player out for points does: up
    // to TargetThrowsPerSection throws a section, then the gate. Usually off (gates only).
    bool aimAtTargets = false;
};

// Throws at a section's targets before the bot goes for its gate (aimAtTargets): a target that a
// shield or a slider keeps covered would otherwise take every throw.
inline constexpr int TargetThrowsPerSection = 4;

class PlayerBot final : public platform::InputBackend {
public:
    PlayerBot(platform::World& world, std::uint64_t seed, PlayerBotSettings settings = {});

    // Presses, releases or does nothing, from what the thrower showed at the end of the last
    // frame. Allocates nothing.
    void Poll(std::int64_t frame, platform::InputEventBuffer& out) override;

    /* WHAT IT DID — for the run's tests */
    // Holds made so far, each a press and its release (a release while locked throws nothing).
    [[nodiscard]] int Holds() const { return holds_; }
    // Frames of the latest hold, planned at its press (0 before the first).
    [[nodiscard]] int LastHoldFrames() const { return lastHoldFrames_; }
    // Whether the latest hold was aimed at a goal zone rather than drawn at random.
    [[nodiscard]] bool LastHoldAimed() const { return lastHoldAimed_; }
    // Holds aimed at something to score on before the gate (aimAtTargets), so far.
    [[nodiscard]] int TargetHolds() const { return targetHolds_; }

    // The centre of the goal zone of the section `thrower` stands on: the trigger volume of the
    // section's zone that sends throwers on, the one across the thrower's own lane where a gate
    // has one per lane. Empty when the level has no such zone there.
    [[nodiscard]] static std::optional<glm::vec3> GoalZoneCentre(const throwing::ThrowController& thrower);
    // Where a section without a goal zone (a timed round) has something to hit: the centre of the
    // nearest standing enemy's hit box in the thrower's lane. Empty when none is left.
    [[nodiscard]] static std::optional<glm::vec3> TargetCentre(const throwing::ThrowController& thrower);
    // What the section `thrower` stands on offers to score on in its lane, for aimAtTargets: the
    // nearest standing enemy's hit box or armed explosive ahead that a throw of `launch` within
    // the power limits reaches. Empty when none is left.
    [[nodiscard]] static std::optional<glm::vec3>
    ScoringTargetCentre(const throwing::ThrowController& thrower, const LaunchModel& launch, float minPower,
                        float maxPower);

    // Whether the goal zone in the thrower's lane has counted it: the section is passed and the
    // thrower moves on within the second.
    [[nodiscard]] static bool SectionPassed(const throwing::ThrowController& thrower);

private:
    // The section `thrower` stands on, or null past the last one.
    [[nodiscard]] static const platform::Entity* SectionOf(const throwing::ThrowController& thrower);

    enum class Phase { Watching, Holding, Pausing };

    // The player's thrower, looked up again only when the one seen before is gone.
    [[nodiscard]] throwing::ThrowController* Player();
    // Frames to hold for the throw about to start, error included; at least one.
    [[nodiscard]] int PlanHold(const throwing::ThrowController& thrower);
    [[nodiscard]] std::int64_t PauseFrames();

    platform::World& world_;
    platform::Random random_;
    PlayerBotSettings settings_;
    platform::Ref<throwing::ThrowController> player_;
    Phase phase_ = Phase::Watching;
    // Holding: the frame that releases. Pausing: the first frame to look again.
    std::int64_t untilFrame_ = 0;
    // Where the thrower's launch point stood at the last look for a throw.
    glm::vec3 lastLaunch_{0.0f};
    int holds_ = 0;
    int targetHolds_ = 0;
    // aimAtTargets: the section the latest target throws were made from, and how many.
    int targetSection_ = -1;
    int targetThrowsHere_ = 0;
    int lastHoldFrames_ = 0;
    bool lastHoldAimed_ = false;
};

} // namespace sky::runner
