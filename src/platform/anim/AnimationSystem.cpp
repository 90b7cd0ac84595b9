/*
 * Hands each frame's seconds to a world's enabled animators. An animator stores its own list slot,
 * written by Add and kept current by SlotKeeper, so Remove goes straight to its entry without a
 * search.
 */
#include "platform/anim/AnimationSystem.h"

#include <cassert>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace sky::platform {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* system = world.GetSystem<AnimationSystem>()) {
        return *system;
    }
    return world.AddSystem<AnimationSystem>();
}

AnimationSystem::AnimationSystem() {
    animators_.Reserve(InitialCapacity);
}

void AnimationSystem::SlotKeeper::operator()(Ref<Animator>& animator, std::uint32_t slot) const {
    animator->systemSlot_ = slot;
}

void AnimationSystem::Add(Animator& animator) {
    animator.systemSlot_ = animators_.Add(Ref<Animator>(animator));
}

void AnimationSystem::Remove(Animator& animator) {
    const std::uint32_t slot = animator.systemSlot_;
    // The slot means something only between Add and Remove; the assert catches a stale one before
    // another animator's entry is dropped.
    assert(slot < animators_.Slots() && animators_[slot] == &animator);
    animators_.RemoveAt(slot);
}

void AnimationSystem::Animate(float seconds) {
    // By value: an animator enabled by another's event may grow the list mid-visit.
    animators_.ForEach([seconds](Ref<Animator> animator) { animator->Advance(seconds); });
}

} // namespace sky::platform
