// Nearness and heading are measured across the ground and only the yaw changes, so a thrower
// standing higher or lower never tips the entity over.
#include "targets/FaceNearestInView.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/Maths.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky::targets {

namespace {

// A flattened direction this short (units) has no heading: the target stands on the entity.
constexpr float MIN_HEADING_LENGTH = 1e-5f;

} // namespace

void FaceNearestInView::Start() {
    if (!view) {
        view = GetComponent<FieldOfView>();
    }
}

void FaceNearestInView::Update() {
    const FieldOfView* seen = view.Get();
    if (seen == nullptr) {
        return;
    }
    if (const RagdollScript* body = ragdoll.Get(); body != nullptr && (body->IsRagDoll || body->GotAimed)) {
        return;
    }
    platform::Transform& own = GetTransform();
    const glm::vec3 at = own.GetPosition();
    const platform::Transform* nearest = nullptr;
    float nearestSq = 0.0f;
    for (const platform::Ref<platform::Transform>& target : seen->visibleTargets) {
        const platform::Transform* candidate = target.Get();
        if (candidate == nullptr || candidate == &own) {
            continue;
        }
        glm::vec3 to = candidate->GetPosition() - at;
        to.y = 0.0f;
        const float distanceSq = glm::dot(to, to);
        // One standing on the entity gives no heading to turn to.
        if (distanceSq <= MIN_HEADING_LENGTH * MIN_HEADING_LENGTH) {
            continue;
        }
        if (nearest == nullptr || distanceSq < nearestSq) {
            nearest = candidate;
            nearestSq = distanceSq;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    glm::vec3 heading = nearest->GetPosition() - at;
    heading.y = 0.0f;
    const glm::quat facing = own.GetRotation();
    const glm::quat goal = platform::LookRotation(heading);
    const float remaining = glm::degrees(2.0f * std::acos(glm::min(1.0f, std::abs(glm::dot(facing, goal)))));
    const float step = turnSpeed * GetWorld().GetTime().DeltaTime();
    own.SetRotation(remaining <= step ? goal : platform::Slerp(facing, goal, step / remaining));
}

void FaceNearestInView::Describe(platform::TypeInfo<FaceNearestInView>& t) {
    t.Field("view", &FaceNearestInView::view);
    t.Field("ragdoll", &FaceNearestInView::ragdoll);
    t.Field("turnSpeed", &FaceNearestInView::turnSpeed);
}

} // namespace sky::targets
