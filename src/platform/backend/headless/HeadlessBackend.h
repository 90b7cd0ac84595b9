// HeadlessBackend: the render step of a run without a display (the balancing runner, servers):
// nothing is drawn, and a resolution request is granted exactly as asked, the way the render
// model behaves with no backend at all, so a scene runs the same frames either way.
#pragma once

#include "platform/render/RenderBackend.h"

namespace sky::platform {

class HeadlessBackend final : public RenderBackend {
public:
    void DrawFrame(World& world) override;
};

} // namespace sky::platform
