#include "platform/camera/CameraPose.h"

namespace sky::platform {

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight) {
    // The ends are returned as they are, so a finished blend lands on the target bit for bit.
    // Weights beyond 0..1 (eases that overshoot) carry on past the ends.
    if (weight == 0.0f) {
        return from;
    }
    if (weight == 1.0f) {
        return to;
    }
    CameraPose blended;
    blended.position = glm::mix(from.position, to.position, weight);
    // GLM's slerp takes the short way round (it flips q to -q when needed).
    blended.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    blended.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, weight);
    return blended;
}

} // namespace sky::platform
