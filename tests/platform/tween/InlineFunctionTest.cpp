// InlineFunction: what a tween holds its actions in. Captures must live exactly as long as the
// callable that holds them, through moves and resets.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/tween/InlineFunction.h"

namespace sky::platform {
namespace {

// Counts how many copies of itself are alive.
struct Tracked {
    // Points at a counter owned by the test, which has to outlive the callables that hold a
    // Tracked.
    int* alive;
    explicit Tracked(int* counter) : alive(counter) { ++*alive; }
    Tracked(const Tracked& other) : alive(other.alive) { ++*alive; }
    // A moved-from Tracked still counts until it is destroyed. So a count of 1 after a move proves
    // that the source's capture was destroyed, not just emptied.
    Tracked(Tracked&& other) noexcept : alive(other.alive) { ++*alive; }
    ~Tracked() { --*alive; }
};

TEST(InlineFunctions, CapturesLiveExactlyAsLongAsTheCallableHoldingThem) {
    int alive = 0;
    {
        // The temporary lambda is gone by the end of the statement, leaving the one capture inside
        // the callable.
        InlineFunction<int(int)> add = [tracked = Tracked(&alive), offset = 5](int x) { return x + offset; };
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(add(2), 7);

        InlineFunction<int(int)> moved = std::move(add);
        EXPECT_EQ(alive, 1) << "a move hands the capture over";
        EXPECT_FALSE(add);
        EXPECT_EQ(moved(10), 15);

        InlineFunction<int(int)> other = [tracked = Tracked(&alive)](int x) { return -x; };
        EXPECT_EQ(alive, 2);
        // The old lambda, which negates, is destroyed and the adding one takes its place, so
        // other(1) gives 1 + 5 = 6.
        other = std::move(moved);
        EXPECT_EQ(alive, 1) << "assigning destroys what was held before";
        EXPECT_EQ(other(1), 6);

        other.Reset();
        EXPECT_EQ(alive, 0);
        EXPECT_FALSE(other);

        // Left filled so that the end of the scope has a capture to destroy. The emptied callables
        // end there too and must not destroy theirs again, which would take the count below zero.
        InlineFunction<int(int)> kept = [tracked = Tracked(&alive)](int x) { return x; };
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "destroyed with the callable";
}

TEST(InlineFunctions, HoldStatefulLambdasAndTextWithoutLosingEitherThroughMoves) {
    // The string capture needs a real move and destruction, so copying its bytes would not do, and
    // the mutable counter shows that calls change the stored lambda itself.
    InlineFunction<std::string(std::string_view)> greet = [prefix = std::string("Level "),
                                                           calls = 0](std::string_view n) mutable {
        ++calls;
        return prefix + std::string(n) + " #" + std::to_string(calls);
    };
    EXPECT_EQ(greet("5"), "Level 5 #1");
    InlineFunction<std::string(std::string_view)> moved = std::move(greet);
    EXPECT_EQ(moved("6"), "Level 6 #2") << "the count moved with it";
    const InlineFunction<void()> empty = nullptr;
    EXPECT_FALSE(empty);
}

} // namespace
} // namespace sky::platform
