// PhysicsWorld: one World's rigid-body simulation on Bullet, a frame system: each fixed step takes
// in what game code moved, simulates, writes poses back and calls the contact callbacks. It answers
// ray casts and sphere overlaps; components reach it through Physics(world).
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "platform/core/FrameSystem.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/StepProfile.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

namespace sky::platform {

class Collider;
class World;

namespace bullet {
class BulletWorld;
}

class PhysicsWorld final : public FrameSystem {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /* SETTINGS */
    [[nodiscard]] const PhysicsSettings& GetSettings() const;
    [[nodiscard]] glm::vec3 GetGravity() const;
    // Units per second squared; bodies that use gravity feel the new value from the next step.
    void SetGravity(glm::vec3 gravity);

    /* LAYERS — which layer pairs touch at all (contacts and triggers); everything does at first */
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that touch `layer`.
    [[nodiscard]] LayerMask GetLayerCollisionMask(int layer) const;

    /* QUERIES — see the world as the last step left it, plus colliders and teleports added since */
    // The nearest collider a ray meets within `maxDistance` units of `origin`, on the layers of
    // `mask`. A ray that starts inside a collider does not hit that collider.
    [[nodiscard]] std::optional<RaycastHit>
    Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
            LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Collide) const;
    // Fills `results` with colliders that reach into the sphere, at most as many as it holds, and
    // returns how many it found; the slots after them are cleared. Allocates nothing.
    [[nodiscard]] int OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> results,
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggers triggers = QueryTriggers::Collide) const;

    /* FRAME */
    void PhysicsStep(float seconds) override;
    // Later steps split their time into Bullet's step, this layer's work and the contact
    // callbacks, in `profile` (null stops it). Not owned.
    void SetProfile(StepProfile* profile);

    // The simulation behind it, for this folder's components.
    [[nodiscard]] bullet::BulletWorld& Bullet() { return *bullet_; }

private:
    std::unique_ptr<bullet::BulletWorld> bullet_;
};

// The physics world of `world`, made with the default settings on first use. A world that needs
// other settings adds it first: world.AddSystem<PhysicsWorld>(settings).
[[nodiscard]] PhysicsWorld& Physics(World& world);

} // namespace sky::platform
