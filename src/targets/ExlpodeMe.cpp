// How an explosive goes off: the debris and its smoke, the push on others, the depth-first chain
// through other explosives, and the way back to armed.
#include "targets/ExlpodeMe.h"

#include <span>
#include <string>
#include <string_view>

#include "flow/GameEvents.h"
#include "flow/ShieldHitRecord.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/RigidBodyConstraints.h"

namespace sky::targets {

namespace Log = platform::Log;
using platform::Collider;
using platform::Entity;
using platform::FeedbackSet;
using platform::ForceMode;
using platform::RigidBody;
using platform::Routine;

namespace {

// Compared exactly, including case, by both contact handlers.
constexpr std::string_view WeaponTag = "Weapon";

} // namespace

/* OPERATIONS */

void ExlpodeMe::Explode() {
    // Another explosive or a scene operation may call this before Start has run, and the debris
    // list and the body are needed below.
    EnsureSetUp();
    // First of all: an explosive this one sets off finds it exploded and leaves it alone.
    bombHasExploded = true;
    platform::Random& random = GetWorld().GetRandom();
    // Drawn once, so all pieces of one explosion get the same strength; the push on other bodies
    // is drawn separately in AffectOthers.
    const float push = random.Range(partsMinForce, partsMaxForce);
    if (Entity* intact = model.Get()) {
        intact->SetActive(false);
    }
    // Taken once, so that feedback, debris and the push on others share one origin.
    const glm::vec3 centre = Centre();
    platform::PlayIfSet(HitDamageableFeedback, centre, 1.0f);
    ReleaseDebris(centre, push);
    if (affectOthers) {
        AffectOthers(centre);
    }
    // Comes after the pushes, so that motion the own body already has is cancelled too.
    if (disableColliderOnExpl) {
        Freeze();
    }
    // Explode itself returns at once. After ResetTime seconds the routine switches the entity off;
    // OnDisable then destroys it if destroyOnDisable is set, otherwise the next activation re-arms
    // it through ResetBomb.
    StartRoutine(DeactivateMe(ResetTime));
}

void ExlpodeMe::PreapreExpl() {
    EnsureSetUp();
    // Detached so that it no longer follows its parent. Callers that go straight to Explode leave
    // it where it is in the hierarchy.
    GetTransform().SetParent(nullptr, true);
    if (RigidBody* own = bombRgb.Get()) {
        // Held axes would keep the body from being thrown or turned by a push.
        own->SetConstraints(platform::RigidBodyConstraints::None);
    }
}

void ExlpodeMe::ResetBomb() {
    // OnEnable calls this on every activation, the first included, when no poses are recorded yet.
    // An armed explosive is left untouched and plays no reset feedback.
    if (!bombHasExploded) {
        return;
    }
    const std::size_t count = allBodies.size();
    for (std::size_t i = 0; i < count; ++i) {
        RigidBody* piece = allBodies[i].Get();
        if (piece == nullptr) {
            continue;
        }
        // Made kinematic before the move, so that leftover flight does not carry the piece away
        // from its restored pose.
        piece->SetKinematic(true);
        // Index i means the same piece in all three lists; ReleaseDebris fills the record in the
        // order of allBodies.
        if (i < startPositions.size()) {
            piece->GetTransform().SetPositionAndRotation(startPositions[i], startRotation[i]);
        }
        piece->GetEntity().SetActive(false);
    }
    if (Entity* intact = model.Get()) {
        intact->SetActive(true);
    }
    // Undoes the disabling in Freeze, so that contacts can set the explosive off again.
    if (Collider* own = bombCollider.Get()) {
        own->SetEnabled(true);
    }
    bombHasExploded = false;
    FeedbackSet* feedback = ResetFeedback.Get();
    if (feedback == nullptr) {
        return;
    }
    // Activation runs this before a feedback set after it, or below it, is switched on: such a
    // set plays once the activation is over, at the end of the frame.
    if (feedback->IsActiveAndEnabled()) {
        feedback->PlayFeedbacks(Centre(), 1.0f);
    } else {
        StartRoutine(PlayResetFeedbackAtEndOfFrame());
    }
}

Routine ExlpodeMe::PlayResetFeedbackAtEndOfFrame() {
    co_await platform::EndOfFrame();
    // The centre is read after the wait, so the feedback plays where the explosive is by then.
    platform::PlayIfSet(ResetFeedback, Centre(), 1.0f);
}

Routine ExlpodeMe::DeactivateMe(float delay) {
    co_await platform::Seconds(delay);
    GetEntity().SetActive(false);
}

/* LIFECYCLE AND CONTACTS */

void ExlpodeMe::OnEnable() {
    ResetBomb();
}

void ExlpodeMe::Start() {
    // Does nothing if an explosion came first; otherwise missing parts are reported at start-up,
    // not at the first explosion.
    EnsureSetUp();
}

void ExlpodeMe::OnDisable() {
    // Applies whoever switches the entity off, not just DeactivateMe. An armed explosive survives
    // being switched off.
    if (bombHasExploded && destroyOnDisable) {
        GetWorld().Destroy(GetEntity());
    }
}

void ExlpodeMe::OnCollisionEnter(const platform::Collision& collision) {
    if (!exlodeOnCollision || collision.GetEntity().GetTag() != WeaponTag) {
        return;
    }
    // A second weapon contact must not set it off again. This path skips PreapreExpl, so the
    // explosive keeps its parent and its constraints.
    if (!bombHasExploded) {
        Explode();
    }
}

void ExlpodeMe::OnTriggerEnter(Collider& other) {
    if (!exlodeOnCollision || other.GetEntity().GetTag() != WeaponTag) {
        return;
    }
    // The weapon's hit detector may sit above the trigger's own entity.
    const auto* hits = other.GetEntity().GetComponentInParent<flow::ShieldHitRecord>();
    if (hits == nullptr) {
        if (!reportedNoHitDetector_) {
            reportedNoHitDetector_ = true;
            Log::Error(platform::LogTag{"EXPLOSIVE", GetName()}, "a weapon trigger [",
                       other.GetEntity().GetName(), "] without a hit detector entered; it sets nothing off");
        }
        return;
    }
    // A weapon recorded as having hit a shield sets nothing off through this trigger.
    if (hits->HasHitShield()) {
        return;
    }
    // NOTE: whether it has exploded is not asked: an exploded explosive whose collider is still
    // on goes off again.
    PreapreExpl();
    Explode();
}

void ExlpodeMe::Describe(platform::TypeInfo<ExlpodeMe>& t) {
    t.Field("layerCheck", &ExlpodeMe::layerCheck);
    t.Field("minForce", &ExlpodeMe::minForce);
    t.Field("maxForce", &ExlpodeMe::maxForce);
    t.Field("radius", &ExlpodeMe::radius);
    t.Field("upForce", &ExlpodeMe::upForce);
    t.Field("model", &ExlpodeMe::model);
    t.Field("disableColliderOnExpl", &ExlpodeMe::disableColliderOnExpl);
    t.Field("exlodeOnCollision", &ExlpodeMe::exlodeOnCollision);
    t.Field("affectOthers", &ExlpodeMe::affectOthers);
    t.Field("detonateBombs", &ExlpodeMe::detonateBombs);
    t.Field("destroyOnDisable", &ExlpodeMe::destroyOnDisable);
    t.Field("parentParts", &ExlpodeMe::parentParts);
    t.Field("smokeParticle", &ExlpodeMe::smokeParticle);
    t.Field("maxSmokeParticles", &ExlpodeMe::maxSmokeParticles);
    t.Field("ResetTime", &ExlpodeMe::ResetTime);
    t.Field("partsMinForce", &ExlpodeMe::partsMinForce);
    t.Field("partsMaxForce", &ExlpodeMe::partsMaxForce);
    t.Field("partsUpForce", &ExlpodeMe::partsUpForce);
    t.Field("partsRadius", &ExlpodeMe::partsRadius);
    t.Field("HitDamageableFeedback", &ExlpodeMe::HitDamageableFeedback);
    t.Field("ResetFeedback", &ExlpodeMe::ResetFeedback);
    t.Operation("Explode", &ExlpodeMe::Explode);
    t.Operation("PreapreExpl", &ExlpodeMe::PreapreExpl);
    t.Operation("ResetBomb", &ExlpodeMe::ResetBomb);
}

/* PRIVATE */

void ExlpodeMe::EnsureSetUp() {
    // Start, Explode and PreapreExpl all come through here, in whatever order they happen; only
    // the first call does the work.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    if (const platform::Transform* parts = parentParts.Get()) {
        const std::vector<RigidBody*> bodies = parts->GetEntity().GetComponentsInChildren<RigidBody>(true);
        // This order is the index that startPositions and startRotation follow, so the list must
        // not be reordered or shortened after the first explosion.
        allBodies.assign(bodies.begin(), bodies.end());
    } else {
        Log::Error(platform::LogTag{"EXPLOSIVE", GetName()},
                   "has no parentParts; it explodes without debris");
    }
    // Room for the first explosion's record, so that the explosion itself allocates nothing.
    startPositions.reserve(allBodies.size());
    startRotation.reserve(allBodies.size());
    bombCollider = GetComponent<Collider>();
    bombRgb = GetComponent<RigidBody>();
    if (!bombRgb) {
        Log::Error(platform::LogTag{"EXPLOSIVE", GetName()},
                   "has no RigidBody (bombRgb); it explodes from its own position and no "
                   "other explosive can set it off");
    }
    // Neither feedback can play before this: Explode runs the set-up first, and ResetBomb does
    // nothing until there has been an explosion.
    platform::InitializeIfSet(HitDamageableFeedback, GetEntity());
    platform::InitializeIfSet(ResetFeedback, GetEntity());
}

glm::vec3 ExlpodeMe::Centre() const {
    const RigidBody* own = bombRgb.Get();
    // Relies on EnsureSetUp having filled bombRgb; without a body the entity's transform gives the
    // centre.
    return own != nullptr ? own->GetPosition() : GetTransform().GetPosition();
}

void ExlpodeMe::ReleaseDebris(glm::vec3 centre, float push) {
    // An empty record marks the first explosion. That pass adds one entry per body, missing ones
    // included, so later explosions keep the first poses.
    const bool firstExplosion = startPositions.empty();
    const Entity* smoke = smokeParticle.Get();
    int smokeCount = 0;
    for (const platform::Ref<RigidBody>& body : allBodies) {
        RigidBody* piece = body.Get();
        if (piece == nullptr) {
            // Keeps the record in step with allBodies.
            if (firstExplosion) {
                startPositions.emplace_back(0.0f);
                startRotation.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
            }
            continue;
        }
        piece->GetEntity().SetActive(true);
        if (firstExplosion) {
            startPositions.push_back(piece->GetTransform().GetPosition());
            startRotation.push_back(piece->GetTransform().GetRotation());
        }
        // Forces do not move a kinematic body, so this has to precede the push. ResetBomb leaves
        // the pieces kinematic, hence it is repeated at each explosion.
        piece->SetKinematic(false);
        piece->AddExplosionForce(push, centre, partsRadius, partsUpForce, ForceMode::Force);
        // The integer range leaves out its upper bound, so the draw gives 1 or 2 and about every
        // second piece smokes, until maxSmokeParticles is reached. Pieces early in the list
        // therefore have the better chance.
        if (smoke != nullptr && smokeCount < maxSmokeParticles && GetWorld().GetRandom().Range(1, 3) == 1) {
            // Made as a child of the piece, so the smoke trails along with it until its lifetime
            // ends.
            Entity& puff = GetWorld().Instantiate(*smoke, &piece->GetTransform());
            GetWorld().Destroy(puff, SmokeLifetime);
            ++smokeCount;
        }
    }
}

void ExlpodeMe::AffectOthers(glm::vec3 centre) {
    const float push = GetWorld().GetRandom().Range(minForce, maxForce);
    // The search fills a fixed buffer, and only its first `found` entries belong to this
    // explosion.
    const int found =
        platform::Physics(GetWorld()).OverlapSphere(centre, radius, std::span(overlapColl), layerCheck);
    for (int i = 0; i < found; ++i) {
        // Looked up at each step, since an explosion set off further down this loop can change the
        // scene while the walk is still going on.
        Collider* collider = overlapColl[static_cast<std::size_t>(i)].Get();
        if (collider == nullptr) {
            continue;
        }
        // NOTE: the own collider is among them; its body is treated like any other.
        RigidBody* body = collider->GetAttachedRigidBody();
        if (body == nullptr) {
            continue;
        }
        // Being kinematic decides the treatment: a loose body is only pushed, even if it carries
        // an explosive, while a kinematic one is never pushed but may be set off.
        if (!body->IsKinematic()) {
            body->AddExplosionForce(push, centre, radius, upForce, ForceMode::Impulse);
            continue;
        }
        if (!detonateBombs) {
            continue;
        }
        ExlpodeMe* other = body->GetEntity().GetComponent<ExlpodeMe>();
        // This ends the chain: if A sets off B, B finds A already exploded and passes over it. A
        // kinematic explosive meeting its own collider drops out here as well.
        if (other == nullptr || other->bombHasExploded) {
            continue;
        }
        // Depth first: everything the other one sets off goes off before this walk moves on,
        // each explosive searching into its own buffer.
        other->PreapreExpl();
        other->Explode();
        // Raised once for each explosive set off by another, after its own chain has finished:
        // with A setting off B and B setting off C, the event for C comes before the one for B.
        platform::RaiseGameEvent(GetWorld().Events(), flow::GameEvents::PointUser);
    }
}

void ExlpodeMe::Freeze() {
    // With the collider off, no further weapon contact reaches the exploded shell.
    if (Collider* own = bombCollider.Get()) {
        own->SetEnabled(false);
    }
    if (RigidBody* own = bombRgb.Get()) {
        // Velocities are cleared while the body may still be dynamic, because a kinematic body
        // does not take them.
        own->SetVelocity(glm::vec3(0.0f));
        own->SetAngularVelocity(glm::vec3(0.0f));
        own->SetKinematic(true);
        own->SetUseGravity(false);
    }
}

} // namespace sky::targets
