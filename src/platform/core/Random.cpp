// xoshiro256** (Blackman and Vigna) with splitmix64 seeding, Lemire's unbiased integer ranges and
// a 24-bit mapping for reals. Only integer arithmetic and exactly rounded float steps, so every
// platform draws the same numbers.
#include "platform/core/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace sky::platform {

namespace {

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t SplitMix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Directions are normalised from points at least this far from the centre (squared), so the
// division never amplifies round-off.
constexpr float MIN_DIRECTION_LENGTH_SQ = 1e-4f;

} // namespace

void Random::Seed(std::uint64_t seed) {
    // splitmix64 is a bijection of its counter, so at most one of four consecutive outputs is 0:
    // the all-zero state xoshiro can never leave is impossible.
    seed_ = seed;
    ++seedings_;
    std::uint64_t mixer = seed;
    for (std::uint64_t& word : state_) {
        word = SplitMix64(mixer);
    }
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span fits 32 bits even for the whole int range; the subtraction is done wide so it
    // cannot overflow.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);

    // Lemire's multiply-and-shift: the high word of raw * span is the pick. Raws whose low word
    // falls below 2^32 mod span would make some picks one draw more likely; they are redrawn.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return RangeFromRaw(NextRawUnit(), minInclusive, maxInclusive);
}

float Random::Value() {
    return UnitFromRaw(NextRawUnit());
}

float Random::UnitFromRaw(std::uint32_t raw) {
    assert(raw <= RAW_UNIT_MAX);
    // Both operands are exact floats and IEEE division rounds exactly: the same on every platform.
    return static_cast<float>(raw) / static_cast<float>(RAW_UNIT_MAX);
}

float Random::RangeFromRaw(std::uint32_t raw, float minInclusive, float maxInclusive) {
    assert(raw <= RAW_UNIT_MAX);
    if (maxInclusive < minInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    // The ends are returned as given: min + (max - min) * 1 need not round back to max.
    if (raw == 0u) {
        return minInclusive;
    }
    if (raw == RAW_UNIT_MAX) {
        return maxInclusive;
    }
    // Double keeps max - min finite for any pair of floats. NOTE: one operation per statement so
    // that no compiler fuses the multiply and add (which would change the last bit on some CPUs).
    const double unit = static_cast<double>(UnitFromRaw(raw));
    const double span = static_cast<double>(maxInclusive) - static_cast<double>(minInclusive);
    const double offset = span * unit;
    const double value = static_cast<double>(minInclusive) + offset;
    return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the spread uniform; on average 1.9 tries.
    for (;;) {
        const glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Separate statements, as above, so the sum is rounded the same everywhere.
        const float xx = p.x * p.x;
        const float yy = p.y * p.y;
        const float zz = p.z * p.z;
        const float xy = xx + yy;
        if (xy + zz <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection from the square; on average 1.27 tries.
    for (;;) {
        const glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float xx = p.x * p.x;
        const float yy = p.y * p.y;
        if (xx + yy <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::OnUnitSphere() {
    // A uniform point in the ball, pushed out to the surface, is uniform over the sphere.
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float xx = p.x * p.x;
        const float yy = p.y * p.y;
        const float zz = p.z * p.z;
        const float xy = xx + yy;
        const float lengthSq = xy + zz;
        if (lengthSq >= MIN_DIRECTION_LENGTH_SQ) {
            return p / std::sqrt(lengthSq);
        }
    }
}

} // namespace sky::platform
