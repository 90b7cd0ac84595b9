/*
 * Checks that a Ref reads null once its object is destroyed, and still does after a new object
 * takes over the same slot index, by destroying one probe and creating another.
 */
#include <gtest/gtest.h>

#include "platform/core/Ref.h"

namespace sky::platform {
namespace {

struct RefProbe : Object {};

TEST(Ref, ReadsNullOnceItsTargetIsDestroyedEvenWhenTheSlotIsReused) {
    auto first = std::make_unique<RefProbe>();
    Ref<RefProbe> ref(first.get());
    EXPECT_EQ(ref.Get(), first.get());
    first.reset();
    EXPECT_FALSE(ref);

    auto second = std::make_unique<RefProbe>();
    EXPECT_EQ(second->GetId().index, ref.GetId().index) << "the freed slot is reused";
    EXPECT_EQ(ref.Get(), nullptr) << "a stale handle never resolves to the slot's new owner";
}

} // namespace
} // namespace sky::platform
