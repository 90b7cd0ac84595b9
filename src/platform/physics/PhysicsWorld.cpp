// The public face of the simulation: forwards to BulletWorld and checks what game code passes.
#include "platform/physics/PhysicsWorld.h"

#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"

namespace sky::platform {

namespace {
// Guards the layer calls below, which hand the numbers on to BulletWorld only when both bounds
// hold: 0 and 31 pass, -1 and 32 do not.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : bullet_(std::make_unique<bullet::BulletWorld>(settings)) {}

// Defined here, where BulletWorld is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::GetSettings() const {
    return bullet_->Settings();
}

glm::vec3 PhysicsWorld::GetGravity() const {
    return bullet_->Gravity();
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    bullet_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("PHYSICS: layers are 0 to 31; cannot change the pair " + std::to_string(layerA) + ", " +
                   std::to_string(layerB));
        // A bad layer changes nothing, not even for the valid half of the pair.
        return;
    }
    // The sense flips here: this class speaks of ignoring, BulletWorld of colliding, so ignore =
    // true is stored as collide = false.
    bullet_->SetLayersCollide(layerA, layerB, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // An invalid layer answers false, the same as a pair that touches, and logs nothing.
    return ValidLayer(layerA) && ValidLayer(layerB) && !bullet_->LayersCollide(layerA, layerB);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? LayerMask{bullet_->LayerCollisionMask(layer)} : LayerMask{};
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    return bullet_->Raycast(origin, direction, maxDistance, mask, triggers);
}

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> results,
                                LayerMask mask, QueryTriggers triggers) const {
    return bullet_->OverlapSphere(center, radius, results, mask, triggers);
}

void PhysicsWorld::PhysicsStep(float seconds) {
    bullet_->Step(seconds);
}

void PhysicsWorld::SetProfile(StepProfile* profile) {
    bullet_->SetProfile(profile);
}

PhysicsWorld& Physics(World& world) {
    // Looks before adding, so a physics world added earlier with its own settings is the one
    // returned, and the defaults apply only when none was found.
    if (PhysicsWorld* physics = world.GetSystem<PhysicsWorld>()) {
        return *physics;
    }
    return world.AddSystem<PhysicsWorld>();
}

} // namespace sky::platform
