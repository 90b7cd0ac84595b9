// How a value between a minimum and a maximum becomes the share of a bar that is filled; shared
// by the straight and the radial progress bars. No dependencies.
#pragma once

namespace sky::platform {

// 0 at `min`, 1 at `max`, clamped in between. A reversed range (min above max) fills as the value
// falls towards max. An empty range (min equal to max), or a value that is not a number, shows
// an empty bar rather than dividing by zero.
[[nodiscard]] float BarFill(float current, float min, float max);

} // namespace sky::platform
