/*
 * Turns a camera's settings and its entity's pose into a pixel viewport, view and projection
 * matrices, and conversions between world and screen. GetPixelRect is the base: the aspect, the
 * projection and both conversions derive from it, so they follow the current screen size without
 * stored state. The camera joins the render system's list when enabled and leaves it when
 * disabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

Camera* Camera::Main(World& world) {
    const RenderSystem* system = RenderSystem::Find(world);
    return system ? system->GetMainCamera() : nullptr;
}

Rect Camera::GetPixelRect() const {
    const Screen& screen = RenderSystem::Of(GetWorld()).GetScreen();
    const auto width = static_cast<float>(screen.GetWidth());
    const auto height = static_cast<float>(screen.GetHeight());
    const float left = std::clamp(rect.x, 0.0f, 1.0f);
    const float bottom = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges come from the unclamped origin, so only the visible part remains: x -0.25 with
    // width 0.5 gives 0 to 0.25, not 0 to 0.5.
    const float right = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float top = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {left * width, bottom * height, std::max(right - left, 0.0f) * width,
            std::max(top - bottom, 0.0f) * height};
}

float Camera::GetAspect() const {
    const Rect pixels = GetPixelRect();
    // An empty viewport gets aspect 1, which avoids a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

float Camera::TanHalfFov() const {
    return std::tan(glm::radians(fieldOfView) * 0.5f);
}

glm::mat4 Camera::GetWorldToCameraMatrix() const {
    // The camera's pose without its scale: a scaled camera entity must not squash the view.
    const Transform& transform = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    return glm::perspectiveLH_ZO(glm::radians(fieldOfView), GetAspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const glm::vec4 clip = GetProjectionMatrix() * GetWorldToCameraMatrix() * glm::vec4(worldPoint, 1.0f);
    // In a left-handed perspective w is the depth in front of the camera.
    const float depth = clip.w;
    // Keeps the division finite for points in the camera's own plane; the depth returned below
    // stays unaltered.
    const float w = std::abs(depth) > 1e-12f ? depth : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const Rect pixels = GetPixelRect();
    return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.width, pixels.y + (ndc.y * 0.5f + 0.5f) * pixels.height,
            depth};
}

Ray Camera::ScreenPointToRay(glm::vec3 screenPoint) const {
    const Rect pixels = GetPixelRect();
    // Undoes the mapping of WorldToScreenPoint: pixel 480 in a viewport 1920 wide from 0 gives
    // 0.25, then -0.5. A viewport without width aims at its centre.
    const float ndcX = pixels.width > 0.0f ? (screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f : 0.0f;
    const float ndcY = pixels.height > 0.0f ? (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f : 0.0f;
    const float tanHalf = TanHalfFov();
    // The direction in the camera's own axes, one unit deep.
    const glm::vec3 local{ndcX * tanHalf * GetAspect(), ndcY * tanHalf, 1.0f};
    const Transform& transform = GetTransform();
    const glm::quat rotation = transform.GetRotation();
    // The local direction has depth 1, so scaling it by nearClipPlane lands exactly on the near
    // plane. It must not be normalized before that, or rays off the centre would start short of
    // the plane.
    return {transform.GetPosition() + rotation * (local * nearClipPlane), glm::normalize(rotation * local)};
}

void Camera::OnEnable() {
    RenderSystem::Of(GetWorld()).Cameras().Add(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find(GetWorld())) {
        system->Cameras().Remove(*this);
    }
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("rect", &Camera::rect);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
}

} // namespace sky::platform
