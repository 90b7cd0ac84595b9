// Runs the routines of one world: starts them, resumes them in their frame phase, and destroys
// them with their owner. Routines resume in the order they were started.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace sky::platform {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the body at once up to its first wait, then keeps it until it ends or is stopped.
    // The null id when the routine ended in that first run.
    RoutineId Start(Routine routine, Component& owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component& owner);
    // Stops every routine whose owner's entity is no longer active in the hierarchy.
    void StopInactive();

    // Frame phases.
    void ResumeFixedStep() { ResumeWhere(WaitKind::FixedStep); }
    void ResumeFrame() { ResumeWhere(WaitKind::NextFrame); }
    void ResumeEndOfFrame() { ResumeWhere(WaitKind::EndOfFrame); }

    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        WaitKind kind;
        std::int64_t resumeFrame;
        bool running;
        bool stopRequested;
    };

    void ResumeWhere(WaitKind phase);
    // Runs one entry until it waits or ends; the entry is found again by index afterwards,
    // because the body may start routines and grow the list.
    void Run(std::size_t index);
    void AfterRun(std::size_t index);
    void Finish(Entry& entry);
    void StopEntry(Entry& entry);
    void CompactIfIdle();

    const Time& time_;
    std::vector<Entry> entries_;
    std::uint64_t nextSerial_ = 1;
    int busy_ = 0;
    bool hasFinished_ = false;
};

} // namespace sky::platform
