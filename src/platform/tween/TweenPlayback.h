// Playing one tween: where its clock puts it (delay, round, direction, ease) and what that
// writes to its target. No lifetimes and no completion actions here; the tween system decides
// those. The caller makes sure the target still exists.
#pragma once

#include <string>

namespace sky::platform {

class Object;
class Random;
struct TweenAnimation;

enum class PlayState {
    // Still in its delay: nothing read or written yet.
    Waiting,
    Playing,
    // Its end value has been written.
    Finished,
};

// Seconds of slack when comparing times: durations arrive as floats (0.1 s is 1.5e-9 s long
// as a float), frames as exact sixtieths. Far below one frame.
inline constexpr double TWEEN_TIME_EPSILON = 1e-5;

// Brings the tween to `elapsed` seconds of its own clock (delay included): reads its start
// values the first time its delay has passed, then writes the value for that moment.
// `target` is the tween's Transform, or the owner of a value tween. `scratch` is reused for
// composing text so that no frame allocates.
PlayState PlayTo(TweenAnimation& tween, Object& target, double elapsed, Random& random, std::string& scratch);

// Writes the tween's end value at once (reading its start values first if it had not started):
// the end of its last round, or of the round in progress when it loops for ever.
void PlayToEnd(TweenAnimation& tween, Object& target, Random& random, std::string& scratch);

} // namespace sky::platform
