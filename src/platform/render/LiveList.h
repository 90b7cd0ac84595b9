// LiveList<T>: the components of one kind that are enabled and active right now (renderers,
// cameras, canvases...), kept by the system that a backend walks each frame. A component joins
// in its OnEnable and leaves in its OnDisable, so a walk never meets an inactive one; entries
// are weak references all the same, and one whose target is gone is skipped.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Ref.h"

namespace sky::platform {

template <class T> class LiveList {
public:
    // Room for `capacity` members before the first growth.
    explicit LiveList(std::size_t capacity) { items_.reserve(capacity); }

    // Joining twice without leaving is a lifecycle bug, not something to tolerate.
    void Add(T& item) {
        assert(!Contains(item) && "joined twice without leaving");
        items_.emplace_back(item);
    }
    // Keeps the order of the others: backends draw in joining order, which makes frames
    // repeatable.
    void Remove(const T& item) {
        const ObjectId id = item.GetId();
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [id](const Ref<T>& entry) { return entry.GetId() == id; });
        if (it != items_.end()) {
            items_.erase(it);
        }
    }
    [[nodiscard]] bool Contains(const T& item) const {
        const ObjectId id = item.GetId();
        return std::any_of(items_.begin(), items_.end(),
                           [id](const Ref<T>& entry) { return entry.GetId() == id; });
    }

    // Visits the live members in joining order. Nothing may join or leave during the walk.
    template <class Visit> void ForEach(Visit&& visit) const {
        for (const Ref<T>& entry : items_) {
            if (T* item = entry.Get()) {
                visit(*item);
            }
        }
    }
    [[nodiscard]] std::size_t Size() const { return items_.size(); }
    [[nodiscard]] std::span<const Ref<T>> Items() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

} // namespace sky::platform
