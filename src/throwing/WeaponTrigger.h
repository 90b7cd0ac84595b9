// WeaponTrigger: the hit detection of a throwable weapon. Each trigger contact is judged by the
// tag of what the weapon touched: enemies and bombs score and count towards the fever gauge,
// ragdoll parts knock their enemy over, shields, obstacles and the castle make the thrower pull.
// Sits on the weapon's root beside WeaponScript; sticking is WeaponScript's.
#pragma once

#include <vector>

#include "flow/ShieldHitRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class Collider;
class FeedbackSet;
} // namespace sky::platform

namespace sky::throwing {

class ThrowController;
class WeaponScript;

class WeaponTrigger : public platform::Component, public flow::ShieldHitRecord {
public:
    /* SETTINGS (on the weapon template) */
    // Counted hits above which the weapon raises "FEVERUPDATE". Usually 5.
    int FeverUpdHitNum = 5;
    // Hit effect, played where the touched collider's bounds come closest; optional.
    platform::Ref<platform::FeedbackSet> HitShieldFeedBack;

    /* STATE */
    // The thrower in whose hand the weapon was created (the root of its hierarchy at start).
    platform::Ref<ThrowController> throwCtrl;
    // The weapon's flight beside it: only a weapon in flight judges what it touches.
    platform::Ref<WeaponScript> flight;
    // Touched a shield; armed explosives then let the weapon pass.
    bool hasHittedShield = false;
    [[nodiscard]] bool HasHitShield() const override { return hasHittedShield; }
    // Counted hits since the weapon last raised "FEVERUPDATE".
    int numOfHits = 0;

    /* OPERATIONS */
    void ResetModel();
    void InitializeFeedbacks();

    /* LIFECYCLE AND CONTACTS */
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<WeaponTrigger>& t);

private:
    // A collider the weapon touches, and with how many of its own colliders.
    struct Touch {
        platform::Ref<platform::Collider> collider;
        int ownColliders = 0;
    };

    // Whether `other` is newly touched: the weapon's solid and trigger colliders each report
    // the same volume, and a hit is one hit however many of them reach it.
    bool BeginTouch(platform::Collider& other);
    void Judge(platform::Collider& other);
    void Score(int aiPoints);
    void CountHit();
    void PlayHitEffect(const platform::Collider& other);
    // One of the thrower's effects for what its weapons meet (ThrowController::HitEnemyFB, ...),
    // where the touched collider comes closest.
    void PlayThrowersEffect(platform::Ref<platform::FeedbackSet> ThrowController::*effect,
                            const platform::Collider& other);
    void PullUnlessFeverReady(bool hideModel);
    void HitRagdoll(platform::Collider& part);

    std::vector<Touch> touching_;
};

} // namespace sky::throwing
