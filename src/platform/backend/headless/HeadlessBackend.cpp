// Granting resolution requests as asked, nothing else: what the render step does without any
// backend (RenderSystem::Render), kept identical.
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/render/RenderSystem.h"

namespace sky::platform {

void HeadlessBackend::DrawFrame(World& world) {
    RenderSystem::Of(world).GetScreen().GrantRequestAsAsked();
}

} // namespace sky::platform
