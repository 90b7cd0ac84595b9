// FieldOfView: the targets inside a view cone around its entity's forward axis, found every
// 0.3 s by a sphere overlap. Nothing hides a target: walls between do not block the view.
// Depends on the physics queries and the routines.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace sky::targets {

class FieldOfView final : public platform::Component {
public:
    /* SETTINGS */
    // Reach of the view, world units.
    float viewRadius = 0.0f;
    // Largest angle from the forward axis to a target, degrees: half the cone's opening. 180 sees
    // all round.
    float viewAngle = 0.0f;
    // Layers on which targets are looked for.
    platform::LayerMask targetMask;
    // Seconds between two scans. Usually 0.3.
    float wait1Min = 0.3f;

    /* STATE */
    // The targets of the latest scan, one entry per collider in view (a target with two
    // colliders in reach is listed twice).
    std::vector<platform::Ref<platform::Transform>> visibleTargets;
    platform::Ref<platform::Transform> localTrans;

    // Colliders one scan can see; more in reach are left out.
    static constexpr int MAX_TARGETS = 64;

    /* OPERATIONS */
    void FindVisibleTargets();

    /* LIFECYCLE */
    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static void Describe(platform::TypeInfo<FieldOfView>& t);

private:
    void EnsureScanning();
    platform::Routine ScanForever();

    std::array<platform::Ref<platform::Collider>, MAX_TARGETS> found_;
    platform::RoutineId scanning_;
};

} // namespace sky::targets
