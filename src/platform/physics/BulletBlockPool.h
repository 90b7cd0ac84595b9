// BulletBlockPool: Bullet's allocator hook routed through free lists of recycled blocks. Bullet's
// broadphase frees and makes tree nodes as objects move between its trees, and colliders rebuilt
// under a scaling parent make and free shapes and objects of the same few sizes: with the blocks
// kept for reuse, a warmed-up game asks the heap for nothing, and Bullet itself runs unchanged.
// The pool only grows (to what the busiest moment held at once); blocks too large or too
// strictly aligned for it go to the heap and back each time.
#pragma once

#include <cstdint>

namespace sky::platform::bullet {

// What Bullet asked the hook for, and how many of those blocks had to come from the heap.
struct BulletAllocationCounts {
    std::uint64_t asked = 0;
    std::uint64_t fromHeap = 0;
};

// Puts the pool behind Bullet's allocator. Only the first call does anything; it must come before
// Bullet allocates anything, since a block goes back to the allocator that made it.
void InstallBulletBlockPool();

// Since the program started (both stay 0 until the pool is installed).
[[nodiscard]] BulletAllocationCounts BulletAllocations();

} // namespace sky::platform::bullet
