// Colours that tests in several files build their scenes with, defined once for the unity build.
#pragma once

#include "platform/core/Color.h"

namespace sky::testing {

inline constexpr platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace sky::testing
