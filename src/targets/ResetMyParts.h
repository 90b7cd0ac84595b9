// ResetMyParts: puts a group of loose physical pieces back where they started. At start-up it
// records the pose of every active body in its subtree; ResetBomb (an operation for the scene)
// makes the pieces that came loose kinematic again at those poses. Depends on physics.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class RigidBody;
}

namespace sky::targets {

class ResetMyParts final : public platform::Component {
public:
    /* STATE — recorded at start-up, in one order */
    // Every active rigid body in the subtree, the own one included.
    std::vector<platform::Ref<platform::RigidBody>> allBodies;
    // Each body's position relative to its parent.
    std::vector<glm::vec3> startPositions;
    // Each body's world rotation.
    std::vector<glm::quat> startRotation;

    /* OPERATIONS */
    // Every recorded body that is not kinematic becomes kinematic at its recorded pose; kinematic
    // ones are left where they are. Nothing happens before start-up.
    void ResetBomb();

    /* LIFECYCLE */
    void Start() override;

    static void Describe(platform::TypeInfo<ResetMyParts>& t);

private:
    bool started_ = false;
};

} // namespace sky::targets
