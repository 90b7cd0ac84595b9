// LevelReferee: plays the menus' part in a headless run and keeps score of its levels. It starts
// the first level by pressing the start menu's PLAY button (the menu layer's, or else the HUD's), hears the
// game decide each level
// ("SectionCompleted" is won, "GameOver" is lost), waits for the won or death screen the way a
// player would, and then presses that screen's button: next level after a win, restart after a
// loss. A level nobody finishes in time counts as lost and is restarted. After the last level it
// still waits for the screen, so that what the game stores at a level's end is stored.
// Depends on the game manager, the heads-up display manager, the menu layer, the interface
// buttons and the bus.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {
class World;
}

namespace sky::runner {

// Why a level was lost: an opponent passed the last section first, the player's misses ended it
// (the game over raised in the frame of a "MissedKnife"), nobody finished in time, or something
// else raised the game over.
enum class LossCause { None, Opponent, Misses, Timeout, Other };

struct LevelResult {
    // The game's index of the level played, counted from 0 (MyGameManager::CurLevelNum).
    int level = 0;
    bool won = false;
    // MyGameManager::ScorePlayer when the level was decided.
    int score = 0;
    // Frames from the level operation that started the level to the frame that decided it.
    std::int64_t frames = 0;
    // Nobody finished it in time.
    bool timedOut = false;
    // None for a won level.
    LossCause cause = LossCause::None;
    // Coins the heads-up display counted between the level's start and its decision.
    int coins = 0;
};

struct RefereeTiming {
    // Longest wait for the won or death screen after a decision, in seconds. Usually 5.
    double screenWaitSeconds = 5.0;
    // Wait after a decision when the scene has no such screen, in seconds. Usually 3.
    double noScreenWaitSeconds = 3.0;
    // Game time after which a level nobody has finished counts as lost, in seconds. Usually 300.
    double levelTimeoutSeconds = 300.0;
};

class LevelReferee final {
public:
    // Listens from now on, for `levels` levels (at least 1); the scene's game manager is looked
    // up when it is needed.
    LevelReferee(platform::World& world, int levels, RefereeTiming timing = {});
    ~LevelReferee();
    LevelReferee(const LevelReferee&) = delete;
    LevelReferee& operator=(const LevelReferee&) = delete;

    // Between frames, after each one: starts the first level, leaves a decided level once its
    // screen is up (or the wait is over), and gives up on a level that ran out of time. Returns
    // the level decided in the frame just stepped, if any.
    [[nodiscard]] std::optional<LevelResult> AfterFrame();
    // Every level is decided and the last one's ending has played out.
    [[nodiscard]] bool Done() const { return stage_ == Stage::Done; }

private:
    enum class Stage { BeforeFirstLevel, Playing, Leaving, Done };
    // The game manager's three level operations.
    enum class Operation { FirstLevel, NextLevel, Restart };

    // Calls a level operation and starts counting the level it begins.
    void StartLevel(Operation operation);
    [[nodiscard]] bool OutcomeScreenShown() const;
    [[nodiscard]] std::int64_t Frame() const;

    // After a decided level: the next level, or the end once all are decided.
    void MoveOn();

    // Notes the first decision of the level in play, with its frame and score.
    void OnSectionCompleted() { NoteDecision(true); }
    void OnGameOver() { NoteDecision(false); }
    void NoteDecision(bool won);
    void OnLastHole(const platform::GameEvent& event);
    void OnMissedKnife() { missFrame_ = Frame(); }
    // The coin count on the heads-up display, 0 without one.
    [[nodiscard]] static int Coins();

    platform::World& world_;
    const int levels_;
    RefereeTiming timing_;
    Stage stage_ = Stage::BeforeFirstLevel;
    int decidedLevels_ = 0;
    LevelResult current_;
    std::int64_t startFrame_ = 0;
    // Set by the decision, between its frame and the referee's next look.
    std::optional<LevelResult> decided_;
    // Leaving: the frame of the decision, and whether the scene has the screen to wait for.
    std::int64_t decisionFrame_ = 0;
    bool screenExists_ = false;
    // Playing: whether an opponent has passed its last section, the frame of the latest miss
    // (-1: none yet) and the coin count when the level started.
    bool opponentFinished_ = false;
    std::int64_t missFrame_ = -1;
    int coinsAtStart_ = 0;
    platform::Subscription wins_;
    platform::Subscription losses_;
    platform::Subscription lastHoles_;
    platform::Subscription misses_;
};

} // namespace sky::runner
