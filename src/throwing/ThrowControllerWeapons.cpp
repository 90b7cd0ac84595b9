// The thrower's weapon cycle: a weapon set up in the hand, the launch the throw clip releases,
// the re-arm 0.2 s later, the pull a hit starts and the catch the pull clip ends it with, the
// fever gauge and its weapon, an opponent's hit counter, and the clearing up when a level ends.
#include <string>

#include "flow/WeaponMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/World.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/kit/RadialProgressBar.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/WorldText.h"
#include "platform/ui/WorldTextTween.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;

namespace {

// The opponent's counter: counted up over half a second, scrambled with these digits.
constexpr float HitScoreSeconds = 0.5f;
constexpr std::string_view HitScoreScramble = "1245";

// The full gauge's shake.
constexpr float FeverShakeSeconds = 0.5f;
constexpr float FeverShakeStrength = 1.0f;
constexpr int FeverShakeVibrato = 10;
constexpr float FeverShakeRandomness = 90.0f;

void SetWorldX(const Ref<Transform>& target, float x) {
    if (Transform* point = target.Get()) {
        glm::vec3 position = point->GetPosition();
        position.x = x;
        point->SetPosition(position);
    }
}

// A weapon template that holds a thrower would arm the thrower it makes with another one, and
// that one another, all within the frame: the frame never ends. Such a template is refused.
bool ArmsItself(const Entity& original) {
    if (original.GetComponentInChildren<ThrowController>(true) == nullptr) {
        return false;
    }
    Log::Error(LogTag{"WEAPONS", original.GetName()},
               "the weapon template holds a thrower, which would arm itself without end: not used");
    return true;
}

} // namespace

bool ThrowController::InitWeapon(int idx, bool createNew, bool isFever) {
    Animator* own = animator_.Get();
    if (own != nullptr) {
        own->SetEnabled(false);
    }
    if (createNew) {
        if (isFever) {
            Fire(FeverAnim);
            if (const Transform* holder = hand.Get()) {
                PlayIfSet(FeverModus, holder->GetPosition());
            }
        }
        const flow::WeaponMgr* registry = flow::WeaponMgr::Instance();
        const Entity* original = registry != nullptr ? registry->GetWeaponIdx(idx) : nullptr;
        Transform* holder = hand.Get();
        if (original != nullptr && ArmsItself(*original)) {
            original = nullptr;
        }
        if (original == nullptr || holder == nullptr) {
            // A registry without that template (already logged): nothing changes hands, so a
            // weapon already thrown is never taken up again as if it were held.
            if (own != nullptr) {
                own->SetEnabled(true);
            }
            return false;
        }
        Entity& made =
            GetWorld().Instantiate(*original, holder->GetPosition(), holder->GetRotation(), holder);
        // A weapon it replaces that was thrown stays where it is until the level ends; one still
        // in the hand (the normal weapon at a fever swap) would be a second weapon held for good.
        if (Transform* previous = weapon.Get()) {
            if (InHand(*previous)) {
                TakeOutOfPlay(previous->GetEntity());
            } else {
                // A pull that began before this re-arm froze the launched weapon where it was
                // hit, and its catch will take up the new one: left as it is, the old one would
                // hang in the air until the level ends.
                if (cycle_.pulling) {
                    if (auto* overtaken = previous->GetEntity().GetComponent<WeaponScript>()) {
                        overtaken->PutAway();
                    }
                }
                // Those destroyed at a level end are forgotten here, so the list holds one level's
                // throws at most, not every throw of the session.
                std::erase_if(cycle_.allWeapons, [](const Ref<Entity>& earlier) { return !earlier; });
                cycle_.allWeapons.emplace_back(previous->GetEntity());
                ++cycle_.weaponsReplacedAfterThrow;
            }
        }
        weapon = &made.GetTransform();
    }
    if (Transform* held = weapon.Get()) {
        cycle_.weaponRb = held->GetEntity().GetComponent<RigidBody>();
        cycle_.weaponScript = held->GetEntity().GetComponent<WeaponScript>();
        if (WeaponScript* flight = cycle_.weaponScript.Get()) {
            flight->throwCtrl = this;
        }
    }
    cycle_.returnTime = 0.0f;
    cycle_.hasWeapon = true;
    if (own != nullptr) {
        own->SetEnabled(true);
    }
    return true;
}

void ThrowController::WeaponThrow() {
    PlayIfSet(ThrowFB);
    SetDotsShown(false);
    if (cycle_.feverWeaponIsready) {
        cycle_.feverWeaponUsed = true;
        if (RadialProgressBar* gauge = m_RadialPrg.Get()) {
            gauge->UpdateBar(static_cast<float>(cycle_.feverProgress), static_cast<float>(minFever),
                             static_cast<float>(maxFever));
        }
        onFeverThrow.Invoke();
    }
    Transform* launched = weapon.Get();
    RigidBody* body = cycle_.weaponRb.Get();
    WeaponScript* flight = cycle_.weaponScript.Get();
    if (launched != nullptr && body != nullptr && flight != nullptr) {
        launched->SetParent(nullptr, true);
        body->SetDetectCollisions(true);
        flight->activated = true;
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        const Transform* start = dotStartPoit.Get();
        const Transform* target = targetPoint.Get();
        if (start != nullptr) {
            const glm::vec3 at = body->GetPosition();
            body->SetPosition({at.x, start->GetPosition().y, at.z});
        }
        // NOTE: the forward vector is used as Euler degrees, so a thrower facing +z rolls its
        // weapon by one degree; the launch is along the weapon's own axes after this. Set on the
        // body, which the push reads, and on the transform at once.
        body->SetRotation(QuatFromEuler(GetTransform().Forward()));
        cycle_.hasWeapon = false;
        cycle_.pulling = false;
        if (start != nullptr && target != nullptr) {
            flight->SetForce(target->GetPosition() - start->GetPosition(), 0.0f);
        }
    } else {
        cycle_.hasWeapon = false;
        cycle_.pulling = false;
    }
    StartRoutine(CreateNewWeapon());
}

// Runs after every launch, whatever the launched weapon meets meanwhile.
Routine ThrowController::CreateNewWeapon() {
    co_await Seconds(RearmSeconds);
    if (InitWeapon(cycle_.weaponIdx, true, false)) {
        cycle_.hasWeapon = true;
    }
}

void ThrowController::WeaponStartPull(bool hideModel) {
    cycle_.returnTime = 0.0f;
    if (RigidBody* body = cycle_.weaponRb.Get()) {
        // NOTE: a kinematic body falls asleep by itself after a step in which nothing moved it,
        // so a weapon frozen in the air sleeps from the next step on; one in a moving hand wakes.
        body->Sleep();
        body->SetDetectCollisions(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        body->SetKinematic(true);
    }
    if (WeaponScript* flight = cycle_.weaponScript.Get()) {
        flight->activated = true;
        if (hideModel) {
            if (Transform* shown = flight->model.Get()) {
                shown->GetEntity().SetActive(false);
            }
            if (Entity* shownTrail = flight->trail.Get()) {
                shownTrail->SetActive(false);
            }
        }
    }
    cycle_.pulling = true;
    if (Animator* own = animator_.Get()) {
        own->SetBool(PullAnim, true);
    }
}

void ThrowController::WeaponCatch() {
    Transform* caught = weapon.Get();
    if (caught != nullptr) {
        PlayIfSet(CatchFB, caught->GetPosition());
    }
    cycle_.returnTime = 0.0f;
    cycle_.pulling = false;
    if (caught != nullptr) {
        caught->SetParent(hand.Get(), true);
        if (WeaponScript* flight = cycle_.weaponScript.Get()) {
            flight->activated = false;
            flight->ResetModel();
        }
        caught->SetLocalEulerAngles(glm::vec3(0.0f));
        caught->SetLocalPosition(glm::vec3(0.0f));
    }
    cycle_.hasWeapon = true;
    if (Animator* own = animator_.Get()) {
        own->SetBool(PullAnim, false);
    }
    if (cycle_.feverWeaponUsed) {
        cycle_.feverWeaponIsready = false;
        cycle_.feverWeaponUsed = false;
        InitWeapon(cycle_.weaponIdx, true, false);
    } else if (cycle_.feverWeaponIsready) {
        cycle_.feverWeaponUsed = false;
        InitWeapon(FeverWeaponIdx, true, true);
    }
    if (cycle_.wonLevel && IsPlayer()) {
        Fire(VictoryAnim);
    }
    AimDownOwnLane();
    if (!cycle_.wonLevel) {
        SetDotsShown(true);
    }
}

void ThrowController::WeaponStuck() {
    cycle_.returnTime = 1.0f;
    if (WeaponScript* flight = cycle_.weaponScript.Get()) {
        flight->activated = false;
    }
}

void ThrowController::IncreaseAIScore(int add) {
    cycle_.hitScoreAI += add;
    ShowHitScore();
}

// Counts the opponent's display over to cycle_.hitScoreAI.
void ThrowController::ShowHitScore() {
    if (WorldText* display = uiHitCnter.Get()) {
        TweenWorldText(*display, std::to_string(cycle_.hitScoreAI), HitScoreSeconds, ScrambleMode::Custom,
                       HitScoreScramble);
    }
}

// NOTE: the full gauge keeps showing full until the launch that spends the fever redraws it
// with the counter, which is 0 by then.
void ThrowController::OnFeverUpdate() {
    RadialProgressBar* gauge = m_RadialPrg.Get();
    if (!IsPlayer() || gauge == nullptr) {
        return;
    }
    ++cycle_.feverProgress;
    gauge->UpdateBar(static_cast<float>(cycle_.feverProgress), static_cast<float>(minFever),
                     static_cast<float>(maxFever));
    if (cycle_.feverProgress >= maxFever) {
        TweenSystem::Of(GetWorld())
            .ShakeScale(gauge->GetTransform(), FeverShakeSeconds, FeverShakeStrength, FeverShakeVibrato,
                        FeverShakeRandomness, true);
        cycle_.feverProgress = 0;
        cycle_.feverWeaponIsready = true;
    }
}

void ThrowController::OnSectionCompleted() {
    SetDotsShown(false);
    Fire(VictoryAnim);
    cycle_.notReady = true;
    cycle_.wonLevel = true;
    DestroyThrownWeapons();
}

void ThrowController::OnGameOver() {
    cycle_.notReady = true;
    if (IsPlayer()) {
        Fire(LoseAnim);
    }
    DestroyThrownWeapons();
}

void ThrowController::DestroyThrownWeapons() {
    for (const Ref<Entity>& earlier : cycle_.allWeapons) {
        if (Entity* left = earlier.Get()) {
            TakeOutOfPlay(*left);
        }
    }
    if (Transform* referenced = weapon.Get(); referenced != nullptr && !InHand(*referenced)) {
        TakeOutOfPlay(referenced->GetEntity());
    }
}

// Switched off at once, destroyed at the end of the frame: a level started between two frames
// runs that frame's physics steps before the destroy, and a weapon left in them would be found
// by the new level's goal zones (a replaced one in the hand would be drawn beside the new one).
void ThrowController::TakeOutOfPlay(Entity& thrown) {
    thrown.SetActive(false);
    GetWorld().Destroy(thrown);
}

// In the hand: parented to it. A launch detaches the weapon, a stick may parent it to an obstacle.
bool ThrowController::InHand(const Transform& held) const {
    const Transform* holder = hand.Get();
    return holder != nullptr && held.GetParent() == holder;
}

// Each thrower aims down its own lane: the player's is at x 0, an opponent's wherever it stands.
void ThrowController::AimDownOwnLane() {
    const float lane = GetTransform().GetPosition().x;
    SetWorldX(targetPoint, lane);
    SetWorldX(curvePoint, lane);
}

} // namespace sky::throwing
