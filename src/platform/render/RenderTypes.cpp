/*
 * Adds the four render components to the global type registry.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace sky::platform {

// Register a new render component here too, or lookups through the registry will not find it.
void RegisterRenderTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
}

} // namespace sky::platform
