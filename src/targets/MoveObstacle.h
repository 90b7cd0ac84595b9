// MoveObstacle: slides an obstacle from where it starts to a second place, once, or back and forth
// for ever with a pause before each leg. Started once at start-up; the tweens run on whether the
// entity is active or not. Depends on the tweens.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

namespace sky::targets {

class MoveObstacle final : public platform::Component {
public:
    /* SETTINGS */
    // Where it goes, relative to its parent (a local position, not an offset).
    glm::vec3 moveTo{0.0f};
    // Seconds per leg. Usually 1.
    float moveTime = 1.0f;
    // Curve of each leg when looping; a single move uses the tweens' default curve.
    platform::Ease easeFun = platform::Ease::Linear;
    // Back and forth for ever instead of once. Usually false.
    bool loop = false;
    // Seconds of pause before each outward leg when looping. Usually 0.
    float delayStart = 0.0f;
    // Seconds of pause before each return leg. Usually 0.
    float delayEnd = 0.0f;

    /* STATE */
    platform::Ref<platform::Transform> localTrans;
    // Local position at start-up, where each return leg ends.
    glm::vec3 startPos{0.0f};

    /* LIFECYCLE */
    void Start() override;

    static void Describe(platform::TypeInfo<MoveObstacle>& t);

private:
    void MoveOut();
    void MoveBack();
};

} // namespace sky::targets
