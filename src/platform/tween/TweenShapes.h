// The shapes of punches and shakes: how far from its start value the animated vector is at a
// given progress (0..1). Pure functions of their arguments, so a shake drawn from the same seed
// is the same shake on every run. GLM and the game's Random.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace sky::platform {

// How many swings (or shake points) a punch or shake of `duration` seconds makes at `vibrato`
// swings per second: at least one unless vibrato is 0. Vibrato is a rate so that short punches
// stay smooth at 60 frames a second (ten swings in a tenth of a second would be noise).
[[nodiscard]] int SwingCount(int vibrato, float duration);

// A punch: the value is thrown out along `punch`, then swings back and forth around its start
// `swings` more times, each swing smaller, and comes to rest exactly on the start at t = 1.
// `elasticity` (0..1) scales the swings against the punch: 1 swings as far back as forward, 0
// never goes behind the start.
[[nodiscard]] glm::vec3 PunchOffset(glm::vec3 punch, float t, int swings, float elasticity);

// A shake: `points` random points visited one after the other, at even times, then back to
// zero at t = 1. Each point lies `strength` away along a direction (per axis: strength x
// direction); each direction is the reverse of the previous one turned by up to `randomness`
// degrees (0: straight back and forth, 180: anywhere). With `fadeOut` the points shrink
// evenly towards the end. The directions are drawn from a Random seeded with `seed`.
[[nodiscard]] glm::vec3 ShakeOffset(std::uint64_t seed, float t, glm::vec3 strength, int points,
                                    float randomness, bool fadeOut);

} // namespace sky::platform
