// SingleInstance<T>: the base of components the game reaches as one global instance
// (T::Instance()). The instance is set when the component enters the scene (just before its
// Awake) and cleared when it is destroyed; a later one replaces an earlier one.
#pragma once

#include "platform/core/Component.h"

namespace sky::platform {

template <class T> class SingleInstance : public Component {
public:
    // The live instance, or null when none is in the scene.
    [[nodiscard]] static T* Instance() { return instance_; }

protected:
    void OnAttach() final { instance_ = static_cast<T*>(this); }
    void OnDetach() final {
        if (instance_ == static_cast<T*>(this)) {
            instance_ = nullptr;
        }
    }

private:
    static inline T* instance_ = nullptr;
};

} // namespace sky::platform
