// Granting resolution requests as asked, nothing else: what the render step does without any
// backend (RenderSystem::Render), kept identical.
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/render/RenderSystem.h"

namespace sky::platform {

void HeadlessBackend::DrawFrame(World& world) {
    // A display of any size would give what was asked.
    Screen& screen = RenderSystem::Of(world).GetScreen();
    if (const std::optional<ResolutionRequest> request = screen.TakeRequest()) {
        screen.SetSize(request->width, request->height, request->mode);
    }
}

} // namespace sky::platform
