// Counts Bullet's allocations. Bullet allocates through its own btAlignedAlloc (objects with its
// aligned operator new included), which the game routes through its pool of recycled blocks
// (platform/physics/BulletBlockPool.h) rather than operator new, so the program-wide counter of
// support/AllocationCounter.h never sees it. Both of the pool's figures are read: what Bullet
// asked for, and what of that reached the heap.
#pragma once

#include <cstdint>

namespace sky::bench {

// How many blocks Bullet has asked for since the program started.
[[nodiscard]] std::uint64_t BulletAllocationsSoFar();

// Allocations from both allocators (operator new and Bullet's) since a starting point.
class BothAllocators {
public:
    BothAllocators();
    [[nodiscard]] std::uint64_t New() const;
    // Blocks Bullet asked its allocator for.
    [[nodiscard]] std::uint64_t Bullet() const;
    // Of those, the blocks the pool had to take from the heap.
    [[nodiscard]] std::uint64_t BulletHeap() const;

private:
    std::uint64_t newStart_;
    std::uint64_t bulletStart_;
    std::uint64_t bulletHeapStart_;
};

} // namespace sky::bench
