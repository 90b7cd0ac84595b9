// The components one per-frame hook visits (Update, FixedUpdate or LateUpdate), in the order
// they were enabled, by the rules of RemovableList: a hook may enable or disable anything safely.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/RemovableList.h"

namespace sky::platform {

class PhaseList {
public:
    // Which of a component's phase slots this list owns.
    explicit PhaseList(int slot) : components_(SlotKeeper{slot}) {}

    void Add(Component& component) { component.phaseSlots_[Slot()] = components_.Add(&component); }
    void Remove(Component& component) { components_.RemoveAt(component.phaseSlots_[Slot()]); }

    // Visits the components present when the walk begins; ones added meanwhile wait for the
    // next walk, ones removed meanwhile are skipped.
    template <class Visit> void ForEach(Visit&& visit) {
        components_.ForEach([&visit](Component* component) { visit(*component); });
    }

    // Components in the list.
    [[nodiscard]] std::size_t Size() const { return components_.Count(); }

private:
    // Keeps each component's own record of where it sits in this list.
    struct SlotKeeper {
        int slot;
        void operator()(Component* component, std::uint32_t index) const {
            component->phaseSlots_[slot] = index;
        }
    };

    [[nodiscard]] int Slot() const { return components_.GetMoved().slot; }

    RemovableList<Component*, SlotKeeper> components_;
};

} // namespace sky::platform
