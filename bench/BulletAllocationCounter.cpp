#include "BulletAllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>

#include "support/AllocationCounter.h"

namespace sky::bench {
namespace {

// One thread, like the game.
std::uint64_t bulletAllocations = 0;

void* CountedAlloc(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        ++bulletAllocations;
    }
    return block;
}

void* CountedAlignedAlloc(std::size_t size, int alignment) {
    void* block = nullptr;
    const std::size_t align =
        alignment < static_cast<int>(sizeof(void*)) ? sizeof(void*) : static_cast<std::size_t>(alignment);
    if (posix_memalign(&block, align, size == 0 ? 1 : size) != 0) {
        return nullptr;
    }
    ++bulletAllocations;
    return block;
}

void CountedFree(void* block) {
    std::free(block);
}

// NOTE: installed during static initialisation, before any Bullet object exists: a block must be
// freed by the allocator that made it. With the aligned hook set, the plain one only serves
// Bullet's few unaligned allocations, so no block is counted twice.
const bool installed = [] {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    btAlignedAllocSetCustomAligned(&CountedAlignedAlloc, &CountedFree);
    return true;
}();

} // namespace

std::uint64_t BulletAllocationsSoFar() {
    return bulletAllocations;
}

BothAllocators::BothAllocators() : newStart_(testing::AllocationsSoFar()), bulletStart_(bulletAllocations) {}

std::uint64_t BothAllocators::New() const {
    return testing::AllocationsSoFar() - newStart_;
}

std::uint64_t BothAllocators::Bullet() const {
    return bulletAllocations - bulletStart_;
}

} // namespace sky::bench
