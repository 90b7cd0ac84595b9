// DontGoThroughThings: a guard for fast bodies. Each physics step it casts a ray along the path
// the body took in the step before; a solid collider on that path puts the body back just in
// front of it (its velocity kept), and a trigger volume crossed on the way is told the body
// entered it. Depends on RigidBody, the colliders and the physics queries.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

class DontGoThroughThings final : public platform::Component {
public:
    /* SETTINGS */
    // Layers the path is tested against. Usually all.
    platform::LayerMask layerMask = platform::LayerMask::Everything();
    // Share of the smallest half-size by which a put-back body still reaches into what it met,
    // so that the next step sees the contact. Usually 0.1.
    float skinWidth = 0.1f;

    /* STATE — from the collider's world bounds at start-up */
    // Smallest half-size of the body's collider, world units.
    float minimumExtent = 0.0f;
    // minimumExtent x (1 - skinWidth): how far in front of the surface a put-back body ends.
    float partialExtent = 0.0f;
    float sqrMinimumExtent = 0.0f;
    // The body's position after the previous step.
    glm::vec3 previousPosition{0.0f};
    platform::Ref<platform::RigidBody> myBody;
    platform::Ref<platform::Collider> myCollider;

    /* LIFECYCLE */
    void Start() override;
    void FixedUpdate() override;

    static void Describe(platform::TypeInfo<DontGoThroughThings>& t);

private:
    // Whether any of the body's colliders (its solid shape or a trigger riding on it) reaches
    // into `other` now, so that the simulation reports the entry itself.
    [[nodiscard]] bool Overlaps(const platform::Collider& other) const;
};

} // namespace sky::targets
