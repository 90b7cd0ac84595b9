/*
 * Serves each frame from a free list for its 64-byte size class, going to the heap when that list
 * is empty or the size exceeds 4096 bytes. Both functions work out the class from the size alone,
 * so a wrong size on return puts the frame in the wrong list.
 */
#include "platform/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace sky::platform {

namespace {

constexpr std::size_t FrameClassStep = 64;
constexpr std::size_t LargestPooledFrame = 4096;
constexpr std::size_t FrameClassCount = LargestPooledFrame / FrameClassStep;

struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, FrameClassCount> freeFrames{};

std::size_t FrameClassOf(std::size_t size) {
    // Sizes 1 to 64 give class 0, 65 gives class 1 and 4096 gives class 63, the last list.
    return size == 0 ? 0 : (size - 1) / FrameClassStep;
}

} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (size > LargestPooledFrame) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = FrameClassOf(size);
    if (FreeFrame* frame = freeFrames[sizeClass]) {
        freeFrames[sizeClass] = frame->next;
        return frame;
    }
    // Rounded up to the whole class, so the block fits later frames of that class: 100 bytes takes
    // 128.
    return ::operator new((sizeClass + 1) * FrameClassStep);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (size > LargestPooledFrame) {
        ::operator delete(frame);
        return;
    }
    const std::size_t sizeClass = FrameClassOf(size);
    // The link is written into the freed frame itself, so returning one needs no memory.
    freeFrames[sizeClass] = ::new (frame) FreeFrame{freeFrames[sizeClass]};
}

} // namespace sky::platform
