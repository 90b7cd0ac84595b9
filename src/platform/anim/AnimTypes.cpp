/*
 * Enters the animation component and its controller's records into the one global type registry, a
 * call per type.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace sky::platform {

void RegisterAnimTypes() {
    // Bound by reference so the entries land in the global registry, not a copy.
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<Animator>();
    registry.Register<AnimatorController>();
    registry.Register<AnimatorState>();
    registry.Register<AnimatorTransition>();
    registry.Register<AnimatorCondition>();
    registry.Register<AnimatorParameter>();
    registry.Register<AnimationClip>();
    registry.Register<AnimationEvent>();
    registry.Register<TransformTrack>();
    registry.Register<TransformKey>();
}

} // namespace sky::platform
