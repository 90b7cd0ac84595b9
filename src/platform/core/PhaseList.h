// The components one per-frame hook visits (Update, FixedUpdate or LateUpdate), in the order
// they were enabled. Components leave by having their slot nulled; the list closes the gaps
// once no walk is in progress, so a hook may enable or disable anything safely.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace sky::platform {

class PhaseList {
public:
    // Which of a component's phase slots this list owns.
    explicit PhaseList(int slot) : slot_(slot) {}

    void Add(Component& component) {
        component.phaseSlots_[slot_] = static_cast<std::uint32_t>(items_.size());
        items_.push_back(&component);
    }

    void Remove(Component& component) {
        items_[component.phaseSlots_[slot_]] = nullptr;
        hasHoles_ = true;
        Compact();
    }

    // Visits the components present when the walk begins; ones added meanwhile wait for the
    // next walk, ones removed meanwhile are skipped.
    template <class Visit> void ForEach(Visit&& visit) {
        ++walking_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* component = items_[i]) {
                visit(*component);
            }
        }
        --walking_;
        Compact();
    }

    [[nodiscard]] std::size_t Size() const { return items_.size(); }

private:
    void Compact() {
        if (walking_ > 0 || !hasHoles_) {
            return;
        }
        std::size_t kept = 0;
        for (Component* component : items_) {
            if (component != nullptr) {
                component->phaseSlots_[slot_] = static_cast<std::uint32_t>(kept);
                items_[kept++] = component;
            }
        }
        items_.resize(kept);
        hasHoles_ = false;
    }

    int slot_;
    std::vector<Component*> items_;
    int walking_ = 0;
    bool hasHoles_ = false;
};

} // namespace sky::platform
