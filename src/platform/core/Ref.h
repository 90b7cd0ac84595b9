// Ref<T>: a weak, generation-checked reference to an entity, transform or component. It reads
// as null once its target has been destroyed, so nothing keeps a dangling pointer across frames.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>

#include "platform/core/Object.h"

namespace sky::platform {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->GetId() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).GetId()) {}

    // A reference to a derived type converts to one to its base.
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target if it still exists, else null.
    [[nodiscard]] T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }

    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The id it was made from, even after the target is gone (a stale id never resolves).
    [[nodiscard]] ObjectId GetId() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id_;
};

} // namespace sky::platform
