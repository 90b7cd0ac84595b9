// LayerCollisionRule: a scene's say in which layers touch. While it is awake, no layer of `layers`
// touches any layer of `ignored` (no contacts, no triggers); queries still see them. Scenes use it
// for pieces that must not catch thrown weapons, say. Depends on PhysicsWorld.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"

namespace sky::platform {

class PhysicsWorld;

class LayerCollisionRule final : public Component {
public:
    /* SETTINGS */
    // Each of these layers stops touching each layer of `ignored`.
    LayerMask layers;
    LayerMask ignored;

    /* LIFECYCLE */
    // Applies the rule, once, when the entity first wakes.
    void Awake() override;
    // Lets the pairs touch again.
    void OnDestroy() override;

    static void Describe(TypeInfo<LayerCollisionRule>& t);

private:
    void Apply(PhysicsWorld& physics, bool ignore) const;
};

} // namespace sky::platform
