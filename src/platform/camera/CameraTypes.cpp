/*
 * Enters VirtualCamera in the global TypeRegistry; the registration belongs to no particular
 * world.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/core/TypeRegistry.h"

namespace sky::platform {

void RegisterCameraTypes() {
    TypeRegistry::Global().Register<VirtualCamera>();
}

} // namespace sky::platform
