/*
 * Keeps started routines in one list and takes each through a cycle: Run resumes the body,
 * AfterRun turns the wait left in its promise into a phase and a frame number, and ResumeWhere
 * runs it again once both are reached. Ending a routine destroys its frame but leaves an entry
 * with a null handle behind. Such entries are erased only when no run or pass is in progress,
 * because Run and ResumeWhere hold indexes into the list.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace sky::platform {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
}

RoutineId RoutineScheduler::Start(Routine routine, Component& owner) {
    Routine::Handle handle = routine.Release();
    assert(handle && "a routine can be started once");
    const RoutineId id{nextSerial_++};
    // Listed before its first run, so that a body which stops itself or its owner's routines is
    // found. Serials begin at 1, which leaves zero for the null id.
    entries_.push_back(Entry{handle, &owner, id, WaitKind::None, 0, false, false});
    ++owner.routinesOwned_;
    Run(entries_.size() - 1);
    return IsRunning(id) ? id : RoutineId{};
}

void RoutineScheduler::Run(std::size_t index) {
    ++busy_;
    entries_[index].running = true;
    Routine::Handle handle = entries_[index].handle;
    // Cleared so that a suspension which sets no wait shows up as None in AfterRun, not as the
    // previous wait.
    handle.promise().wait = {};
    handle.resume();
    AfterRun(index);
    --busy_;
    CompactIfIdle();
}

void RoutineScheduler::AfterRun(std::size_t index) {
    Entry& entry = entries_[index];
    entry.running = false;
    if (entry.stopRequested || entry.handle.done()) {
        Finish(entry);
        return;
    }
    const WaitRequest wait = entry.handle.promise().wait;
    assert(wait.kind != WaitKind::None &&
           "routines wait only through Seconds, NextFrame, EndOfFrame, FixedStep");
    switch (wait.kind) {
    case WaitKind::Seconds:
        // A timed wait becomes a frame wait with a later frame number, so one pass serves both:
        // 0.2 s asked in frame 10 resumes in frame 22.
        entry.kind = WaitKind::NextFrame;
        entry.resumeFrame = time_.FrameAfter(wait.seconds);
        break;
    case WaitKind::NextFrame:
        entry.kind = WaitKind::NextFrame;
        entry.resumeFrame = time_.FrameCount() + 1;
        break;
    default:
        entry.kind = wait.kind;
        // Zero passes the frame test in any frame, so the next pass of that phase resumes the
        // routine.
        entry.resumeFrame = 0;
        break;
    }
}

void RoutineScheduler::ResumeWhere(WaitKind phase) {
    // Held for the whole pass: otherwise the compaction at the end of a nested Run would shift the
    // entries still to be visited.
    ++busy_;
    // Routines started during this pass wait for the next one.
    const std::size_t count = entries_.size();
    const std::int64_t frame = time_.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (!entry.handle || entry.kind != phase || entry.resumeFrame > frame) {
            continue;
        }
        Run(i);
    }
    --busy_;
    CompactIfIdle();
}

void RoutineScheduler::Finish(Entry& entry) {
    if (entry.handle) {
        // The handle is cleared and the owner's count lowered before the frame is destroyed,
        // because destructors of the body's locals may call back into the scheduler and must find
        // this routine already ended.
        Routine::Handle handle = std::exchange(entry.handle, {});
        --entry.owner->routinesOwned_;
        handle.destroy();
        hasFinished_ = true;
    }
}

void RoutineScheduler::StopEntry(Entry& entry) {
    if (!entry.handle) {
        return;
    }
    if (entry.running) {
        // NOTE: a routine that stops itself (or deactivates its own entity) runs on to its next
        // wait; its frame cannot be destroyed while it is executing.
        entry.stopRequested = true;
        return;
    }
    Finish(entry);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id.IsNull()) {
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            StopEntry(entry);
            break;
        }
    }
    CompactIfIdle();
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
    if (owner.routinesOwned_ == 0) {
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.owner == &owner) {
            StopEntry(entry);
        }
    }
    CompactIfIdle();
}

void RoutineScheduler::StopInactive() {
    for (Entry& entry : entries_) {
        // The handle is tested first: a finished entry still holds its owner pointer, and nothing
        // here keeps that owner alive.
        if (entry.handle && !entry.owner->GetEntity().IsActiveInHierarchy()) {
            StopEntry(entry);
        }
    }
    CompactIfIdle();
}

void RoutineScheduler::CompactIfIdle() {
    if (busy_ > 0 || !hasFinished_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return !entry.handle; });
    hasFinished_ = false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& entry) { return bool(entry.handle); }));
}

// A running routine that has been asked to stop already reads as not running, although Count
// includes it until its frame is destroyed.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    return !id.IsNull() && std::any_of(entries_.begin(), entries_.end(), [id](const Entry& entry) {
        return entry.id == id && entry.handle && !entry.stopRequested;
    });
}

} // namespace sky::platform
