// AnimationSystem: the frame system that advances every enabled animator of one world once per
// frame, after the frame's routines (FrameSystem::Animate). Animators join it when enabled and
// leave when disabled; a world gets one the first time an animator is enabled in it. Kept in a
// RemovableList, so an animator's event may enable or disable any animator mid-walk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/RemovableList.h"

namespace sky::platform {

class Animator;
class World;

class AnimationSystem final : public FrameSystem {
public:
    [[nodiscard]] SystemOrder Order() const override { return SystemOrder::Animators; }
    // Animators reserved for up front; more still fit, at the cost of one reallocation.
    static constexpr std::size_t InitialCapacity = 256;

    // The world's animation system, added on first use (made inside another system's phase, it
    // joins once that phase is over).
    [[nodiscard]] static AnimationSystem& Of(World& world);

    AnimationSystem();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Animators that advance each frame.
    [[nodiscard]] std::size_t Count() const { return animators_.Count(); }

    // Advances the animators enabled when the walk begins, in the order they were enabled; one
    // enabled meanwhile starts next frame, one disabled meanwhile is skipped.
    void Animate(float seconds) override;

private:
    // Keeps each animator's own record of where it sits in the list.
    struct SlotKeeper {
        void operator()(Ref<Animator>& animator, std::uint32_t slot) const;
    };

    RemovableList<Ref<Animator>, SlotKeeper> animators_;
};

} // namespace sky::platform
