// Routines: component methods written as C++20 coroutines that wait for game time, frames, the
// end of a frame or a physics step. A routine belongs to the component that started it and to
// that component's entity: deactivating or destroying the entity destroys the routine's frame,
// so nothing resumes later. The scheduler (RoutineScheduler.h) drives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/RoutineFramePool.h"

namespace sky::platform {

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, FixedStep };

// What a suspended routine is waiting for; written by the awaitable, read by the scheduler.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
};

// The return type of a routine. Starting it hands its frame to the world's scheduler; a Routine
// that is never started is destroyed unrun.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitRequest wait;

        // Frames come from the pool kept for them, so that starting a routine in play takes
        // nothing from the heap.
        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // The scheduler runs the body once it knows the owner, up to the first wait.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // No exceptions cross a frame.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Gives up ownership of the frame (the scheduler takes it).
    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail {
template <WaitKind Kind> struct WaitFor {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = {Kind, 0.0}; }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits `seconds` of game time: resumes in the first frame at least that far on, and never in
// the frame it was asked in (0.2 s is 12 frames, 1 s is 60).
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {WaitKind::Seconds, seconds};
    }
    void await_resume() const noexcept {}

    double seconds;
};

// Resumes after the next frame's Update.
struct NextFrame : detail::WaitFor<WaitKind::NextFrame> {};
// Resumes after this frame has been rendered.
struct EndOfFrame : detail::WaitFor<WaitKind::EndOfFrame> {};
// Resumes after the next physics step and its contact callbacks.
struct FixedStep : detail::WaitFor<WaitKind::FixedStep> {};

// Names a started routine so that it can be stopped; zero names none.
struct RoutineId {
    std::uint64_t serial = 0;
    [[nodiscard]] bool IsNull() const { return serial == 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

} // namespace sky::platform
