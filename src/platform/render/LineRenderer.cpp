/*
 * Edits and reads the points of a line, and keeps the line in the render system's list while it is
 * enabled. Writes outside the list are logged and dropped, while reads there quietly give the
 * origin.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

void LineRenderer::SetPositionCount(int count) {
    // Must come before the cast below, which would turn -1 into an enormous unsigned size.
    if (count < 0) {
        Log::Error("RENDER: [" + GetName() + "] line position count " + std::to_string(count) + " refused");
        return;
    }
    // Points cut off by shrinking are lost: going from 3 to 1 and back to 3 leaves the last two at
    // the origin.
    positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (!IndexExists(index)) {
        Log::Error("RENDER: [" + GetName() + "] line has no point " + std::to_string(index) + " (" +
                   std::to_string(GetPositionCount()) + " points)");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return IndexExists(index) ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

glm::vec3 LineRenderer::GetWorldPosition(int index) const {
    const glm::vec3 stored = GetPosition(index);
    // In local space an index outside the list therefore gives the transformed local origin, not
    // the world's.
    return useWorldSpace ? stored : GetTransform().TransformPoint(stored);
}

void LineRenderer::OnEnable() {
    RenderSystem::Of(GetWorld()).Lines().Add(*this);
}

void LineRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find(GetWorld())) {
        system->Lines().Remove(*this);
    }
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("width", &LineRenderer::width);
    t.Field("color", &LineRenderer::color);
    t.Field("material", &LineRenderer::material);
}

} // namespace sky::platform
