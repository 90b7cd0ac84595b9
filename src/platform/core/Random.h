// The game's one seedable random generator: xoshiro256** seeded through splitmix64, with its own
// range mappings so a seed gives the same draws on every compiler and platform. GLM vectors only.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky::platform {

class Random {
public:
    // Seed used when none is given, so an unseeded run is still reproducible.
    static constexpr std::uint64_t DefaultSeed = 0x5EED5EED5EED5EEDull;

    // Largest raw draw behind every real number: 24 bits, the precision of a float in [0, 1].
    static constexpr std::uint32_t RAW_UNIT_MAX = (1u << 24) - 1u;

    explicit Random(std::uint64_t seed = DefaultSeed) { Seed(seed); }

    // Restarts the sequence; the same seed always gives the same draws.
    void Seed(std::uint64_t seed);
    // The seed last given, and how many times Seed was called: lets another stream derive its
    // own seed from the game's, and start again when the game does, without drawing from it.
    [[nodiscard]] std::uint64_t GetSeed() const { return seed_; }
    [[nodiscard]] std::uint64_t GetSeedings() const { return seedings_; }

    // The next 64 raw bits.
    [[nodiscard]] std::uint64_t NextU64();

    // An integer in [minInclusive, maxExclusive), every value equally likely. Returns
    // minInclusive when maxExclusive <= minInclusive.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);

    // A real number in [minInclusive, maxInclusive]; both ends can come up. Reversed bounds are
    // swapped, so Range(3, 1) behaves as Range(1, 3).
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);

    // A real number in [0, 1], both ends included.
    [[nodiscard]] float Value();

    // A point in (or on) the unit ball, uniformly spread.
    [[nodiscard]] glm::vec3 InsideUnitSphere();

    // A point in (or on) the unit disc in x and y, uniformly spread.
    [[nodiscard]] glm::vec2 InsideUnitCircle();

    // A direction of length 1, uniformly spread over the sphere.
    [[nodiscard]] glm::vec3 OnUnitSphere();

    // How one raw draw in [0, RAW_UNIT_MAX] becomes a real number: 0 gives exactly 0 (or
    // minInclusive), RAW_UNIT_MAX exactly 1 (or maxInclusive). Public so that tests can show
    // both ends are reached without drawing millions of numbers.
    [[nodiscard]] static float UnitFromRaw(std::uint32_t raw);
    [[nodiscard]] static float RangeFromRaw(std::uint32_t raw, float minInclusive, float maxInclusive);

private:
    [[nodiscard]] std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }
    [[nodiscard]] std::uint32_t NextRawUnit() { return static_cast<std::uint32_t>(NextU64() >> 40); }

    std::uint64_t state_[4] = {};
    std::uint64_t seed_ = DefaultSeed;
    std::uint64_t seedings_ = 0;
};

} // namespace sky::platform
