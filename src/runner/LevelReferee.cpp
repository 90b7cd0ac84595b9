// The referee's stages: before the first level, a level in play (until the game decides it or
// its time runs out), leaving a decided level (until its screen is up), and done. Level
// operations are only ever called from here, between frames, never inside an event's delivery.
#include "runner/LevelReferee.h"

#include <cassert>
#include <cmath>

#include "flow/GameEvents.h"
#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "ui/GUIManager.h"
#include "ui/MenuController.h"

namespace sky::runner {

using namespace platform;
using flow::MyGameManager;
namespace Events = flow::GameEvents;

namespace {

std::int64_t Frames(double seconds) {
    return std::llround(seconds * Time::FramesPerSecond);
}

// The button on `screen` whose click calls `operation` on the game manager, if it has one.
Button* ButtonCalling(const Entity* screen, std::string_view operation) {
    if (screen == nullptr) {
        return nullptr;
    }
    for (Button* button : screen->GetComponentsInChildren<Button>()) {
        for (const Action& action : button->onClick.actions) {
            if (action.operation == operation &&
                dynamic_cast<MyGameManager*>(action.target.Get()) != nullptr) {
                return button;
            }
        }
    }
    return nullptr;
}

} // namespace

LevelReferee::LevelReferee(World& world, int levels, RefereeTiming timing)
    : world_(world), levels_(levels), timing_(timing) {
    assert(levels >= 1);
    EventBus& bus = world_.Events();
    wins_ = bus.Subscribe<GameEvent, &LevelReferee::OnSectionCompleted>(Events::SectionCompleted, *this);
    losses_ = bus.Subscribe<GameEvent, &LevelReferee::OnGameOver>(Events::GameOver, *this);
    // NOTE: heard before the game's own listeners (the referee subscribes before the scene
    // loads), so a miss is noted before the counter panel can answer it with a game over.
    lastHoles_ = bus.Subscribe<GameEvent, &LevelReferee::OnLastHole>(Events::LASTHOLE, *this);
    misses_ = bus.Subscribe<GameEvent, &LevelReferee::OnMissedKnife>(Events::MissedKnife, *this);
}

LevelReferee::~LevelReferee() {
    world_.Events().Unsubscribe(wins_);
    world_.Events().Unsubscribe(losses_);
    world_.Events().Unsubscribe(lastHoles_);
    world_.Events().Unsubscribe(misses_);
}

void LevelReferee::OnLastHole(const GameEvent& event) {
    if (stage_ == Stage::Playing && event.EventValue != Events::PlayerName) {
        opponentFinished_ = true;
    }
}

int LevelReferee::Coins() {
    const ui::GUIManager* hud = ui::GUIManager::Instance();
    return hud != nullptr ? hud->coinsInt : 0;
}

void LevelReferee::NoteDecision(bool won) {
    if (stage_ != Stage::Playing || decided_.has_value()) {
        return;
    }
    LevelResult result = current_;
    result.won = won;
    result.frames = Frame() - startFrame_;
    if (const MyGameManager* manager = MyGameManager::Instance()) {
        result.score = manager->ScorePlayer;
    }
    if (!won) {
        result.cause = missFrame_ == Frame() ? LossCause::Misses
                       : opponentFinished_   ? LossCause::Opponent
                                             : LossCause::Other;
    }
    result.coins = Coins() - coinsAtStart_;
    decided_ = result;
}

std::optional<LevelResult> LevelReferee::AfterFrame() {
    switch (stage_) {
    case Stage::BeforeFirstLevel:
        StartLevel(Operation::FirstLevel);
        return std::nullopt;
    case Stage::Playing:
        break;
    case Stage::Leaving: {
        const std::int64_t waited = Frame() - decisionFrame_;
        const bool waitOver = screenExists_
                                  ? waited >= Frames(timing_.screenWaitSeconds) || OutcomeScreenShown()
                                  : waited >= Frames(timing_.noScreenWaitSeconds);
        if (waitOver) {
            MoveOn();
        }
        return std::nullopt;
    }
    case Stage::Done:
        return std::nullopt;
    }
    if (decided_.has_value()) {
        current_ = *decided_;
        decided_.reset();
        // Counted again at the end of the deciding frame: the scene pays a won level's coins out
        // as it hears the same event that decided it, and may hear it after the referee.
        current_.coins = Coins() - coinsAtStart_;
        ++decidedLevels_;
        stage_ = Stage::Leaving;
        decisionFrame_ = Frame();
        const ui::GUIManager* hud = ui::GUIManager::Instance();
        screenExists_ =
            hud != nullptr && (current_.won ? hud->CanvasWonScreen : hud->DeathScreen).Get() != nullptr;
        return current_;
    }
    if (Frame() - startFrame_ < Frames(timing_.levelTimeoutSeconds)) {
        return std::nullopt;
    }
    // Nobody finished: lost, and no screen to wait for, since the game has not ended the level.
    current_.won = false;
    current_.timedOut = true;
    current_.cause = LossCause::Timeout;
    current_.coins = Coins() - coinsAtStart_;
    current_.frames = Frame() - startFrame_;
    if (const MyGameManager* manager = MyGameManager::Instance()) {
        current_.score = manager->ScorePlayer;
    }
    ++decidedLevels_;
    const LevelResult timedOut = current_;
    MoveOn();
    return timedOut;
}

void LevelReferee::MoveOn() {
    if (decidedLevels_ >= levels_) {
        stage_ = Stage::Done;
    } else {
        StartLevel(current_.won ? Operation::NextLevel : Operation::Restart);
    }
}

void LevelReferee::StartLevel(Operation operation) {
    // What each choice is called, on which screen its button sits, and the call itself; in the
    // order of Operation.
    struct Choice {
        std::string_view name;
        Ref<Entity> ui::GUIManager::*screen;
        void (MyGameManager::*call)();
    };
    static constexpr Choice Choices[] = {
        {"GoToNextLevel_Start", &ui::GUIManager::CanvasStartScreen, &MyGameManager::GoToNextLevel_Start},
        {"GoToNextLevel", &ui::GUIManager::CanvasWonScreen, &MyGameManager::GoToNextLevel},
        {"RestartLevel", &ui::GUIManager::DeathScreen, &MyGameManager::RestartLevel},
    };
    const Choice& choice = Choices[static_cast<int>(operation)];
    // NOTE: the screen's button, when there is one, rather than the operation alone: its other
    // actions (hiding its own screen) are part of choosing, and a screen left up would count as
    // shown at the next level's end before it has been shown again.
    const ui::GUIManager* hud = ui::GUIManager::Instance();
    const Entity* screen = hud != nullptr ? (hud->*choice.screen).Get() : nullptr;
    // The start menu belongs to the menu layer when the scene has one.
    if (const ui::MenuController* menu = ui::MenuController::Instance();
        operation == Operation::FirstLevel && menu != nullptr && menu->startMenu) {
        screen = menu->startMenu.Get();
    }
    Button* button = ButtonCalling(screen, choice.name);
    if (button == nullptr || !button->Click()) {
        if (MyGameManager* manager = MyGameManager::Instance()) {
            (manager->*choice.call)();
        }
    }
    // Counted from here: whatever the operation raised belongs to the start, not to a decision.
    stage_ = Stage::Playing;
    decided_.reset();
    startFrame_ = Frame();
    current_ = LevelResult{};
    opponentFinished_ = false;
    missFrame_ = -1;
    coinsAtStart_ = Coins();
    // Read after the operation: building the level may have wrapped the index past the last level.
    current_.level = MyGameManager::CurLevelNum;
}

bool LevelReferee::OutcomeScreenShown() const {
    const ui::GUIManager* hud = ui::GUIManager::Instance();
    const Entity* screen =
        hud == nullptr ? nullptr : (current_.won ? hud->CanvasWonScreen : hud->DeathScreen).Get();
    return screen != nullptr && IsScreenShown(*screen);
}

std::int64_t LevelReferee::Frame() const {
    return world_.GetTime().FrameCount();
}

} // namespace sky::runner
