// MyGameManager: owns the course of a level: the current level index and its storage, the
// player's score, whether a finished level is won or lost, the three level operations the menus
// call, and the device frame policy (with an optional lower rendering resolution). It acts
// through the event bus and drives the heads-up display manager; reached as Instance().
#pragma once

#include <cstdint>
#include <string_view>

#include "flow/GameEvents.h"
#include "flow/HudIds.h"
#include "flow/LevelIndex.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {
class FeedbackSet;
}

namespace sky::flow {

class MyGameManager : public platform::SingleInstance<MyGameManager> {
public:
    // Older names of two event names, kept for the code that says them.
    static constexpr std::string_view GAMEOVERSTR = GameEvents::GameOver;
    static constexpr std::string_view BOSSFIGHT = GameEvents::BOSSFIGHT;
    // Stored settings key: levels passed, which is also the index of the level to play next.
    static constexpr std::string_view MaxPassedLevelKey = "MaxPassedLevel";
    // The progress bar that shows the level's score.
    static constexpr std::string_view ScoreBarId = HudIds::PlayerBar;

    /* SETTINGS */
    // Frames per second asked of the device at start. Usually 9999 (as fast as it goes).
    int TargetFrameRate = 9999;
    // Megabytes of graphics memory below which shadows are switched off. Usually 1024.
    int DeviceMinMem = 1024;
    // Lower the rendering resolution at creation (see scaleDownFactor, width, height).
    bool SetCustomResolution = false;
    // Above 0: the new resolution is the screen's divided by this. Usually 2 on weak phones.
    float scaleDownFactor = 0.0f;
    // Pixels to request when scaleDownFactor is not above 0; the computed size otherwise.
    int width = 0;
    int height = 0;
    // Forget the stored level count at creation: every launch starts at the first level.
    bool DeleteSavedLevel = false;
    // Played when a level operation starts a level; optional.
    platform::Ref<platform::FeedbackSet> LoadLevelFeedBack;
    // Played when a level is won; optional.
    platform::Ref<platform::FeedbackSet> LevelWonFeedBack;

    /* STATE */
    // Index of the level being played, counted from 0; one value for the whole program.
    // Written here and by the section spawner when it wraps past the last level.
    static inline int& CurLevelNum = CurrentLevelIndex;
    // The player's score in the current level.
    int ScorePlayer = 0;
    // The opponents' score on the heads-up display; only ever reset here.
    int ScoreEnemy = 0;
    // The current level is lost.
    bool playerDead = false;
    // The current level is won: a finish after that decides nothing.
    bool levelWon = false;
    // A level operation is running: a second call from inside it is ignored.
    bool pressed = false;

    /* OPERATIONS — bound to menu controls in the scene */
    void RestartLevel();
    void GoToNextLevel();
    void GoToNextLevel_Start();
    // Declares the current level lost one second from now.
    void CheckIfLevelSolved();
    // Overridable: gets both feedback sets ready to play.
    virtual void InitializeFeedbacks();

    /* LIFECYCLE AND EVENTS */
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    static void Describe(platform::TypeInfo<MyGameManager>& t);

private:
    // What a level operation raises last: "SectionStart" with "RESTART" or with no value.
    void StartLevel(std::string_view sectionStartValue);
    /* EVENTS */
    void OnGameOver();
    void OnLastHole(const platform::GameEvent& event);
    void OnBossFight();
    void OnSectionStart();
    void OnPointUser3() { AddPlayerScore(3); }
    void OnPointUser() { AddPlayerScore(1); }
    void OnSectionCompleted();
    void AddPlayerScore(int points);

    // Stores the win: the level count one higher, and a fresh layout for the next random level.
    void CountWin();

    platform::Routine SetResolutionRoutine();
    // Waits `delay`, then ends the level: won for the player unless already lost, else lost;
    // unless a level operation has started another attempt meanwhile.
    platform::Routine LevelCheck(float delay, bool onBehalfOfPlayer);
    platform::Routine LevelWonRoutine();

    // Counts the attempts begun by level operations. Whatever waits to decide or to record a
    // level holds the attempt it began in, and an attempt started meanwhile makes it void.
    std::uint64_t attempt_ = 0;
    // Wins decided and not yet stored (each in the 0.3 s after its "SectionCompleted").
    int winsPending_ = 0;
};

} // namespace sky::flow
