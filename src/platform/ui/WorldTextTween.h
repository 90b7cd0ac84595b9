// A text tween on a world text (counters over heads, scores on the level): the text as it stands
// is animated to `to` through the tween library. One at a time: a new one replaces one still
// under way (which would otherwise write over it and end on its old text), and a text destroyed
// on the way ends it. Depends on the tween library.
#pragma once

#include <string_view>

#include "platform/tween/TextScramble.h"
#include "platform/tween/TweenSetup.h"

namespace sky::platform {

class WorldText;

// Over `seconds` of game time; `scrambleChars` is read by ScrambleMode::Custom only.
TweenSetup TweenWorldText(WorldText& text, std::string_view to, float seconds,
                          ScrambleMode scramble = ScrambleMode::None, std::string_view scrambleChars = {});

} // namespace sky::platform
