// Counts Bullet's heap allocations. Bullet allocates through its own btAlignedAlloc (objects with
// its aligned operator new included), which ends in malloc rather than in operator new, so the
// program-wide counter of support/AllocationCounter.h never sees it. Linking this in routes both
// of Bullet's allocator hooks through counting, malloc-backed functions before main runs.
#pragma once

#include <cstdint>

namespace sky::bench {

// How many blocks Bullet has allocated since the program started.
[[nodiscard]] std::uint64_t BulletAllocationsSoFar();

// Allocations from both allocators (operator new and Bullet's) since a starting point.
class BothAllocators {
public:
    BothAllocators();
    [[nodiscard]] std::uint64_t New() const;
    [[nodiscard]] std::uint64_t Bullet() const;

private:
    std::uint64_t newStart_;
    std::uint64_t bulletStart_;
};

} // namespace sky::bench
