// The thrower's travel from section to section (a teleport, or a curved run that a jump pad turns
// into a jump), the finish past the last section, the reset at each level start, and the
// cameras and section progress bar the player's thrower drives on the way.
#include <string>

#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "flow/HudIds.h"
#include "flow/LevelSectionSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/CameraEvent.h"
#include "platform/kit/Character.h"
#include "platform/physics/Collider.h"
#include "throwing/ThrowController.h"
#include "ui/GUIManager.h"

namespace sky::throwing {

using namespace platform;
namespace Events = flow::GameEvents;

namespace {

// The heads-up progress bar that shows the player's sections.
// Progress per second of a run (2 s long) and of a jump (0.5 s).
constexpr float RunSpeed = 0.5f;
constexpr float JumpSpeed = 2.0f;
// A run's curve bends this far short of its end on z; a jump's peaks under this height.
constexpr float RunCurveShortfall = 4.0f;
constexpr float JumpCurveHeight = 7.0f;
// How far a finisher runs on past its last section.
constexpr float FinishRunOn = 25.0f;
// Seconds the follow camera stays on after a teleport, and before a finish is announced.
constexpr float FollowCamSeconds = 1.0f;
constexpr float FinishSeconds = 1.0f;
// Where the end-of-level camera looks from, relative to the finisher's target z.
constexpr float CastleCamX = 10.0f;
constexpr float CastleCamY = 12.0f;
constexpr float CastleCamBehind = 5.0f;

void SetEntityActive(const Ref<Entity>& target, bool active) {
    if (Entity* entity = target.Get()) {
        entity->SetActive(active);
    }
}

void SetBar(float current, float max) {
    if (ui::GUIManager* hud = ui::GUIManager::Instance()) {
        hud->UpdateHealthBar(current, 0.0f, max, std::string(flow::HudIds::PlayerBar));
    }
}

void RaiseCamera(EventBus& bus, CameraEventType type, Ref<Component> character = {}) {
    bus.Raise(CameraEvent{type, character});
}

} // namespace

glm::vec3 ThrowController::GetQuadraticCurvePoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

/* LEVEL START AND CAMERA RESET */

// A run or a finish still under way belongs to the level that ended: carried on, the run would
// leave the thrower off the new level's chain (past the castle after a finish run), and the
// finish would be announced in the new level.
void ThrowController::OnSectionStart(const GameEvent& event) {
    if (travel_.runNow) {
        travel_.runNow = false;
        Fire(IdleAnim);
    }
    StopRoutine(finishRoutine_);
    // A weapon launched as the level before ended would be found by this level's rebuilt goal
    // zones and credit a section nobody threw for.
    DestroyThrownWeapons();
    GetTransform().SetPosition(travel_.rootTranStartPos);
    travel_.newStartPos = travel_.rootTranStartPos;
    travel_.startSection = 0;
    cycle_.unlock = 0;
    // "RESTART" keeps everyone locked until the player's second press.
    const bool restart = event.EventValue == Events::RESTART;
    cycle_.notReady = restart;
    cycle_.isRestart = restart;
    SetDotsShown(true);
    cycle_.wonLevel = false;
    cycle_.hitScoreAI = 0;
    ShowHitScore();
    const flow::LevelSectionSpawner* spawner = flow::LevelSectionSpawner::Instance();
    const float sections =
        spawner != nullptr ? static_cast<float>(spawner->CurrentLevelData.sectionEnviroments.size()) : 0.0f;
    SetBar(0.0f, sections);
}

void ThrowController::OnResetCam() {
    SetEntityActive(vistaCamBurg, false);
    RaiseCamera(GetWorld().Events(), CameraEventType::StopFollowing);
    SetEntityActive(vistaFollowCam1, false);
    for (const Ref<Entity>* camera : {&vistaFollowCam1, &vistaStadyCam}) {
        if (Entity* entity = camera->Get()) {
            entity->GetTransform().SetPosition(travel_.camfollowStartPos);
        }
    }
}

/* SECTION ADVANCE */

void ThrowController::OnSectionDone(const GameEvent& event) {
    if (event.EventValue != GetEntity().GetName()) {
        return;
    }
    ++travel_.startSection;
    const flow::LevelSectionSpawner* spawner = flow::LevelSectionSpawner::Instance();
    const int sectionCount = spawner != nullptr ? static_cast<int>(spawner->listSections.size()) : 0;
    const bool player = GetEntity().GetName() == Events::PlayerName;

    if (travel_.startSection < sectionCount) {
        const Entity* section = spawner->listSections[static_cast<std::size_t>(travel_.startSection)].Get();
        if (section != nullptr && section->GetChildCount() > 0) {
            SetOffFor(section->GetChild(0).GetTransform().GetPosition());
        }
        if (player) {
            Entity* followCam = vistaFollowCam1.Get();
            if (followCam != nullptr && !followCam->IsActiveInHierarchy()) {
                followCam->SetActive(true);
                RaiseCamera(GetWorld().Events(), CameraEventType::SetTargetCharacter,
                            Ref<Component>(GetComponent<Character>()));
                RaiseCamera(GetWorld().Events(), CameraEventType::StartFollowing);
            }
            if (movingType == MovingTypePl::Teleport) {
                StartRoutine(ActivateFollowCam(FollowCamSeconds));
            }
            ShowSectionProgress();
        }
        RaiseGameEvent(GetWorld().Events(), Events::CHECKPOS);
        return;
    }

    // Past the last section: run on to the finish, once.
    if (cycle_.notReady) {
        return;
    }
    if (player) {
        ShowSectionProgress();
    }
    cycle_.notReady = true;
    SetOffFor(GetTransform().GetPosition() + glm::vec3(0.0f, 0.0f, FinishRunOn));
    finishRoutine_ = StartRoutine(WaitForReady(FinishSeconds));
}

// NOTE: a random level's bar counts the sections drawn on advances but the templates listed at
// the level start, as the two differ only on random levels.
void ThrowController::ShowSectionProgress() const {
    const flow::LevelSectionSpawner* spawner = flow::LevelSectionSpawner::Instance();
    if (spawner == nullptr) {
        return;
    }
    const flow::LevelData& level = spawner->CurrentLevelData;
    const float total = level.randomCreation ? static_cast<float>(level.numOfSections)
                                             : static_cast<float>(level.sectionEnviroments.size());
    SetBar(static_cast<float>(travel_.startSection), total);
}

// Each thrower keeps its own lane: only the target's y and z are taken.
void ThrowController::SetOffFor(glm::vec3 target) {
    Transform& self = GetTransform();
    travel_.nextPos = target;
    travel_.nextPos.x = self.GetPosition().x;
    travel_.newStartPos = self.GetPosition();
    if (movingType == MovingTypePl::Teleport) {
        self.SetPosition(travel_.nextPos);
        return;
    }
    travel_.runProgress = 0.0f;
    speedMove = RunSpeed;
    travel_.runNow = true;
    travel_.newCurvePoint = travel_.nextPos - glm::vec3(0.0f, 0.0f, RunCurveShortfall);
    Fire(RunAnim);
}

/* RUN AND JUMP */

// NOTE: the run's end puts the thrower back at the level's start height, whatever the height
// of the section it ran to.
void ThrowController::RunStep() {
    Transform& self = GetTransform();
    if (travel_.runProgress < 1.0f) {
        self.SetPosition(GetQuadraticCurvePoint(travel_.runProgress, travel_.newStartPos,
                                                travel_.newCurvePoint, travel_.nextPos));
        travel_.runProgress += speedMove * GetWorld().GetTime().DeltaTime();
        return;
    }
    travel_.runNow = false;
    Fire(IdleAnim);
    self.SetPosition({self.GetPosition().x, travel_.rootTranStartPos.y, travel_.nextPos.z});
    Log::Info("END REACHED: ", GetEntity().GetName());
}

void ThrowController::OnTriggerEnter(Collider& other) {
    if (!travel_.runNow || !other.GetEntity().CompareTag(flow::GameTags::Jump)) {
        return;
    }
    Log::Info("JUMP!!", GetEntity().GetName());
    speedMove = JumpSpeed;
    travel_.runProgress = 0.0f;
    const glm::vec3 pad = other.GetTransform().GetPosition();
    travel_.newStartPos = {GetTransform().GetPosition().x, 0.0f, pad.z};
    travel_.newCurvePoint.y = JumpCurveHeight;
    Fire(JumpAnim);
}

/* ROUTINES */

Routine ThrowController::WaitForReady(float _timeToWait) {
    co_await Seconds(_timeToWait);
    if (Entity* castleCam = vistaCamBurg.Get()) {
        castleCam->SetActive(true);
        castleCam->GetTransform().SetPosition({CastleCamX, CastleCamY, travel_.nextPos.z - CastleCamBehind});
    }
    Fire(VictoryAnim);
    RaiseGameEvent(GetWorld().Events(), Events::LASTHOLE, GetEntity().GetName());
}

// After a teleport the view follows the character for a moment, then settles on the steady
// camera at the new section's depth.
Routine ThrowController::ActivateFollowCam(float _timeToWait) {
    co_await Seconds(_timeToWait);
    RaiseCamera(GetWorld().Events(), CameraEventType::StopFollowing);
    Entity* followCam = vistaFollowCam1.Get();
    if (Entity* steadyCam = vistaStadyCam.Get(); steadyCam != nullptr && followCam != nullptr) {
        Transform& steady = steadyCam->GetTransform();
        const glm::vec3 at = steady.GetPosition();
        steady.SetPosition({at.x, at.y, followCam->GetTransform().GetPosition().z});
    }
    if (followCam != nullptr) {
        followCam->SetActive(false);
    }
}

} // namespace sky::throwing
