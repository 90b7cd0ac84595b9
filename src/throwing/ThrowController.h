// ThrowController: the thrower, on the root entity of the player's character and of every
// opponent. It turns the player's press, hold and release (or an opponent's random timing) into a
// charged throw, runs the weapon cycle (launch, re-arm, pull and catch, the fever weapon) and
// carries its character from section to section with the cameras. Its animator's clips call
// WeaponThrow at the moment of release and WeaponCatch at the end of a pull.
// Depends on the weapon registry, the section spawner and the heads-up display manager.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/GameEvent.h"
#include "throwing/MovingTypePl.h"

namespace sky::platform {
class Animator;
class Collider;
class FeedbackSet;
class RadialProgressBar;
class RigidBody;
class WorldText;
} // namespace sky::platform

namespace sky::throwing {

class WeaponScript;

class ThrowController : public platform::Component {
public:
    // Launch power gained per second of holding.
    static constexpr float ChargePerSecond = 60.0f;
    // Seconds from a launch to the next weapon in the hand.
    static constexpr float RearmSeconds = 0.2f;
    // Registry index of the fever weapon, and of the player's normal weapon.
    static constexpr int FeverWeaponIdx = 0;
    static constexpr int PlayerWeaponIdx = 1;

    /* SETTINGS: TRAVEL AND CAMERAS */
    // How the thrower gets to the next section.
    MovingTypePl movingType = MovingTypePl::Teleport;
    // Progress per second of a run (0 to 1); each run sets 0.5 and each jump 2.
    float speedMove = 20.0f;
    // The follow camera, the end-of-level camera and the steady camera; set on every thrower.
    platform::Ref<platform::Entity> vistaFollowCam1;
    platform::Ref<platform::Entity> vistaCamBurg;
    platform::Ref<platform::Entity> vistaStadyCam;

    /* SETTINGS: WEAPON AND AIM */
    // The weapon referenced: in the hand, or the one just launched until the re-arm. Optional
    // on the entity (a weapon placed there by hand); start-up creates the first one anyway.
    platform::Ref<platform::Transform> weapon;
    // Where weapons are created and caught.
    platform::Ref<platform::Transform> hand;
    // Launch point: the throw starts at its height, its direction starts here.
    platform::Ref<platform::Transform> dotStartPoit;
    // Aim target: the throw direction ends here (not normalised: farther pushes harder).
    platform::Ref<platform::Transform> targetPoint;
    // Aim curve control point; only its x is reset after each catch.
    platform::Ref<platform::Transform> curvePoint;
    // The aim dot, and the parent whose activation shows and hides the whole indicator.
    platform::Ref<platform::Entity> dotTemplate;
    platform::Ref<platform::Transform> dotsParent;
    // Aim dots created at start-up. Usually 30.
    int NUM_DOTS_TO_SHOW = 30;
    // True for a computer-controlled opponent.
    bool isAIController = false;

    /* SETTINGS: FEVER, SCORE AND FEEDBACK */
    // The fever gauge and its range. Usually 0 to 5.
    platform::Ref<platform::RadialProgressBar> m_RadialPrg;
    int minFever = 0;
    int maxFever = 5;
    // An opponent's hit counter over its head; optional.
    platform::Ref<platform::WorldText> uiHitCnter;
    // Seconds between two plays of FBHolding while charging. Usually 0.2.
    float FeeBackHoldingInterval = 0.2f;
    // Charge start, launch, catch, fever weapon set-up, and while charging; each optional.
    platform::Ref<platform::FeedbackSet> ThrowStartFB;
    platform::Ref<platform::FeedbackSet> ThrowFB;
    platform::Ref<platform::FeedbackSet> CatchFB;
    platform::Ref<platform::FeedbackSet> FeverModus;
    platform::Ref<platform::FeedbackSet> FBHolding;
    // Played where this thrower's weapons land: sticking (the player's only, as its weapon's own
    // hit effect), striking an enemy's hit box, and being turned back by a shield; each optional.
    // Kept on the thrower rather than on each weapon, so that a throw makes no more objects.
    platform::Ref<platform::FeedbackSet> StickFB;
    platform::Ref<platform::FeedbackSet> HitEnemyFB;
    platform::Ref<platform::FeedbackSet> DeflectFB;
    // Run when the fever weapon leaves the hand (the scene puts the HUD's fever icons out).
    platform::ActionList onFeverThrow;

    /* RUN-TIME STATE — kept by the thrower itself; read through WeaponCycle() and Travel() */
    struct WeaponCycleState {
        std::vector<platform::Ref<platform::Transform>> pooledDots;
        // The player is holding the button.
        bool isDragging = false;
        // A weapon is in the hand and may be thrown.
        bool hasWeapon = true;
        bool pulling = false;
        platform::Ref<platform::RigidBody> weaponRb;
        platform::Ref<WeaponScript> weaponScript;
        // The weapon cycle's timer: set by a release, a pull, a catch and a weapon set-up. A run
        // between sections keeps its own progress (runProgress), so none of these moves the
        // thrower.
        float returnTime = 0.0f;
        // Throwing is locked (until the first "SectionStart", and while the level is over).
        bool notReady = true;
        // Restart lock: set by a restart, released by the player's second press.
        bool isRestart = false;
        int unlock = 0;
        float feedBackHoldingTime = 0.0f;
        int hitScoreAI = 0;
        int feverProgress = 0;
        bool feverWeaponIsready = false;
        bool feverWeaponUsed = false;
        bool wonLevel = false;
        // Weapons referenced before a newer one was made, destroyed when the level ends; the
        // ones already gone are forgotten as the next one joins.
        std::vector<platform::Ref<platform::Entity>> allWeapons;
        // Weapons that left the hand and were replaced, over the whole session.
        int weaponsReplacedAfterThrow = 0;
        // Registry index of this thrower's normal weapon.
        int weaponIdx = PlayerWeaponIdx;
    };

    struct TravelState {
        platform::Ref<platform::Transform> rootTrans;
        glm::vec3 camfollowStartPos{0.0f};
        glm::vec3 rootTranStartPos{0.0f};
        // Index of the section the thrower stands on.
        int startSection = 0;
        bool runNow = false;
        // Progress of the current run or jump along its curve, 0 to 1.
        float runProgress = 0.0f;
        glm::vec3 nextPos{0.0f};
        glm::vec3 newStartPos{0.0f};
        glm::vec3 newCurvePoint{0.0f};
    };

    [[nodiscard]] const WeaponCycleState& WeaponCycle() const { return cycle_; }
    [[nodiscard]] const TravelState& Travel() const { return travel_; }
    // The thrower's own animator, found at start-up; null before.
    [[nodiscard]] platform::Animator* GetAnimator() const;

    /* ANIMATOR PARAMETERS */
    const int ThrowAnimID;
    const int PullAnim;
    const int LoseAnim;
    const int FeverAnim;
    const int VictoryAnim;
    const int ChargeAnim;
    const int IdleAnim;
    const int RunAnim;
    const int JumpAnim;

    ThrowController();

    /* OPERATIONS */
    void InitDots();
    void InitializeFeedbacks();
    // Sets up a weapon from the registry in the hand; the fever weapon announces itself. False,
    // with nothing changed, when the registry has no template at `idx` or there is no hand.
    bool InitWeapon(int idx, bool createNew, bool isFever);
    // Launches the referenced weapon; called by the throw clip at the moment of release.
    void WeaponThrow();
    // Freezes the referenced weapon (hidden if asked) and plays the pull; a hit starts it.
    void WeaponStartPull(bool hideModel);
    // Ends a pull with the weapon back in the hand; called by the pull clip at its end.
    void WeaponCatch();
    void WeaponStuck();
    // Adds to an opponent's hit score and counts its display up.
    void IncreaseAIScore(int add);
    [[nodiscard]] static glm::vec3 GetQuadraticCurvePoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);
    // Whether this is the player's thrower rather than an opponent.
    [[nodiscard]] bool IsPlayer() const { return !isAIController; }

    /* FOR TESTS AND TOOLS — put the thrower in a state play would take a while to reach */
    // Stands it on section `index` of the spawner's chain, without moving it.
    void PlaceOnSection(int index) { travel_.startSection = index; }
    // Makes the fever weapon ready, as a full gauge does.
    void MakeFeverReady() { cycle_.feverWeaponIsready = true; }

    /* LIFECYCLE AND EVENTS */
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<ThrowController>& t);

private:
    /* INPUT */
    void UpdateRestartLock(bool pressed);
    void UpdatePlayerInput(bool pressed, bool released);
    void Charge();
    platform::Routine RandomTimedShootingRoutine();

    /* WEAPON CYCLE */
    platform::Routine CreateNewWeapon();
    // The player's gauge only: opponents hear the notice too and ignore it.
    void OnFeverUpdate();
    void OnSectionCompleted();
    void OnGameOver();
    // Destroys every weapon this thrower has thrown that is still in the world: the earlier ones
    // and the referenced one too once it has left the hand (launched in the last 0.2 s of a
    // level, or by a throw released just before its end). Only the weapon in the hand stays.
    void DestroyThrownWeapons();
    void TakeOutOfPlay(platform::Entity& thrown);
    [[nodiscard]] bool InHand(const platform::Transform& held) const;
    // Points the aim's target and curve back down this thrower's own lane.
    void AimDownOwnLane();
    void ShowHitScore();

    /* TRAVEL */
    void OnSectionStart(const platform::GameEvent& event);
    void OnResetCam();
    // Only the thrower the notice names moves on.
    void OnSectionDone(const platform::GameEvent& event);
    void SetOffFor(glm::vec3 target);
    void RunStep();
    void ShowSectionProgress() const;
    platform::Routine WaitForReady(float _timeToWait);
    platform::Routine ActivateFollowCam(float _timeToWait);

    void Fire(int trigger);
    void SetDotsShown(bool shown);

    WeaponCycleState cycle_;
    TravelState travel_;
    platform::Ref<platform::Animator> animator_;
    // The finish announced a second after the last section, while it is pending.
    platform::RoutineId finishRoutine_;
};

} // namespace sky::throwing
