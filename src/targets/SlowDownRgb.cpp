// The motion check every `checkingEachFrame` frames, the rocking swings of -14, 0, +14 and 0
// degrees half a second apart, and the model turned along the velocity each frame.
#include "targets/SlowDownRgb.h"

#include "platform/core/Maths.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace sky::targets {

using platform::Routine;

namespace {

// Degrees about the child's local y, in the order the rocking visits them.
constexpr float SWING_ANGLES[] = {-14.0f, 0.0f, 14.0f, 0.0f};
constexpr int SWING_COUNT = sizeof(SWING_ANGLES) / sizeof(SWING_ANGLES[0]);
// Below this squared speed (units^2/s^2) the body has no direction to face.
constexpr float MIN_FACING_SPEED_SQ = 1e-10f;

} // namespace

void SlowDownRgb::Start() {
    if (platform::Transform* model = modelTrans.Get(); model != nullptr && model->GetChildCount() > 0) {
        modelChildTrans = &model->GetChild(0);
    }
    rgbLocal = GetComponent<platform::RigidBody>();
    if (platform::RigidBody* body = rgbLocal.Get()) {
        body->SetDrag(RisingDrag);
    }
    shouldCheck = true;
    EnsureChecking();
}

void SlowDownRgb::OnEnable() {
    if (shouldCheck) {
        return;
    }
    rotating = false;
    TurnChild({-90.0f, 0.0f, 0.0f});
    shouldCheck = true;
    EnsureChecking();
    isFalling = true;
    routineSwing = StartRoutine(Rock());
}

void SlowDownRgb::OnDisable() {
    shouldCheck = false;
    isFalling = false;
    rotating = false;
    StopRoutine(routineSwing);
}

void SlowDownRgb::StartCheck() {
    shouldCheck = true;
    EnsureChecking();
}

void SlowDownRgb::Update() {
    platform::Transform* model = modelTrans.Get();
    const platform::RigidBody* body = rgbLocal.Get();
    if (model == nullptr || body == nullptr) {
        return;
    }
    const glm::vec3 velocity = body->GetVelocity();
    if (glm::dot(velocity, velocity) >= MIN_FACING_SPEED_SQ) {
        model->SetRotation(platform::LookRotation(velocity, platform::VectorUp));
    }
}

void SlowDownRgb::EnsureChecking() {
    if (!IsActiveAndEnabled() || GetWorld().Routines().IsRunning(checking_)) {
        return;
    }
    checking_ = StartRoutine(CheckMotion());
}

Routine SlowDownRgb::CheckMotion() {
    co_await platform::NextFrame();
    while (shouldCheck) {
        if (platform::RigidBody* body = rgbLocal.Get()) {
            if (body->GetVelocity().y < 0.0f && body->GetDrag() != FallingDrag) {
                // NOTE: the sinking is not looked at again after the wait; a body that has
                // turned upwards meanwhile still gets the falling drag, and the check below
                // takes it back at once.
                co_await platform::Seconds(waitForDrag);
                if (platform::RigidBody* stillThere = rgbLocal.Get()) {
                    stillThere->SetDrag(FallingDrag);
                }
                isFalling = true;
                if (!rotating) {
                    routineSwing = StartRoutine(Rock());
                }
            }
            // NOTE: a rising body stops rocking even when its drag is already the rising one (it
            // was activated and thrown upwards before it ever sank); otherwise it would swing
            // under its parachute all the way up.
            if (platform::RigidBody* rising = rgbLocal.Get();
                rising != nullptr && rising->GetVelocity().y > 0.0f &&
                (rising->GetDrag() != RisingDrag || isFalling)) {
                rising->SetDrag(RisingDrag);
                isFalling = false;
            }
        }
        if (!shouldCheck) {
            break;
        }
        for (int i = 0; i < checkingEachFrame && shouldCheck; ++i) {
            co_await platform::EndOfFrame();
        }
    }
}

Routine SlowDownRgb::Rock() {
    rotating = true;
    co_await platform::Seconds(FIRST_SWING_DELAY_SECONDS);
    for (int step = 0;; step = (step + 1) % SWING_COUNT) {
        if (!isFalling) {
            PointA.y = 0.0f;
            TurnChild({PointA.x, 0.0f, PointA.z});
            rotating = false;
            co_return;
        }
        PointA.y = SWING_ANGLES[step];
        TurnChild({PointA.x, SWING_ANGLES[step], PointA.z});
        co_await platform::Seconds(SWING_STEP_SECONDS);
    }
}

void SlowDownRgb::TurnChild(glm::vec3 eulerDegrees) {
    platform::Transform* child = modelChildTrans.Get();
    if (child == nullptr) {
        return;
    }
    platform::TweenSystem& tweens = platform::TweenSystem::Of(GetWorld());
    // A turn still under way (from before a deactivation) would fight the new one.
    tweens.KillTweensOf(*child);
    tweens.LocalRotate(*child, platform::QuatFromEuler(eulerDegrees), SWING_SECONDS)
        .SetEase(platform::Ease::Linear);
}

void SlowDownRgb::Describe(platform::TypeInfo<SlowDownRgb>& t) {
    t.Field("modelTrans", &SlowDownRgb::modelTrans);
    t.Field("FallingDrag", &SlowDownRgb::FallingDrag);
    t.Field("RisingDrag", &SlowDownRgb::RisingDrag);
    t.Field("checkingEachFrame", &SlowDownRgb::checkingEachFrame);
    t.Field("PointA", &SlowDownRgb::PointA);
    t.Field("waitForDrag", &SlowDownRgb::waitForDrag);
    t.Operation("StartCheck", &SlowDownRgb::StartCheck);
    t.Operation("StopChecking", &SlowDownRgb::StopChecking);
}

} // namespace sky::targets
