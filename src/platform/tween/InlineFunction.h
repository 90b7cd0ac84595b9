// InlineFunction<R(Args...)>: a move-only callable that keeps its lambda's captures inside itself
// (up to InlineFunctionCapacity bytes) and never touches the heap, so making a tween with a
// completion action or a setter allocates nothing. Standard library only.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sky::platform {

// Room for a handful of captures: `this`, a couple of Ref<T>s and a number or two.
inline constexpr std::size_t InlineFunctionCapacity = 48;

template <class Signature> class InlineFunction;

template <class R, class... Args> class InlineFunction<R(Args...)> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& function) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= InlineFunctionCapacity,
                      "capture less: hold Ref<T>s and small values, not copies of big objects");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned captures do not fit");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "captures must move without throwing");
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(function));
        ops_ = &OpsFor<Stored>;
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    [[nodiscard]] explicit operator bool() const { return ops_ != nullptr; }

    R operator()(Args... args) const {
        assert(ops_ && "calling an empty InlineFunction");
        return ops_->invoke(storage_, std::forward<Args>(args)...);
    }

    // Destroys the held callable (and its captures); empty afterwards.
    void Reset() {
        if (ops_ != nullptr) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*moveTo)(void* from, void* to);
        void (*destroy)(void* storage);
    };

    template <class F>
    static constexpr Ops OpsFor = {
        [](void* storage, Args&&... args) -> R {
            return (*static_cast<F*>(storage))(std::forward<Args>(args)...);
        },
        [](void* from, void* to) {
            ::new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* storage) { static_cast<F*>(storage)->~F(); },
    };

    void TakeFrom(InlineFunction& other) {
        if (other.ops_ != nullptr) {
            other.ops_->moveTo(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    // Mutable so that a const call can run a lambda declared `mutable`.
    alignas(std::max_align_t) mutable unsigned char storage_[InlineFunctionCapacity];
    const Ops* ops_ = nullptr;
};

} // namespace sky::platform
