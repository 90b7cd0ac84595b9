// The game's random generator: reproducible sequences, integer and real ranges with the right
// ends, and points in and on the unit shapes. Uses Random.h and GLM.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"

namespace sky::platform {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequenceAndReseedingStartsItAgain) {
    Random a(42);
    Random b(42);
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextU64());
        EXPECT_EQ(b.NextU64(), first.back()) << "draw " << i;
    }
    // Mixed kinds of draws stay in step too.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    }
    a.Seed(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.NextU64(), first[i]) << "draw " << i << " after reseeding";
    }
    EXPECT_EQ(Random().NextU64(), Random(Random::DefaultSeed).NextU64());
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    const std::uint64_t seeds[] = {0, 1, 2, 42, Random::DefaultSeed, ~0ull};
    std::vector<std::array<std::uint64_t, 4>> starts;
    for (std::uint64_t seed : seeds) {
        Random random(seed);
        std::array<std::uint64_t, 4> start{};
        for (std::uint64_t& value : start) {
            value = random.NextU64();
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            for (std::size_t k = 0; k < start.size(); ++k) {
                EXPECT_NE(start[k], starts[i][k])
                    << "seeds " << seed << " and " << seeds[i] << ", draw " << k;
            }
        }
        starts.push_back(start);
    }
}

// These values were produced once by this implementation (and agree with an independent
// rendering of xoshiro256** and splitmix64 as published). They are not a correctness oracle:
// they pin the algorithm, so that a change of generator, seeding or mapping, or a platform
// that draws differently, fails here instead of silently changing every seeded level.
TEST(Random, OneSeedDrawsTheSameNumbersOnEveryPlatform) {
    Random raw(12345);
    const std::uint64_t expectedRaw[] = {0xbe6a36374160d49bull, 0x214aaa0637a688c6ull, 0xf69d16de9954d388ull,
                                         0x0c60048c4e96e033ull, 0x8e2076aeed51c648ull};
    for (std::uint64_t expected : expectedRaw) {
        EXPECT_EQ(raw.NextU64(), expected);
    }

    Random integers(12345);
    const int expectedIntegers[] = {74, 13, 96, 4, 55, 1, 15, 29};
    for (int expected : expectedIntegers) {
        EXPECT_EQ(integers.Range(0, 100), expected);
    }

    // The top 24 bits of each raw draw over 2^24 - 1, compared bit for bit.
    Random reals(12345);
    const float expectedReals[] = {12479030.0f / 16777215.0f, 2181802.0f / 16777215.0f,
                                   16162070.0f / 16777215.0f};
    for (float expected : expectedReals) {
        EXPECT_EQ(reals.Value(), expected);
    }
}

TEST(Random, IntegerRangesNeverReachTheUpperBoundAndHitEveryValueAboutEquallyOften) {
    struct Row {
        int min;
        int max;
    };
    const Row rows[] = {{0, 3}, {-3, 2}, {5, 6}, {-1, 0}, {0, 10}, {INT_MAX - 2, INT_MAX}};
    Random random(7);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "Range(" << row.min << ", " << row.max << ")");
        const int span = row.max - row.min;
        const int drawsPerValue = 2000;
        std::vector<int> counts(static_cast<std::size_t>(span), 0);
        for (int i = 0; i < span * drawsPerValue; ++i) {
            const int value = random.Range(row.min, row.max);
            ASSERT_GE(value, row.min);
            ASSERT_LT(value, row.max);
            ++counts[static_cast<std::size_t>(value - row.min)];
        }
        // One standard deviation is about 45 draws here; 300 is far outside chance.
        for (int k = 0; k < span; ++k) {
            EXPECT_NEAR(counts[static_cast<std::size_t>(k)], drawsPerValue, 300) << "value " << row.min + k;
        }
    }
}

TEST(Random, EmptyOrReversedIntegerRangesGiveTheMinimum) {
    struct Row {
        int min;
        int max;
    };
    const Row rows[] = {{4, 4}, {7, 2}, {-5, -5}, {INT_MAX, INT_MIN}};
    Random random(3);
    for (const Row& row : rows) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(random.Range(row.min, row.max), row.min)
                << "Range(" << row.min << ", " << row.max << ")";
        }
    }
}

TEST(Random, TheWholeIntRangeWorksWithoutOverflowAndAHugeSpanIsNotBiased) {
    Random random(11);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);

    // A span of 3 * 2^30: reducing 32 raw bits by remainder would put half of all draws in the
    // lowest third. Unbiased, a third land there (standard deviation about 0.003).
    const int draws = 30000;
    int lowThird = 0;
    for (int i = 0; i < draws; ++i) {
        lowThird += random.Range(INT_MIN, 1 << 30) < -(1 << 30) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.02);
}

// Value() and Range(float, float) map the top 24 bits of a draw, which take every value from 0 to
// RAW_UNIT_MAX, so both ends of a real range come up exactly when the mapping returns them for
// those two raws.
TEST(Random, RealRangesReturnBothEndsExactlyForTheExtremeRawDraws) {
    EXPECT_EQ(Random::UnitFromRaw(0), 0.0f);
    EXPECT_EQ(Random::UnitFromRaw(Random::RAW_UNIT_MAX), 1.0f);
    EXPECT_LT(Random::UnitFromRaw(Random::RAW_UNIT_MAX - 1), 1.0f);
    EXPECT_GT(Random::UnitFromRaw(1), 0.0f);

    const float big = std::numeric_limits<float>::max();
    struct Row {
        float min;
        float max;
        float expectedLow;
        float expectedHigh;
    };
    const Row rows[] = {
        {0.0f, 1.0f, 0.0f, 1.0f},       {-1.0f, 1.0f, -1.0f, 1.0f}, {0.1f, 0.7f, 0.1f, 0.7f},
        {-1e30f, 1e30f, -1e30f, 1e30f}, {-big, big, -big, big},     {2.5f, 2.5f, 2.5f, 2.5f},
        {3.0f, 1.0f, 1.0f, 3.0f}, // reversed bounds are swapped
    };
    const std::uint32_t inner[] = {1u, 2u, Random::RAW_UNIT_MAX / 2u, Random::RAW_UNIT_MAX - 2u,
                                   Random::RAW_UNIT_MAX - 1u};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "Range(" << row.min << ", " << row.max << ")");
        EXPECT_EQ(Random::RangeFromRaw(0, row.min, row.max), row.expectedLow);
        EXPECT_EQ(Random::RangeFromRaw(Random::RAW_UNIT_MAX, row.min, row.max), row.expectedHigh);
        float previous = row.expectedLow;
        for (std::uint32_t raw : inner) {
            const float value = Random::RangeFromRaw(raw, row.min, row.max);
            EXPECT_GE(value, previous) << "raw " << raw << " steps backwards";
            EXPECT_LE(value, row.expectedHigh) << "raw " << raw;
            previous = value;
        }
    }
}

TEST(Random, RealDrawsStayWithinBothBoundsAndSpreadAcrossThem) {
    struct Row {
        float min;
        float max;
    };
    const Row rows[] = {{0.0f, 1.0f}, {-2.0f, 6.0f}, {0.1f, 0.7f}, {10.0f, -10.0f}, {1e6f, 1e6f + 64.0f}};
    Random random(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "Range(" << row.min << ", " << row.max << ")");
        const float low = std::min(row.min, row.max);
        const float high = std::max(row.min, row.max);
        const int draws = 10000;
        double sum = 0.0;
        for (int i = 0; i < draws; ++i) {
            const float value = random.Range(row.min, row.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            sum += value;
        }
        // The mean of a uniform draw sits mid-range; a mapping stuck at one end fails by far.
        EXPECT_NEAR(sum / draws, (low + high) / 2.0, (high - low) * 0.02);
    }
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

// The share of points close to the centre tells a uniform spread from one that piles up there
// (a random radius, for example): inside half the radius lie 1/8 of a ball and 1/4 of a disc.
TEST(Random, PointsFillTheUnitBallAndDiscEvenlyAndDirectionsHaveLengthOne) {
    Random random(9);
    const int draws = 20000;

    int ballCore = 0;
    glm::vec3 ballMean{0.0f};
    for (int i = 0; i < draws; ++i) {
        const glm::vec3 p = random.InsideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        ballCore += glm::dot(p, p) < 0.25f ? 1 : 0;
        ballMean += p / static_cast<float>(draws);
    }
    EXPECT_NEAR(static_cast<double>(ballCore) / draws, 1.0 / 8.0, 0.015);
    EXPECT_LT(glm::length(ballMean), 0.03f);

    int discCore = 0;
    glm::vec2 discMean{0.0f};
    for (int i = 0; i < draws; ++i) {
        const glm::vec2 p = random.InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        discCore += glm::dot(p, p) < 0.25f ? 1 : 0;
        discMean += p / static_cast<float>(draws);
    }
    EXPECT_NEAR(static_cast<double>(discCore) / draws, 1.0 / 4.0, 0.02);
    EXPECT_LT(glm::length(discMean), 0.03f);

    // Uniform on the sphere: bands of equal height hold equal area (Archimedes' hat box), so
    // |coordinate| > 0.9 holds 10% of the directions on each axis. Directions pushed out from a
    // cube would crowd towards its corners and thin out there.
    glm::vec3 sphereMean{0.0f};
    glm::ivec3 nearAxis{0};
    for (int i = 0; i < draws; ++i) {
        const glm::vec3 d = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(d), 1.0f, 1e-6f);
        sphereMean += d / static_cast<float>(draws);
        for (int k = 0; k < 3; ++k) {
            nearAxis[k] += std::abs(d[k]) > 0.9f ? 1 : 0;
        }
    }
    EXPECT_LT(glm::length(sphereMean), 0.03f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(static_cast<double>(nearAxis[k]) / draws, 0.1, 0.01) << "axis " << k;
    }
}

} // namespace
} // namespace sky::platform
