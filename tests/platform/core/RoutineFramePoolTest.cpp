// Routine frames are kept for reuse by size: a routine started after another of about its size
// ended takes that one's frame instead of asking the heap, and frames of other sizes stay apart.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/core/RoutineFramePool.h"

namespace sky::platform {
namespace {

struct SizesCase {
    std::size_t freed;
    std::size_t asked;
    bool sameFrame;
};

TEST(RoutineFramePool, AFreedFrameIsHandedOutAgainForAFrameOfItsSizeOnly) {
    const SizesCase cases[] = {
        {200, 200, true},    // the same routine started again
        {200, 220, true},    // another of about its size
        {200, 400, false},   // a larger one needs a larger frame
        {400, 200, false},   // and a small one does not take a large frame
        {8192, 8192, false}, // larger than any kept frame: from the heap and back each time
    };
    for (const SizesCase& c : cases) {
        void* first = AllocateRoutineFrame(c.freed);
        FreeRoutineFrame(first, c.freed);
        void* second = AllocateRoutineFrame(c.asked);
        if (c.sameFrame) {
            EXPECT_EQ(second, first) << c.freed << " then " << c.asked;
        } else if (c.freed <= 4096) {
            EXPECT_NE(second, first) << c.freed << " then " << c.asked;
        }
        FreeRoutineFrame(second, c.asked);
        // The frame stays usable for all it was asked for.
        void* again = AllocateRoutineFrame(c.asked);
        static_cast<unsigned char*>(again)[c.asked - 1] = 1;
        FreeRoutineFrame(again, c.asked);
    }
}

} // namespace
} // namespace sky::platform
