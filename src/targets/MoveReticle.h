// MoveReticle: keeps a ground marker under a moving entity (the shadow spot under a falling bomb),
// following it in x and z at a fixed small height. Depends on the transform hierarchy only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sky::targets {

class MoveReticle final : public platform::Component {
public:
    /* SETTINGS */
    // The entity the marker stays under; without it the marker stays put.
    platform::Ref<platform::Transform> parentTrans;

    /* STATE */
    platform::Ref<platform::Transform> localTrans;
    // Where the marker was last placed, world units.
    glm::vec3 movePos{0.0f};

    // World height of the marker, just above the ground so it never flickers into it. 0.1.
    static constexpr float MARKER_HEIGHT = 0.1f;

    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    static void Describe(platform::TypeInfo<MoveReticle>& t);
};

} // namespace sky::targets
