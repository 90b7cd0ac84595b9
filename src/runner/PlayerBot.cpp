// How the bot reads the thrower and plans a hold. Charging adds ChargePerSecond to the held
// weapon's power every frame the button is held, the press frame included and the release frame
// not, so a hold of n frames launches at the power it started with plus n·ChargePerSecond/60.
#include "runner/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "flow/DoActionOnEnterMM.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputEventBuffer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "runner/ThrowAim.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::runner {

using namespace platform;
using throwing::ThrowController;
using throwing::WeaponScript;

namespace {

constexpr int PrimaryButton = 0;

// Power a frame of holding adds.
constexpr double PowerPerFrame = ThrowController::ChargePerSecond * Time::FrameSeconds;

// Keeps the bot's draws apart from the world's, which the same seed starts.
constexpr std::uint64_t BotSeedSalt = 0xB07B07B07B07B07Bull;

// The zone in this subtree that sends throwers on (a section may hold zones that raise other
// events, such as a miss), depth first among the active entities. Walked by hand: a list of
// every zone would be an allocation in the bot's per-frame path.
const flow::DoActionOnEnterMM* FindGoalZone(const Entity& entity) {
    if (!entity.IsActiveInHierarchy()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        const auto* zone = dynamic_cast<const flow::DoActionOnEnterMM*>(&entity.GetComponentAt(i));
        if (zone != nullptr && zone->IsEnabled() && zone->TriggerEventName == flow::GameEvents::SECTIONDONE) {
            return zone;
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        if (const flow::DoActionOnEnterMM* zone = FindGoalZone(entity.GetChild(i))) {
            return zone;
        }
    }
    return nullptr;
}

// The trigger volume on the zone's own entity.
const Collider* TriggerOf(const Entity& zone) {
    for (std::size_t i = 0; i < zone.GetComponentCount(); ++i) {
        const auto* collider = dynamic_cast<const Collider*>(&zone.GetComponentAt(i));
        if (collider != nullptr && collider->IsTrigger() && collider->IsInPhysics()) {
            return collider;
        }
    }
    return nullptr;
}

} // namespace

PlayerBot::PlayerBot(World& world, std::uint64_t seed, PlayerBotSettings settings)
    : world_(world), random_(seed ^ BotSeedSalt), settings_(settings) {}

void PlayerBot::Poll(std::int64_t frame, InputEventBuffer& out) {
    if (phase_ == Phase::Holding) {
        if (frame >= untilFrame_) {
            out.Push(InputEvent::ButtonUp(PrimaryButton));
            ++holds_;
            phase_ = Phase::Pausing;
            untilFrame_ = frame + PauseFrames();
        }
        return;
    }
    if (phase_ == Phase::Pausing) {
        if (frame < untilFrame_) {
            return;
        }
        phase_ = Phase::Watching;
    }
    const ThrowController* thrower = Player();
    if (thrower == nullptr) {
        return;
    }
    // NOTE: a restart takes two presses to unlock: the first is only counted, so it is a tap;
    // the second unlocks and winds up at once, so it is the press of a real throw.
    const bool restartLocked = thrower->WeaponCycle().notReady && thrower->WeaponCycle().isRestart;
    if (restartLocked && thrower->WeaponCycle().unlock == 0) {
        out.Push(InputEvent::ButtonDown(PrimaryButton));
        out.Push(InputEvent::ButtonUp(PrimaryButton));
        return;
    }
    const bool locked = thrower->WeaponCycle().notReady && !restartLocked;
    if (locked || thrower->Travel().runNow || thrower->WeaponCycle().pulling ||
        !thrower->WeaponCycle().hasWeapon) {
        return;
    }
    lastHoldFrames_ = PlanHold(*thrower);
    out.Push(InputEvent::ButtonDown(PrimaryButton));
    phase_ = Phase::Holding;
    untilFrame_ = frame + lastHoldFrames_;
}

ThrowController* PlayerBot::Player() {
    if (ThrowController* known = player_.Get()) {
        return known;
    }
    Entity* entity = world_.Find(flow::GameEvents::PlayerName);
    ThrowController* found = entity != nullptr ? entity->GetComponent<ThrowController>() : nullptr;
    player_ = found != nullptr && found->IsPlayer() ? found : nullptr;
    return player_.Get();
}

int PlayerBot::PlanHold(const ThrowController& thrower) {
    const WeaponScript* weapon = thrower.WeaponCycle().weaponScript.Get();
    if (weapon == nullptr) {
        lastHoldAimed_ = false;
        return 1;
    }
    const float minPower = weapon->minVelocity;
    const float maxPower = std::max(weapon->maxVelocity, minPower);
    const Transform* start = thrower.dotStartPoit.Get();
    const Transform* target = thrower.targetPoint.Get();
    const RigidBody* body = thrower.WeaponCycle().weaponRb.Get();
    const std::optional<glm::vec3> zone = GoalZoneCentre(thrower);
    float power = 0.0f;
    lastHoldAimed_ = start != nullptr && target != nullptr && body != nullptr && zone.has_value();
    if (lastHoldAimed_) {
        LaunchModel launch;
        launch.origin = start->GetPosition();
        launch.direction = target->GetPosition() - start->GetPosition();
        launch.firingAngle = weapon->firingAngle;
        launch.mass = body->GetMass();
        launch.stepSeconds = world_.GetTime().FixedDeltaTime();
        launch.gravity = Physics(world_).GetGravity().y;
        power = PowerThrough(launch, *zone, minPower, maxPower).power;
    } else {
        power = random_.Range(minPower, maxPower);
    }
    const int error = random_.Range(-settings_.holdErrorFrames, settings_.holdErrorFrames + 1);
    // Past the cap the power only flickers about it, so one frame more than the cap needs is
    // the longest hold worth making.
    const int framesToCap = static_cast<int>(std::ceil((maxPower - minPower) / PowerPerFrame));
    const int planned = static_cast<int>(std::lround((power - minPower) / PowerPerFrame)) + error;
    return std::clamp(planned, 1, framesToCap + 1);
}

std::int64_t PlayerBot::PauseFrames() {
    const float seconds = random_.Range(settings_.pauseMinSeconds, settings_.pauseMaxSeconds);
    return std::max<std::int64_t>(1, std::lround(seconds * Time::FramesPerSecond));
}

std::optional<glm::vec3> PlayerBot::GoalZoneCentre(const ThrowController& thrower) {
    const flow::LevelSectionSpawner* spawner = flow::LevelSectionSpawner::Instance();
    if (spawner == nullptr || thrower.Travel().startSection < 0 ||
        thrower.Travel().startSection >= static_cast<int>(spawner->listSections.size())) {
        return std::nullopt;
    }
    const Entity* section =
        spawner->listSections[static_cast<std::size_t>(thrower.Travel().startSection)].Get();
    const flow::DoActionOnEnterMM* zone = section != nullptr ? FindGoalZone(*section) : nullptr;
    const Collider* volume = zone != nullptr ? TriggerOf(zone->GetEntity()) : nullptr;
    if (volume == nullptr) {
        return std::nullopt;
    }
    return volume->GetBounds().center;
}

} // namespace sky::runner
