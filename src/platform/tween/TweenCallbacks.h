// The callables a tween holds: completion actions and the getters and setters of the values it
// animates. All are InlineFunctions, so none of them allocates.
#pragma once

#include <string_view>

#include "platform/tween/InlineFunction.h"

namespace sky::platform {

// A completion action, or an action placed on a sequence's timeline.
using TweenCallback = InlineFunction<void()>;

// Reads the value a float tween starts from (once, when the tween starts after its delay).
using FloatGetter = InlineFunction<float()>;
// Writes the animated value, every frame the tween runs.
using FloatSetter = InlineFunction<void(float)>;

// Reads the text a text tween starts from; the view only has to live until the call returns.
using TextGetter = InlineFunction<std::string_view()>;
// Writes the animated text; the view is only valid during the call (copy it).
using TextSetter = InlineFunction<void(std::string_view)>;

} // namespace sky::platform
