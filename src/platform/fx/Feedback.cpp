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
}

} // namespace sky::platform
