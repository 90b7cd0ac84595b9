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
    animators_.reserve(InitialCapacity);
}

void AnimationSystem::Add(Animator& animator) {
    animator.systemSlot_ = static_cast<std::uint32_t>(animators_.size());
    animators_.emplace_back(animator);
    ++count_;
}

void AnimationSystem::Remove(Animator& animator) {
    const std::uint32_t slot = animator.systemSlot_;
    assert(slot < animators_.size() && animators_[slot] == &animator);
    animators_[slot] = nullptr;
    --count_;
    hasHoles_ = true;
    Compact();
}

void AnimationSystem::Animate(float seconds) {
    walking_ = true;
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = animators_[i].Get()) {
            animator->Advance(seconds);
        }
    }
    walking_ = false;
    Compact();
}

void AnimationSystem::Compact() {
    if (walking_ || !hasHoles_) {
        return;
    }
    std::size_t kept = 0;
    for (const Ref<Animator>& entry : animators_) {
        if (Animator* animator = entry.Get()) {
            animator->systemSlot_ = static_cast<std::uint32_t>(kept);
            animators_[kept++] = entry;
        }
    }
    animators_.resize(kept);
    hasHoles_ = false;
}

} // namespace sky::platform
