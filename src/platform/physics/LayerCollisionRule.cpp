/*
 * Turns a pair of layer masks into calls to PhysicsWorld::IgnoreLayerCollision, switched on in
 * Awake and off again in OnDestroy through the one shared Apply.
 */
#include "platform/physics/LayerCollisionRule.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky::platform {

namespace {
constexpr int LayerCount = 32;
} // namespace

void LayerCollisionRule::Awake() {
    // Physics() adds a physics world when there is none yet, so the rule need not wait for a first
    // body.
    Apply(Physics(GetWorld()), true);
}

void LayerCollisionRule::OnDestroy() {
    // A world without physics has nothing to undo.
    if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) {
        Apply(*physics, false);
    }
}

void LayerCollisionRule::Apply(PhysicsWorld& physics, bool ignore) const {
    // Layers {3} with ignored {5, 6} gives the pairs (3, 5) and (3, 6).
    for (int a = 0; a < LayerCount; ++a) {
        if (!layers.Contains(a)) {
            continue;
        }
        for (int b = 0; b < LayerCount; ++b) {
            if (ignored.Contains(b)) {
                physics.IgnoreLayerCollision(a, b, ignore);
            }
        }
    }
}

void LayerCollisionRule::Describe(TypeInfo<LayerCollisionRule>& t) {
    t.Field("layers", &LayerCollisionRule::layers);
    t.Field("ignored", &LayerCollisionRule::ignored);
}

} // namespace sky::platform
