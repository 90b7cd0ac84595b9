/*
 * Describes the effect record to reflection as one flat list, with the fields of all four kinds
 * side by side whichever kind an entry is.
 */
#include "platform/fx/Feedback.h"

#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace sky::platform {

void Feedback::Describe(TypeInfo<Feedback>& t) {
    t.Field("kind", &Feedback::kind);
    t.Field("delay", &Feedback::delay);
    t.Field("particles", &Feedback::particles);
    t.Field("moveToPlayPosition", &Feedback::moveToPlayPosition);
    t.Field("punchTarget", &Feedback::punchTarget);
    t.Field("punch", &Feedback::punch);
    t.Field("vibrato", &Feedback::vibrato);
    t.Field("elasticity", &Feedback::elasticity);
    t.Field("amplitude", &Feedback::amplitude);
    t.Field("frequency", &Feedback::frequency);
    t.Field("duration", &Feedback::duration);
    t.Field("clip", &Feedback::clip);
    t.Field("volume", &Feedback::volume, {0.0f, 1.0f});
    // Within this range the lowest pitch, 1 - pitchSpread, stays at 0.5 or above and so never
    // reaches zero.
    t.Field("pitchSpread", &Feedback::pitchSpread, {0.0f, 0.5f});
    t.Field("volumeSpread", &Feedback::volumeSpread, {0.0f, 1.0f});
    t.Field("spatial", &Feedback::spatial);
}

} // namespace sky::platform
