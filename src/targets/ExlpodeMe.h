// ExlpodeMe: an explosive barrel or bomb. A weapon sets it off: the intact model hides, the debris
// pieces hidden inside fly apart with some smoke, nearby bodies are blown away and nearby armed
// explosives go off in a chain, each raising "PointUser". It switches itself off ResetTime later
// (destroyed by default); switched on again it is armed once more. Depends on physics (bodies,
// colliders, the sphere overlap), routines, feedback sets, the event bus and the weapon's hit
// detection (WeaponTrigger).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flow/LevelExplosive.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sky::platform {
class Collider;
class FeedbackSet;
class RigidBody;
} // namespace sky::platform

namespace sky::targets {

// States (model / debris / own body):
//   armed     shown  / inactive, kinematic, at rest   creation; ResetBomb on activation
//   exploded  hidden / active, flying                 Explode
//   gone                                              switched off with destroyOnDisable
//   stored    hidden / frozen where they flew         switched off without destroyOnDisable
class ExlpodeMe final : public platform::Component, public flow::LevelExplosive {
public:
    // The level build collects it by this face, and the clearing destroys this entity.
    [[nodiscard]] platform::Entity& ExplosiveEntity() override { return GetEntity(); }

    // Slots of the search for bodies and explosives in reach; further ones are left alone.
    static constexpr std::size_t MAX_OVERLAPS = 50;
    // Seconds a smoke puff stays on its debris piece.
    static constexpr float SmokeLifetime = 3.0f;

    /* SETTINGS — what the explosion does to others */
    // Layers searched for bodies to blow away and explosives to set off. Leave the debris
    // pieces' layer out, or the explosion blows its own debris away a second time.
    platform::LayerMask layerCheck;
    // Range of the impulse given to other bodies, newton-seconds. Usually 250 to 750.
    float minForce = 250.0f;
    float maxForce = 750.0f;
    // Reach of that push and of the search, units. Usually 10.
    float radius = 10.0f;
    // Units the push's centre is taken lower, tilting it upwards. Usually 1.
    float upForce = 1.0f;
    // Push other bodies, and (with detonateBombs) set off other explosives. Usually false.
    bool affectOthers = false;
    // Set off armed explosives with kinematic bodies within radius. Usually false.
    bool detonateBombs = false;

    /* SETTINGS — the explosive itself */
    // The intact look: hidden at the explosion, shown again on reset.
    platform::Ref<platform::Entity> model;
    // Switch the own collider off and freeze the own body at the explosion. Usually false.
    bool disableColliderOnExpl = false;
    // A weapon's touch sets it off. Usually false (true on barrels and bombs).
    bool exlodeOnCollision = false;
    // Destroy the entity when it is switched off after exploding; false keeps it for a pool.
    // Usually true.
    bool destroyOnDisable = true;
    // Seconds from the explosion to switching itself off. Usually 10.
    float ResetTime = 10.0f;
    // Played at the explosion and at the reset; optional.
    platform::Ref<platform::FeedbackSet> HitDamageableFeedback;
    platform::Ref<platform::FeedbackSet> ResetFeedback;

    /* SETTINGS — the debris */
    // Root of the debris pieces: every rigid body below it, inactive ones included.
    platform::Ref<platform::Transform> parentParts;
    // Smoke puff template put on some pieces; optional.
    platform::Ref<platform::Entity> smokeParticle;
    // Most smoke puffs per explosion. Usually 5.
    int maxSmokeParticles = 5;
    // Range of the force given to the pieces for one physics step, newtons. Usually 250 to 750.
    float partsMinForce = 250.0f;
    float partsMaxForce = 750.0f;
    // Units the pieces' push centre is taken lower. Usually 1.
    float partsUpForce = 1.0f;
    // Reach of the pieces' push, units. Usually 10.
    float partsRadius = 10.0f;

    /* STATE — run time, not part of the settings */
    // The search's result buffer, part of the explosive: an explosion allocates nothing for it.
    std::array<platform::Ref<platform::Collider>, MAX_OVERLAPS> overlapColl{};
    // The debris pieces, collected at start-up.
    std::vector<platform::Ref<platform::RigidBody>> allBodies;
    // World pose of each piece at the first explosion, in the order of allBodies.
    std::vector<glm::vec3> startPositions;
    std::vector<glm::quat> startRotation;
    // From the explosion until the next reset.
    bool bombHasExploded = false;
    // The explosive's own collider and body; the body's position is the explosion's centre.
    platform::Ref<platform::Collider> bombCollider;
    platform::Ref<platform::RigidBody> bombRgb;

    /* OPERATIONS */
    // Goes off now: debris, smoke, the push on others and the chain, then DeactivateMe(ResetTime).
    // NOTE: does not look at bombHasExploded; callers that must not set it off twice do.
    void Explode();
    // Off its parent (keeping its world pose) and free of every constraint: how another
    // explosive takes it before setting it off.
    void PreapreExpl();
    // Back to armed: debris hidden at its recorded poses, model and collider on. Runs at every
    // activation; nothing to do unless it has exploded. Its own body stays as the explosion left it.
    void ResetBomb();
    // Switches the entity off `delay` seconds of game time from now.
    platform::Routine DeactivateMe(float delay);

    /* LIFECYCLE AND CONTACTS */
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // A weapon's solid collider: explodes in place if armed.
    void OnCollisionEnter(const platform::Collision& collision) override;
    // A weapon's trigger that has not met a shield: off the parent, then explodes (armed or not).
    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<ExlpodeMe>& t);

private:
    // Start-up, run by Start or by an explosion that comes first (set off the frame it woke).
    void EnsureSetUp();
    [[nodiscard]] glm::vec3 Centre() const;
    // Explode's steps.
    void ReleaseDebris(glm::vec3 centre, float push);
    void AffectOthers(glm::vec3 centre);
    void Freeze();
    platform::Routine PlayResetFeedbackAtEndOfFrame();

    bool setUp_ = false;
    bool reportedNoHitDetector_ = false;
};

} // namespace sky::targets
