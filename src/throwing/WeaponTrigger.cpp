#include "throwing/WeaponTrigger.h"

#include <string_view>
#include <vector>

#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/Collider.h"
#include "targets/RagdollScript.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;
namespace Events = flow::GameEvents;
namespace Tags = flow::GameTags;

namespace {

// Points an opponent's hit counter gains for an enemy and for a bomb.
constexpr int EnemyAIPoints = 1;
constexpr int BombAIPoints = 3;
// Colliders a weapon usually touches at once; more only grows the list.
constexpr std::size_t UsualTouches = 8;

// The enemy a body part belongs to: of the enemies on the part and above it, the one nearest the
// root, as a walk of the hierarchy from the root would meet it first. Enemies switched off
// (or under something switched off) do not count.
targets::RagdollScript* FindEnemyOf(Transform& part) {
    targets::RagdollScript* found = nullptr;
    for (Transform* at = &part; at != nullptr; at = at->GetParent()) {
        Entity& entity = at->GetEntity();
        if (!entity.IsActiveInHierarchy()) {
            continue;
        }
        if (auto* enemy = entity.GetComponent<targets::RagdollScript>()) {
            found = enemy;
        }
    }
    return found;
}

} // namespace

void WeaponTrigger::Awake() {
    touching_.reserve(UsualTouches);
}

void WeaponTrigger::Start() {
    throwCtrl = GetTransform().GetRoot().GetEntity().GetComponent<ThrowController>();
    flight = GetComponent<WeaponScript>();
}

// Contacts end without an exit while the weapon is out of physics.
void WeaponTrigger::OnDisable() {
    touching_.clear();
}

void WeaponTrigger::OnTriggerEnter(Collider& other) {
    // A weapon lying stuck (or held, or caught) hits nothing: a body part or a shield falling
    // onto it must not start its thrower's pull or score.
    const WeaponScript* flying = flight.Get();
    if (flying != nullptr && !flying->InFlight()) {
        return;
    }
    if (BeginTouch(other)) {
        Judge(other);
    }
}

void WeaponTrigger::OnTriggerExit(Collider& other) {
    for (std::size_t i = 0; i < touching_.size(); ++i) {
        if (touching_[i].collider == &other) {
            if (--touching_[i].ownColliders == 0) {
                touching_[i] = touching_.back();
                touching_.pop_back();
            }
            return;
        }
    }
}

bool WeaponTrigger::BeginTouch(Collider& other) {
    for (Touch& touch : touching_) {
        if (touch.collider == &other) {
            ++touch.ownColliders;
            return false;
        }
    }
    // A collider destroyed while touched never says goodbye.
    std::erase_if(touching_, [](const Touch& touch) { return touch.collider.Get() == nullptr; });
    touching_.push_back({&other, 1});
    return true;
}

// The tag of what was touched decides, first match only.
void WeaponTrigger::Judge(Collider& other) {
    const std::string_view tag = other.GetEntity().GetTag();
    ThrowController* owner = throwCtrl.Get();
    if (tag == Tags::Enemy) {
        PlayThrowersEffect(&ThrowController::HitEnemyFB, other);
        Score(EnemyAIPoints);
        CountHit();
    } else if (tag == Tags::Bomb) {
        Score(BombAIPoints);
        CountHit();
    } else if (tag == Tags::Shield) {
        PlayHitEffect(other);
        PlayThrowersEffect(&ThrowController::DeflectFB, other);
        hasHittedShield = true;
        PullUnlessFeverReady(true);
    } else if (tag == Tags::Obstacle) {
        PlayHitEffect(other);
        if (owner != nullptr) {
            owner->WeaponStartPull(false);
        }
    } else if (tag == Tags::Ground) {
        PlayHitEffect(other);
    } else if (tag == Tags::RagDoll) {
        PlayHitEffect(other);
        HitRagdoll(other);
    } else if (tag == Tags::LevelBounds) {
        RaiseGameEvent(GetWorld().Events(), Events::CASTLECAM);
    } else if (tag == Tags::InCastle) {
        if (owner != nullptr) {
            owner->WeaponStartPull(true);
        }
    }
}

// The player scores one point for either target; an opponent's counter takes `aiPoints`.
void WeaponTrigger::Score(int aiPoints) {
    ThrowController* owner = throwCtrl.Get();
    if (owner == nullptr) {
        return;
    }
    if (owner->isAIController) {
        owner->IncreaseAIScore(aiPoints);
    } else {
        RaiseGameEvent(GetWorld().Events(), Events::PointUser);
    }
}

void WeaponTrigger::CountHit() {
    const ThrowController* owner = throwCtrl.Get();
    if (owner == nullptr) {
        return;
    }
    ++numOfHits;
    if (!owner->WeaponCycle().feverWeaponIsready && owner->IsPlayer() && numOfHits > FeverUpdHitNum) {
        RaiseGameEvent(GetWorld().Events(), Events::FEVERUPDATE);
        numOfHits = 0;
    }
}

void WeaponTrigger::PlayHitEffect(const Collider& other) {
    PlayIfSet(HitShieldFeedBack, other.ClosestPointOnBounds(GetTransform().GetPosition()));
}

void WeaponTrigger::PlayThrowersEffect(Ref<FeedbackSet> ThrowController::*effect, const Collider& other) {
    const ThrowController* owner = throwCtrl.Get();
    if (owner != nullptr && owner->*effect) {
        PlayIfSet(owner->*effect, other.ClosestPointOnBounds(GetTransform().GetPosition()));
    }
}

// A fever weapon goes through shields and enemies instead of being pulled back.
void WeaponTrigger::PullUnlessFeverReady(bool hideModel) {
    ThrowController* owner = throwCtrl.Get();
    if (owner != nullptr && !owner->WeaponCycle().feverWeaponIsready) {
        owner->WeaponStartPull(hideModel);
    }
}

void WeaponTrigger::HitRagdoll(Collider& part) {
    targets::RagdollScript* enemy = FindEnemyOf(part.GetTransform());
    if (enemy == nullptr) {
        Log::Warning("NO RAGDOLL");
        return;
    }
    enemy->shooter = &GetTransform();
    enemy->ShootMe(part.GetTransform());
    PullUnlessFeverReady(true);
}

void WeaponTrigger::ResetModel() {
    hasHittedShield = false;
}

void WeaponTrigger::InitializeFeedbacks() {
    InitializeIfSet(HitShieldFeedBack, GetEntity());
}

void WeaponTrigger::Describe(TypeInfo<WeaponTrigger>& t) {
    t.Field("FeverUpdHitNum", &WeaponTrigger::FeverUpdHitNum, {0, 1000});
    t.Field("HitShieldFeedBack", &WeaponTrigger::HitShieldFeedBack);
    t.Operation("ResetModel", &WeaponTrigger::ResetModel);
    t.Operation("InitializeFeedbacks", &WeaponTrigger::InitializeFeedbacks);
}

} // namespace sky::throwing
