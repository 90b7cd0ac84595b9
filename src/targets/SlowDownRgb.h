// SlowDownRgb: a body that drifts down slowly and rises freely (a bomb under a parachute). While
// it sinks its drag is raised and a child model rocks from side to side; while it rises the drag
// drops back and the rocking settles. Its model always faces the way it moves. Acts on its own
// from activation on. Depends on RigidBody, the routines and the tweens.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

class SlowDownRgb final : public platform::Component {
public:
    /* SETTINGS */
    // The visual model, turned each frame to face the motion; its first child is what rocks.
    platform::Ref<platform::Transform> modelTrans;
    // Linear drag while sinking, per second. Usually 10 (drifts down like a leaf).
    float FallingDrag = 10.0f;
    // Linear drag while rising, and from start-up. Usually 0.
    float RisingDrag = 0.0f;
    // Frames between two looks at the motion. Usually 20.
    int checkingEachFrame = 20;

    /* STATE */
    platform::Ref<platform::RigidBody> rgbLocal;
    // The checking routine keeps going while set.
    bool shouldCheck = false;
    // The body counts as sinking; the rocking goes on only while set.
    bool isFalling = false;
    // A rocking routine runs.
    bool rotating = false;
    platform::Ref<platform::Transform> modelChildTrans;
    // Local Euler angles of the rocking child, degrees: x and z stay, y is the current swing.
    glm::vec3 PointA{-90.0f, 0.0f, 0.0f};
    platform::RoutineId routineSwing;
    // Seconds between seeing the body sink and raising its drag. Usually 0.1.
    float waitForDrag = 0.1f;

    /* OPERATIONS */
    void StartCheck();
    void StopChecking() { shouldCheck = false; }

    /* LIFECYCLE */
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(platform::TypeInfo<SlowDownRgb>& t);

private:
    static constexpr float SWING_SECONDS = 0.5f;
    // A hair over the swing, so each swing has finished before the next begins.
    static constexpr float SWING_STEP_SECONDS = 0.501f;
    static constexpr float FIRST_SWING_DELAY_SECONDS = 1.0f;

    // One checking routine per component: started only when none runs.
    void EnsureChecking();
    platform::Routine CheckMotion();
    platform::Routine Rock();
    void TurnChild(glm::vec3 eulerDegrees);

    platform::RoutineId checking_;
};

} // namespace sky::targets
