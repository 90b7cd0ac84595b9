/*
 * BothAllocators saves the running totals of operator new and of Bullet's pool when built, and
 * each getter subtracts its saved start from the current total.
 */
#include "BulletAllocationCounter.h"

#include "platform/physics/BulletBlockPool.h"
#include "support/AllocationCounter.h"

namespace sky::bench {

using platform::bullet::BulletAllocations;

std::uint64_t BulletAllocationsSoFar() {
    return BulletAllocations().asked;
}

BothAllocators::BothAllocators()
    : newStart_(testing::AllocationsSoFar()), bulletStart_(BulletAllocations().asked),
      bulletHeapStart_(BulletAllocations().fromHeap) {}

std::uint64_t BothAllocators::New() const {
    return testing::AllocationsSoFar() - newStart_;
}

std::uint64_t BothAllocators::Bullet() const {
    return BulletAllocations().asked - bulletStart_;
}

// Stays at 0 while Bullet() grows if recycled blocks meet the requests, since those raise asked
// but not fromHeap.
std::uint64_t BothAllocators::BulletHeap() const {
    return BulletAllocations().fromHeap - bulletHeapStart_;
}

} // namespace sky::bench
