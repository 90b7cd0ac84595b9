/*
 * Ties a virtual camera to its world's CameraRig: enabling joins it, disabling leaves it, and the
 * rig alone holds which camera is live. The described fields are the settings reflection can
 * reach.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraRig.h"
#include "platform/core/World.h"

namespace sky::platform {

bool VirtualCamera::IsLive() const {
    const CameraRig* rig = CameraRig::Find(GetWorld());
    return rig != nullptr && rig->GetLiveCamera() == this;
}

void VirtualCamera::OnEnable() {
    CameraRig::Of(GetWorld()).Join(*this);
}

void VirtualCamera::OnDisable() {
    // Find may give null where Of gives a reference, so with no rig there is nothing to leave.
    if (CameraRig* rig = CameraRig::Find(GetWorld())) {
        rig->Leave(*this);
    }
}

void VirtualCamera::Describe(TypeInfo<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("followDamping", &VirtualCamera::followDamping);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("blendTime", &VirtualCamera::blendTime);
    t.Field("blendEase", &VirtualCamera::blendEase);
}

} // namespace sky::platform
