// The thrower's start-up, its per-frame input (the restart lock, release, press and charging),
// the opponents' timing, the aim dots and the event dispatch. The weapon cycle is in
// ThrowControllerWeapons.cpp, the travel between sections in ThrowControllerTravel.cpp.
#include "throwing/ThrowController.h"

#include <algorithm>

#include "flow/GameEvents.h"
#include "flow/WeaponMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/input/Input.h"
#include "platform/kit/RadialProgressBar.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/WorldText.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;
namespace Events = flow::GameEvents;

namespace {

// Room every thrower asks of the tween library (its counters, gauge and camera moves).
constexpr int TweenRoom = 500;
constexpr int SequenceRoom = 50;

// An opponent's pause before winding up, and its wind-up, in seconds.
constexpr float AIWaitMin = 0.5f;
constexpr float AIWaitMax = 3.0f;
constexpr float AIWindUpMin = 0.3f;
constexpr float AIWindUpMax = 1.0f;

// The primary pointer button; the backends report a single touch as this button too.
constexpr int PrimaryButton = 0;

} // namespace

ThrowController::ThrowController()
    : ThrowAnimID(Animator::StringToHash("throw")), PullAnim(Animator::StringToHash("pulling")),
      LoseAnim(Animator::StringToHash("lose")), FeverAnim(Animator::StringToHash("fever")),
      VictoryAnim(Animator::StringToHash("victory")), ChargeAnim(Animator::StringToHash("charge")),
      IdleAnim(Animator::StringToHash("idle")), RunAnim(Animator::StringToHash("run")),
      JumpAnim(Animator::StringToHash("jump")) {}

/* START-UP */

void ThrowController::Awake() {
    TweenSystem::Of(GetWorld()).SetCapacity(TweenRoom, SequenceRoom);
}

void ThrowController::OnEnable() {
    Subscribe<&ThrowController::OnSectionStart>(Events::SectionStart);
    Subscribe<&ThrowController::OnSectionCompleted>(Events::SectionCompleted);
    Subscribe<&ThrowController::OnFeverUpdate>(Events::FEVERUPDATE);
    Subscribe<&ThrowController::OnGameOver>(Events::GameOver);
    Subscribe<&ThrowController::OnResetCam>(Events::RESETCAM);
    Subscribe<&ThrowController::OnSectionDone>(Events::SECTIONDONE);
}

void ThrowController::Start() {
    if (const Entity* followCam = vistaFollowCam1.Get()) {
        travel_.camfollowStartPos = followCam->GetTransform().GetPosition();
    }
    animator_ = GetComponent<Animator>();
    travel_.rootTrans = &GetTransform();
    travel_.rootTranStartPos = GetTransform().GetPosition();
    travel_.newStartPos = travel_.rootTranStartPos;

    if (isAIController) {
        // NOTE: the draw never takes the registry's last template (0 up to the count minus 2).
        const flow::WeaponMgr* registry = flow::WeaponMgr::Instance();
        const int count = registry != nullptr ? static_cast<int>(registry->weaponTemplates.size()) : 0;
        cycle_.weaponIdx = GetWorld().GetRandom().Range(0, count - 1);
    } else {
        cycle_.weaponIdx = PlayerWeaponIdx;
    }
    InitWeapon(cycle_.weaponIdx, true, false);
    InitDots();
    InitializeFeedbacks();
    if (isAIController) {
        StartRoutine(RandomTimedShootingRoutine());
    }
}

void ThrowController::InitDots() {
    const Entity* dot = dotTemplate.Get();
    Transform* parent = dotsParent.Get();
    if (dot == nullptr || parent == nullptr) {
        return;
    }
    cycle_.pooledDots.reserve(cycle_.pooledDots.size() +
                              static_cast<std::size_t>(std::max(NUM_DOTS_TO_SHOW, 0)));
    for (int i = 0; i < NUM_DOTS_TO_SHOW; ++i) {
        Entity& made =
            GetWorld().Instantiate(*dot, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
        cycle_.pooledDots.emplace_back(made.GetTransform());
    }
}

void ThrowController::InitializeFeedbacks() {
    for (const Ref<FeedbackSet>* feedbacks :
         {&ThrowStartFB, &ThrowFB, &CatchFB, &FeverModus, &StickFB, &HitEnemyFB, &DeflectFB}) {
        InitializeIfSet(*feedbacks, GetEntity());
    }
}

/* EVERY FRAME */

void ThrowController::Update() {
    const Input& input = GetWorld().GetInput();
    const bool pressed = input.GetMouseButtonDown(PrimaryButton);
    const bool released = input.GetMouseButtonUp(PrimaryButton);

    UpdateRestartLock(pressed);
    if (travel_.runNow && movingType == MovingTypePl::Run) {
        RunStep();
    }
    // Opponents throw from their routine.
    if (isAIController) {
        return;
    }
    UpdatePlayerInput(pressed, released);
}

// NOTE: opponents count the player's presses too, so after a restart they stay locked until the
// player's second press. The first press is only counted; the second also acts as a press.
void ThrowController::UpdateRestartLock(bool pressed) {
    if (!cycle_.isRestart || !pressed || cycle_.unlock > 1) {
        return;
    }
    if (cycle_.unlock == 1) {
        cycle_.isRestart = false;
        cycle_.notReady = false;
    }
    ++cycle_.unlock;
}

void ThrowController::UpdatePlayerInput(bool pressed, bool released) {
    if (cycle_.hasWeapon) {
        // NOTE: the lock is only tested while a weapon is held, so a press between launch and
        // re-arm still winds up.
        if (cycle_.notReady) {
            return;
        }
        if (released) {
            cycle_.hasWeapon = false;
            cycle_.returnTime = 0.0f;
            Fire(ThrowAnimID);
        }
    }
    // A press and a release in one frame: the release threw above, the press winds up, and the
    // next weapon then charges without a press.
    if (pressed && !cycle_.isDragging) {
        Fire(ChargeAnim);
        PlayIfSet(ThrowStartFB);
        cycle_.isDragging = true;
    } else if (released) {
        cycle_.isDragging = false;
    }
    if (cycle_.hasWeapon && cycle_.isDragging) {
        Charge();
    }
}

// NOTE: at the cap the power alternates between the cap (a clamping frame) and the cap plus one
// frame's gain (an adding frame), so a launch may use up to one frame's gain above the cap.
void ThrowController::Charge() {
    WeaponScript* held = cycle_.weaponScript.Get();
    if (held == nullptr) {
        return;
    }
    if (held->minVelocity > held->maxVelocity) {
        held->minVelocity = held->maxVelocity;
        return;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    held->minVelocity += ChargePerSecond * dt;
    cycle_.feedBackHoldingTime += dt;
    if (cycle_.feedBackHoldingTime >= FeeBackHoldingInterval) {
        cycle_.feedBackHoldingTime = 0.0f;
        PlayIfSet(FBHolding);
    }
}

// An opponent's throws: a pause of 0.5 to 3 s, a wind-up of 0.3 to 1 s, then a throw at a power
// drawn between its weapon's limits, or an abandoned one when its weapon is not back yet.
Routine ThrowController::RandomTimedShootingRoutine() {
    Random& random = GetWorld().GetRandom();
    for (;;) {
        while (cycle_.notReady) {
            co_await NextFrame();
        }
        // NOTE: the lock is not looked at during the pause, only before it and after the wind-up.
        float wait = random.Range(AIWaitMin, AIWaitMax);
        while (wait > 0.0f) {
            wait -= GetWorld().GetTime().DeltaTime();
            co_await NextFrame();
        }
        Fire(ChargeAnim);
        co_await Seconds(random.Range(AIWindUpMin, AIWindUpMax));
        WeaponScript* held = cycle_.weaponScript.Get();
        if (cycle_.hasWeapon && !cycle_.notReady && held != nullptr) {
            held->minVelocity = random.Range(held->minVelocity, held->maxVelocity);
            cycle_.hasWeapon = false;
            Fire(ThrowAnimID);
            PlayIfSet(ThrowStartFB);
        } else {
            Fire(IdleAnim);
        }
    }
}

/* HELPERS */

Animator* ThrowController::GetAnimator() const {
    return animator_.Get();
}

void ThrowController::Fire(int trigger) {
    if (Animator* own = animator_.Get()) {
        own->SetTrigger(trigger);
    }
}

void ThrowController::SetDotsShown(bool shown) {
    if (Transform* parent = dotsParent.Get()) {
        parent->GetEntity().SetActive(shown);
    }
}

void ThrowController::Describe(TypeInfo<ThrowController>& t) {
    t.Field("movingType", &ThrowController::movingType);
    t.Field("speedMove", &ThrowController::speedMove);
    t.Field("vistaFollowCam1", &ThrowController::vistaFollowCam1);
    t.Field("vistaCamBurg", &ThrowController::vistaCamBurg);
    t.Field("vistaStadyCam", &ThrowController::vistaStadyCam);
    t.Field("weapon", &ThrowController::weapon);
    t.Field("hand", &ThrowController::hand);
    t.Field("dotStartPoit", &ThrowController::dotStartPoit);
    t.Field("targetPoint", &ThrowController::targetPoint);
    t.Field("curvePoint", &ThrowController::curvePoint);
    t.Field("dotTemplate", &ThrowController::dotTemplate);
    t.Field("dotsParent", &ThrowController::dotsParent);
    t.Field("NUM_DOTS_TO_SHOW", &ThrowController::NUM_DOTS_TO_SHOW, {0, 300});
    t.Field("isAIController", &ThrowController::isAIController);
    t.Field("m_RadialPrg", &ThrowController::m_RadialPrg);
    t.Field("minFever", &ThrowController::minFever);
    t.Field("maxFever", &ThrowController::maxFever);
    t.Field("uiHitCnter", &ThrowController::uiHitCnter);
    t.Field("FeeBackHoldingInterval", &ThrowController::FeeBackHoldingInterval);
    t.Field("ThrowStartFB", &ThrowController::ThrowStartFB);
    t.Field("ThrowFB", &ThrowController::ThrowFB);
    t.Field("CatchFB", &ThrowController::CatchFB);
    t.Field("FeverModus", &ThrowController::FeverModus);
    t.Field("onFeverThrow", &ThrowController::onFeverThrow);
    t.Field("FBHolding", &ThrowController::FBHolding);
    t.Field("StickFB", &ThrowController::StickFB);
    t.Field("HitEnemyFB", &ThrowController::HitEnemyFB);
    t.Field("DeflectFB", &ThrowController::DeflectFB);
    t.Operation("InitDots", &ThrowController::InitDots);
    t.Operation("InitializeFeedbacks", &ThrowController::InitializeFeedbacks);
    t.Operation("WeaponThrow", &ThrowController::WeaponThrow);
    t.Operation("WeaponStartPull", &ThrowController::WeaponStartPull);
    t.Operation("WeaponCatch", &ThrowController::WeaponCatch);
    t.Operation("WeaponStuck", &ThrowController::WeaponStuck);
    t.Operation("IncreaseAIScore", &ThrowController::IncreaseAIScore);
}

} // namespace sky::throwing
