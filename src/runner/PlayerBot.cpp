// How the bot reads the thrower and plans a hold. Charging adds ChargePerSecond to the held
// weapon's power every frame the button is held, the press frame included and the release frame
// not, so a hold of n frames launches at the power it started with plus n·ChargePerSecond/60.
#include "runner/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "flow/DoActionOnEnterMM.h"
#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "flow/LevelSectionSpawner.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputEventBuffer.h"
#include "platform/physics/Collider.h"
#include "runner/ThrowAim.h"
#include "targets/ExlpodeMe.h"
#include "targets/RagdollScript.h"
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

// How far beside a target's hit box a straight throw still hits it, units: the weapon's own
// trigger reaches about this far. Usually 0.5.
constexpr float LaneSlack = 0.5f;
// Targets closer than this ahead of the launch, units, are passed over: the flight has not
// come down to them yet.
constexpr float MinTargetDistance = 1.5f;

// The zones in this subtree that send throwers on (a section may hold zones that raise other
// events, such as a miss), depth first among the active entities: the first whose trigger spans
// the lane at `laneX`, else the first of all. A gate may open differently lane by lane. Walked by
// hand: a list of every zone would be an allocation in the bot's per-frame path.
struct ZoneSearch {
    float laneX = 0.0f;
    const Collider* inLane = nullptr;
    const Collider* first = nullptr;
    const flow::DoActionOnEnterMM* inLaneZone = nullptr;
    const flow::DoActionOnEnterMM* firstZone = nullptr;
};

const Collider* ColliderOf(const Entity& entity, bool triggerOnly);

void FindGoalZones(const Entity& entity, ZoneSearch& search) {
    if (!entity.IsActiveInHierarchy() || search.inLane != nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        const auto* zone = dynamic_cast<const flow::DoActionOnEnterMM*>(&entity.GetComponentAt(i));
        if (zone == nullptr || !zone->IsEnabled() ||
            zone->TriggerEventName != flow::GameEvents::SECTIONDONE) {
            continue;
        }
        const Collider* volume = ColliderOf(entity, true);
        if (volume == nullptr) {
            continue;
        }
        if (search.first == nullptr) {
            search.first = volume;
            search.firstZone = zone;
        }
        const Bounds bounds = volume->GetBounds();
        if (std::abs(search.laneX - bounds.center.x) <= bounds.extents.x) {
            search.inLane = volume;
            search.inLaneZone = zone;
            return;
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        FindGoalZones(entity.GetChild(i), search);
    }
}

// Something to score on in the lane at `laneX`, ahead of `fromZ`: the nearest enemy still
// standing, through its hit box (the trigger tagged "Enemy"; one that has lost its last life
// scores no more), and with `explosives` the nearest explosive not yet gone off (tagged "Bomb":
// a barrel, a parachute bomb), through its own body. With a `launch`, only what a throw within
// the power limits reaches.
struct ScoringSearch {
    float laneX = 0.0f;
    float fromZ = 0.0f;
    bool explosives = false;
    const LaunchModel* launch = nullptr;
    float minPower = 0.0f;
    float maxPower = 0.0f;
    const Collider* nearest = nullptr;
};

const Collider* ScoringVolume(const Entity& entity, bool explosives) {
    if (entity.GetTag() == flow::GameTags::Enemy) {
        const auto* enemy = entity.GetComponentInParent<targets::RagdollScript>();
        return enemy == nullptr || !enemy->GotAimed ? ColliderOf(entity, true) : nullptr;
    }
    if (explosives && entity.GetTag() == flow::GameTags::Bomb) {
        const auto* explosive = entity.GetComponent<targets::ExlpodeMe>();
        return explosive == nullptr || !explosive->bombHasExploded ? ColliderOf(entity, false) : nullptr;
    }
    return nullptr;
}

void FindScoringTarget(const Entity& entity, ScoringSearch& search) {
    if (!entity.IsActiveInHierarchy()) {
        return;
    }
    if (const Collider* volume = ScoringVolume(entity, search.explosives)) {
        const Bounds bounds = volume->GetBounds();
        const bool inLane = std::abs(search.laneX - bounds.center.x) <= bounds.extents.x + LaneSlack;
        const bool ahead = bounds.center.z > search.fromZ + MinTargetDistance;
        const bool nearer =
            search.nearest == nullptr || bounds.center.z < search.nearest->GetBounds().center.z;
        // The reach is asked last: it solves the flight.
        if (inLane && ahead && nearer &&
            (search.launch == nullptr ||
             PowerThrough(*search.launch, bounds.center, search.minPower, search.maxPower).reachable)) {
            search.nearest = volume;
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        FindScoringTarget(entity.GetChild(i), search);
    }
}

// The first collider on the entity that takes part in physics; with `triggerOnly`, the first
// trigger volume.
const Collider* ColliderOf(const Entity& entity, bool triggerOnly) {
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        const auto* collider = dynamic_cast<const Collider*>(&entity.GetComponentAt(i));
        if (collider != nullptr && (!triggerOnly || collider->IsTrigger()) && collider->IsInPhysics()) {
            return collider;
        }
    }
    return nullptr;
}

// The nearest thing to score on in the thrower's lane on `section` (the one it stands on), as
// `search` (whose lane and start this fills in) asks.
std::optional<glm::vec3> NearestScoringCentre(const Entity* section, const ThrowController& thrower,
                                              ScoringSearch search) {
    const Transform* start = thrower.dotStartPoit.Get();
    if (section == nullptr || start == nullptr) {
        return std::nullopt;
    }
    search.laneX = start->GetPosition().x;
    search.fromZ = start->GetPosition().z;
    FindScoringTarget(*section, search);
    if (search.nearest == nullptr) {
        return std::nullopt;
    }
    return search.nearest->GetBounds().center;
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
        // A level played again starts its target throws afresh, on the first section too.
        targetSection_ = -1;
        out.Push(InputEvent::ButtonDown(PrimaryButton));
        out.Push(InputEvent::ButtonUp(PrimaryButton));
        return;
    }
    const bool locked = thrower->WeaponCycle().notReady && !restartLocked;
    if (locked || thrower->Travel().runNow || thrower->WeaponCycle().pulling ||
        !thrower->WeaponCycle().hasWeapon) {
        return;
    }
    // A thrower that has just landed settles for a few frames; a hold planned from where it
    // stands then would be aimed from the wrong place.
    const Transform* launch = thrower->dotStartPoit.Get();
    const glm::vec3 launchNow = launch != nullptr ? launch->GetPosition() : glm::vec3(0.0f);
    const bool settling = launchNow != lastLaunch_;
    lastLaunch_ = launchNow;
    if (settling) {
        return;
    }
    // The gate has cheered and the run on starts within the second: a player waits for it
    // rather than throw a knife that leaves as the thrower sets off (and lands in the water).
    if (SectionPassed(*thrower)) {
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
    const std::optional<LaunchModel> launch = throwing::LaunchOf(thrower);
    std::optional<glm::vec3> zone;
    if (settings_.aimAtTargets && launch.has_value()) {
        const int section = thrower.Travel().startSection;
        if (section != targetSection_) {
            targetSection_ = section;
            targetThrowsHere_ = 0;
        }
        if (targetThrowsHere_ < TargetThrowsPerSection) {
            zone = ScoringTargetCentre(thrower, *launch, minPower, maxPower);
            if (zone.has_value()) {
                ++targetThrowsHere_;
                ++targetHolds_;
            }
        }
    }
    if (!zone.has_value()) {
        zone = GoalZoneCentre(thrower);
    }
    if (!zone.has_value()) {
        zone = TargetCentre(thrower);
    }
    float power = 0.0f;
    lastHoldAimed_ = launch.has_value() && zone.has_value();
    if (lastHoldAimed_) {
        power = PowerThrough(*launch, *zone, minPower, maxPower).power;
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

const Entity* PlayerBot::SectionOf(const ThrowController& thrower) {
    const flow::LevelSectionSpawner* spawner = flow::LevelSectionSpawner::Instance();
    if (spawner == nullptr || thrower.Travel().startSection < 0 ||
        thrower.Travel().startSection >= static_cast<int>(spawner->listSections.size())) {
        return nullptr;
    }
    return spawner->listSections[static_cast<std::size_t>(thrower.Travel().startSection)].Get();
}

namespace {

// The search over the section `thrower` stands on, from the thrower's own lane.
ZoneSearch SearchGoalZones(const Entity& section, const ThrowController& thrower) {
    ZoneSearch search;
    if (const Transform* start = thrower.dotStartPoit.Get()) {
        search.laneX = start->GetPosition().x;
    }
    FindGoalZones(section, search);
    return search;
}

} // namespace

std::optional<glm::vec3> PlayerBot::GoalZoneCentre(const ThrowController& thrower) {
    const Entity* section = SectionOf(thrower);
    if (section == nullptr) {
        return std::nullopt;
    }
    const ZoneSearch search = SearchGoalZones(*section, thrower);
    const Collider* volume = search.inLane != nullptr ? search.inLane : search.first;
    if (volume == nullptr) {
        return std::nullopt;
    }
    return volume->GetBounds().center;
}

bool PlayerBot::SectionPassed(const ThrowController& thrower) {
    const Entity* section = SectionOf(thrower);
    if (section == nullptr) {
        return false;
    }
    const ZoneSearch search = SearchGoalZones(*section, thrower);
    const flow::DoActionOnEnterMM* zone = search.inLaneZone != nullptr ? search.inLaneZone : search.firstZone;
    if (zone == nullptr) {
        return false;
    }
    const std::string& name = thrower.GetEntity().GetName();
    return std::find(zone->triggerdBy.begin(), zone->triggerdBy.end(), name) != zone->triggerdBy.end();
}

std::optional<glm::vec3> PlayerBot::TargetCentre(const ThrowController& thrower) {
    return NearestScoringCentre(SectionOf(thrower), thrower, {});
}

std::optional<glm::vec3> PlayerBot::ScoringTargetCentre(const ThrowController& thrower,
                                                        const LaunchModel& launch, float minPower,
                                                        float maxPower) {
    return NearestScoringCentre(
        SectionOf(thrower), thrower,
        {.explosives = true, .launch = &launch, .minPower = minPower, .maxPower = maxPower});
}

} // namespace sky::runner
