// One scanning routine per component; it ends with the entity's activity and is made again on
// the next activation.
#include "targets/FieldOfView.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky::targets {

namespace {

// A direction this short (units) is no direction: the target sits on the viewer.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

// Degrees between two directions, 0 when either is zero.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos gives NaN; NaN fails the cone test,
    // so a target dead ahead would be dropped.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

} // namespace

// A scan adds at most one entry per slot of found_, so with this room reserved the push_back calls
// never reallocate.
void FieldOfView::Awake() {
    visibleTargets.reserve(MAX_TARGETS);
}

void FieldOfView::Start() {
    localTrans = &GetTransform();
    EnsureScanning();
}

void FieldOfView::OnEnable() {
    EnsureScanning();
}

void FieldOfView::EnsureScanning() {
    // Start and OnEnable both come here; without this check two loops would scan side by side.
    if (!GetWorld().Routines().IsRunning(scanning_)) {
        scanning_ = StartRoutine(ScanForever());
    }
}

platform::Routine FieldOfView::ScanForever() {
    while (true) {
        // The wait comes first, so the list stays empty until wait1Min has passed; the setting is
        // read again on each pass.
        co_await platform::Seconds(wait1Min);
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    const platform::Transform& own = GetTransform();
    const glm::vec3 eye = own.GetPosition();
    const glm::vec3 forward = own.Forward();
    const int count = platform::Physics(GetWorld()).OverlapSphere(eye, viewRadius, found_, targetMask);
    for (int i = 0; i < count; ++i) {
        platform::Collider* collider = found_[static_cast<std::size_t>(i)].Get();
        if (collider == nullptr) {
            continue;
        }
        platform::Transform& target = collider->GetTransform();
        const glm::vec3 toTarget = target.GetPosition() - eye;
        const float distance = glm::length(toTarget);
        const glm::vec3 direction = distance > MIN_DIRECTION_LENGTH ? toTarget / distance : glm::vec3(0.0f);
        // The angle is taken in three dimensions to the transform's position, so height counts:
        // with forward (0, 0, 1), a target at (0, 2, 2) is 45 degrees off, seen at viewAngle 60
        // but not at 30. A target on the viewer gets angle 0 and passes.
        if (AngleBetween(direction, forward) <= viewAngle) {
            visibleTargets.push_back(&target);
        }
    }
}

void FieldOfView::Describe(platform::TypeInfo<FieldOfView>& t) {
    t.Field("viewRadius", &FieldOfView::viewRadius);
    t.Field("viewAngle", &FieldOfView::viewAngle);
    t.Field("targetMask", &FieldOfView::targetMask);
    t.Field("wait1Min", &FieldOfView::wait1Min);
    t.Operation("FindVisibleTargets", &FieldOfView::FindVisibleTargets);
}

} // namespace sky::targets
