// FixAnimRot: turns one bone of an animated character by a fixed offset about the bone's own axes
// once the animators have posed it for the frame (a model whose bone points the wrong way).
// Depends on the transform hierarchy only; the work is in LateUpdate, which runs after animators.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sky::targets {

class FixAnimRot final : public platform::Component {
public:
    /* SETTINGS */
    // The bone to correct (required; "No Bone Found" is logged at start-up without it).
    platform::Ref<platform::Transform> Bone;
    // Extra turn about the bone's own axes, Euler degrees (z, then x, then y). Usually zero.
    glm::vec3 Offset{0.0f};
    // While true the correction is no longer applied. Usually false.
    bool IsPlayerDead = false;

    /* OPERATIONS */
    void PlayerIsDead(bool playerDead) { IsPlayerDead = playerDead; }

    /* LIFECYCLE */
    void Start() override;
    // new bone rotation = its rotation as animated x rotation(Offset).
    void LateUpdate() override;

    static void Describe(platform::TypeInfo<FixAnimRot>& t);

private:
    // NOTE: the correction composes onto the pose the animation left. A bone that nothing posed
    // again since the last correction still holds that correction, so it is composed onto the
    // pose remembered from before it instead of turning the bone further every frame.
    platform::Ref<platform::Transform> correctedBone_;
    glm::quat animatedPose_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat correctedPose_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace sky::targets
