// The marker's rotation is left alone: only its world position follows.
#include "targets/MoveReticle.h"

namespace sky::targets {

void MoveReticle::Start() {
    localTrans = &GetTransform();
}

void MoveReticle::Update() {
    const platform::Transform* parent = parentTrans.Get();
    if (parent == nullptr) {
        return;
    }
    const glm::vec3 followed = parent->GetPosition();
    movePos = {followed.x, MARKER_HEIGHT, followed.z};
    GetTransform().SetPosition(movePos);
}

void MoveReticle::Describe(platform::TypeInfo<MoveReticle>& t) {
    t.Field("parentTrans", &MoveReticle::parentTrans);
}

} // namespace sky::targets
