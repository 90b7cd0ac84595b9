/*
 * Limits a group's opacity on reading, leaving the stored alpha as it was set.
 */
#include "platform/ui/FadeGroup.h"

#include <algorithm>

namespace sky::platform {

float FadeGroup::GetClampedAlpha() const {
    return std::clamp(alpha, 0.0f, 1.0f);
}

void FadeGroup::Describe(TypeInfo<FadeGroup>& t) {
    t.Field("alpha", &FadeGroup::alpha);
}

} // namespace sky::platform
