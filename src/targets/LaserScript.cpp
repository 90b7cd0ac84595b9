// One ray per frame; a frame whose ray meets nothing leaves the line and reticle as they were.
#include "targets/LaserScript.h"

#include <glm/glm.hpp>

#include "flow/GameTags.h"
#include "platform/core/Color.h"
#include "platform/core/Maths.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiLayout.h"

namespace sky::targets {

namespace {

// The reticle: red over a target or a bomb, white elsewhere.
constexpr platform::Color ON_TARGET{1.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color OFF_TARGET{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void LaserScript::Start() {
    _lineRenderer = GetComponent<platform::LineRenderer>();
    _myCam = platform::Camera::Main(GetWorld());
}

void LaserScript::Update() {
    platform::Transform& own = GetTransform();
    const glm::vec3 origin = own.GetPosition();
    const std::optional<platform::RaycastHit> hit =
        platform::Physics(GetWorld()).Raycast(origin, -own.Right(), RANGE, layerMask);
    if (!hit) {
        return;
    }
    const float distance = glm::distance(origin, hit->point);
    if (platform::LineRenderer* line = _lineRenderer.Get();
        line != nullptr && line->GetPositionCount() >= 2) {
        const glm::vec3 end = line->GetPosition(1);
        line->SetPosition(1, {-distance, end.y, end.z});
    }

    platform::Image* image = reticle.Get();
    if (image == nullptr) {
        return;
    }
    const platform::Camera* camera = _myCam.Get();
    if (image->IsActiveAndEnabled() && camera != nullptr) {
        const glm::vec3 screen = camera->WorldToScreenPoint(hit->point);
        // NOTE: a point behind the camera has a mirrored, meaningless screen position; the reticle
        // stays where it last was rather than jumping across the screen.
        if (screen.z > 0.0f) {
            const platform::Screen& size = platform::RenderSystem::Of(GetWorld()).GetScreen();
            platform::MoveToScreenPoint(
                image->GetEntity(), {screen.x, screen.y},
                {static_cast<float>(size.GetWidth()), static_cast<float>(size.GetHeight())});
        }
    }
    const platform::Collider* collider = hit->collider.Get();
    const bool onTarget = collider != nullptr && (collider->GetEntity().GetTag() == flow::GameTags::Target ||
                                                  collider->GetEntity().GetTag() == flow::GameTags::Bomb);
    image->color = onTarget ? ON_TARGET : OFF_TARGET;
}

void LaserScript::Describe(platform::TypeInfo<LaserScript>& t) {
    t.Field("layerMask", &LaserScript::layerMask);
    t.Field("reticle", &LaserScript::reticle);
}

} // namespace sky::targets
