#include "flow/MyGameManager.h"

#include <cmath>
#include <string>

#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/World.h"
#include "platform/events/LevelEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/kit/Character.h"
#include "platform/kit/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GarbageCollector.h"
#include "platform/render/RenderSystem.h"
#include "ui/GUIManager.h"

namespace sky::flow {

using namespace platform;
namespace Events = GameEvents;

namespace {

[[maybe_unused]] const bool curLevelNumResets =
    ProgramStatics::RegisterReset([] { MyGameManager::CurLevelNum = 0; });

// Aspect ratios compared to two decimals, cut rather than rounded, so that a size rounded up
// by a pixel still counts as the same shape.
float TruncateToHundredths(float value) {
    return std::trunc(value * 100.0f) / 100.0f;
}

float AspectRatio(const Screen& screen) {
    return static_cast<float>(screen.GetWidth()) / static_cast<float>(screen.GetHeight());
}

} // namespace

void MyGameManager::Awake() {
    Settings& settings = GetWorld().GetSettings();
    if (DeleteSavedLevel) {
        settings.DeleteKey(MaxPassedLevelKey);
    }
    if (!settings.HasKey(MaxPassedLevelKey)) {
        settings.SetInt(MaxPassedLevelKey, 0);
    }
    CurLevelNum = settings.GetInt(MaxPassedLevelKey);
    if (CurLevelNum < 0) {
        // A damaged or edited save: no level has a negative index, so none would ever be built.
        Log::Warning(LogTag{"GAME", GetName()}, "stored \"", MaxPassedLevelKey, "\" is ", CurLevelNum,
                     ", below 0: starting from the first level");
        CurLevelNum = 0;
        settings.KeepLoadedCopy(MaxPassedLevelKey);
        settings.SetInt(MaxPassedLevelKey, 0);
    }
    if (SetCustomResolution) {
        StartRoutine(SetResolutionRoutine());
    }
}

void MyGameManager::OnEnable() {
    Subscribe<&MyGameManager::OnGameOver>(GAMEOVERSTR);
    Subscribe<&MyGameManager::OnLastHole>(Events::LASTHOLE);
    Subscribe<&MyGameManager::OnBossFight>(BOSSFIGHT);
    Subscribe<&MyGameManager::OnSectionStart>(Events::SectionStart);
    Subscribe<&MyGameManager::OnPointUser3>(Events::PointUser3);
    Subscribe<&MyGameManager::OnPointUser>(Events::PointUser);
    Subscribe<&MyGameManager::OnSectionCompleted>(Events::SectionCompleted);
}

void MyGameManager::Start() {
    InitializeFeedbacks();
    RenderSystem& render = RenderSystem::Of(GetWorld());
    if (render.GetGraphicsMemorySize() < DeviceMinMem) {
        render.GetQuality().shadowDistance = 0.0f;
    }
    // Game time already advances exactly one 60th of a second per frame whatever the frame
    // took, so a slow device plays slower instead of in bigger steps; only pacing is set here.
    static_assert(Time::FramesPerSecond == 60);
    FramePolicy& policy = GetWorld().GetFramePolicy();
    policy.vSyncCount = 1;
    policy.maxQueuedFrames = 1;
    policy.targetFrameRate = TargetFrameRate;
    Log::Info("START METHOD --> END");
}

void MyGameManager::InitializeFeedbacks() {
    InitializeIfSet(LoadLevelFeedBack, GetEntity());
    InitializeIfSet(LevelWonFeedBack, GetEntity());
}

/* LEVEL OPERATIONS */

void MyGameManager::RestartLevel() {
    StartLevel(Events::RESTART);
}

void MyGameManager::GoToNextLevel() {
    StartLevel(Events::RESTART);
}

void MyGameManager::GoToNextLevel_Start() {
    StartLevel({});
}

void MyGameManager::StartLevel(std::string_view sectionStartValue) {
    if (pressed) {
        return;
    }
    pressed = true;
    // Nothing of the attempt before may decide this one. A win already decided is stored now,
    // so that leaving a won level early never loses it; its screen is not shown any more.
    ++attempt_;
    while (winsPending_ > 0) {
        --winsPending_;
        CountWin();
    }
    EventBus& bus = GetWorld().Events();
    RaiseGameEvent(bus, Events::RESETCAM);
    PlayIfSet(LoadLevelFeedBack);
    if (ObjectPooler* pool = ObjectPooler::SharedInstance()) {
        pool->DisableAll();
    }
    // The section spawner builds the level of CurLevelNum as this notice is delivered.
    Character* player = LevelManager::Instance() ? LevelManager::Instance()->FindPlayerCharacter() : nullptr;
    RaiseLevelStart(bus, Ref<Component>(player));
    // "RESTART" keeps the throwers locked until the player touches again.
    RaiseGameEvent(bus, Events::SectionStart, sectionStartValue);
}

void MyGameManager::CheckIfLevelSolved() {
    StartRoutine(LevelCheck(1.0f, false));
}

/* EVENTS */

void MyGameManager::OnGameOver() {
    Log::Info("GAME OVER");
    if (LevelSectionSpawner* spawner = LevelSectionSpawner::Instance()) {
        spawner->playerWasDead = true;
    }
    playerDead = true;
    if (ui::GUIManager* gui = ui::GUIManager::Instance()) {
        gui->SetDeathScreen(true, 1.0f);
    }
}

void MyGameManager::OnLastHole(const GameEvent& event) {
    StartRoutine(LevelCheck(0.5f, event.EventValue == Events::PlayerName));
}

void MyGameManager::OnBossFight() {
    Log::Info("BOSSFIGHT!!!!");
}

void MyGameManager::OnSectionCompleted() {
    levelWon = true;
    GarbageCollector::Collect();
    StartRoutine(LevelWonRoutine());
}

void MyGameManager::OnSectionStart() {
    ScoreEnemy = 0;
    pressed = false;
    playerDead = false;
    levelWon = false;
    ScorePlayer = 0;
    if (ui::GUIManager* gui = ui::GUIManager::Instance()) {
        gui->SetEnemyScore(std::to_string(ScoreEnemy));
        gui->SetPlayerScore(std::to_string(ScorePlayer));
        gui->SetLevelName(std::to_string(CurLevelNum + 1), std::to_string(CurLevelNum + 2));
    }
    RaiseGameEvent(GetWorld().Events(), Events::BossScore);
}

void MyGameManager::AddPlayerScore(int points) {
    ScorePlayer += points;
    ui::GUIManager* gui = ui::GUIManager::Instance();
    if (!gui) {
        return;
    }
    gui->SetPlayerScore(std::to_string(ScorePlayer));
    const LevelSectionSpawner* spawner = LevelSectionSpawner::Instance();
    const int pointsToSolve = spawner ? spawner->CurrentLevelData.PointsToSolve : 0;
    gui->UpdateHealthBar(static_cast<float>(ScorePlayer), 0.0f, static_cast<float>(pointsToSolve),
                         std::string(ScoreBarId));
}

/* ROUTINES */

Routine MyGameManager::LevelCheck(float delay, bool onBehalfOfPlayer) {
    const std::uint64_t attempt = attempt_;
    co_await Seconds(delay);
    if (attempt != attempt_) {
        co_return;
    }
    EventBus& bus = GetWorld().Events();
    if (!onBehalfOfPlayer) {
        // An opponent finishing close behind the player must not turn a won level into a lost
        // one (which would also make the next random level replay this one's layout); one
        // finishing behind another decides nothing new, and a second "GameOver" would start
        // the player's losing animation over.
        if (!levelWon && !playerDead) {
            RaiseGameEvent(bus, Events::GameOver);
        }
    } else if (!playerDead) {
        RaiseGameEvent(bus, Events::SectionCompleted);
    }
}

Routine MyGameManager::LevelWonRoutine() {
    const std::uint64_t attempt = attempt_;
    ++winsPending_;
    co_await Seconds(0.3);
    if (attempt != attempt_) {
        // The level operation that started another attempt has stored this win already.
        co_return;
    }
    --winsPending_;
    PlayIfSet(LevelWonFeedBack);
    CountWin();
    if (ui::GUIManager* gui = ui::GUIManager::Instance()) {
        gui->SetWonScreen(true, 2.0f);
    }
}

void MyGameManager::CountWin() {
    if (LevelSectionSpawner* spawner = LevelSectionSpawner::Instance()) {
        spawner->playerWasDead = false;
    }
    ++CurLevelNum;
    GetWorld().GetSettings().SetInt(MaxPassedLevelKey, CurLevelNum);
}

Routine MyGameManager::SetResolutionRoutine() {
    Screen& screen = RenderSystem::Of(GetWorld()).GetScreen();
    const float before = AspectRatio(screen);
    co_await NextFrame();
    if (scaleDownFactor > 0.0f) {
        width = static_cast<int>(std::ceil(static_cast<float>(screen.GetWidth()) / scaleDownFactor));
        height = static_cast<int>(std::ceil(static_cast<float>(screen.GetHeight()) / scaleDownFactor));
    }
    screen.SetResolution(width, height, FullScreenMode::FullScreenWindow);
    // The device takes a frame to apply a new resolution, and another to report it.
    co_await NextFrame();
    co_await NextFrame();
    const float after = AspectRatio(screen);
    Camera* camera = Camera::Main(GetWorld());
    if (TruncateToHundredths(before) == TruncateToHundredths(after)) {
        if (camera) {
            camera->rect = {0.0f, 0.0f, 1.0f, 1.0f};
        }
        Log::Info("Skip Others");
    } else if (camera) {
        // Letterbox or pillarbox so that the picture keeps the shape it was designed for.
        if (before > after) {
            const float share = after / before;
            camera->rect = {(1.0f - share) / 2.0f, 0.0f, share, 1.0f};
        } else {
            const float share = before / after;
            camera->rect = {0.0f, (1.0f - share) / 2.0f, 1.0f, share};
        }
    }
    Log::Info("New Resolutio: W: ", screen.GetWidth(), " H: ", screen.GetHeight());
}

void MyGameManager::Describe(TypeInfo<MyGameManager>& t) {
    t.Field("TargetFrameRate", &MyGameManager::TargetFrameRate);
    t.Field("DeviceMinMem", &MyGameManager::DeviceMinMem);
    t.Field("SetCustomResolution", &MyGameManager::SetCustomResolution);
    t.Field("scaleDownFactor", &MyGameManager::scaleDownFactor);
    t.Field("width", &MyGameManager::width);
    t.Field("height", &MyGameManager::height);
    t.Field("DeleteSavedLevel", &MyGameManager::DeleteSavedLevel);
    t.Field("LoadLevelFeedBack", &MyGameManager::LoadLevelFeedBack);
    t.Field("LevelWonFeedBack", &MyGameManager::LevelWonFeedBack);
    // Run-time state, described so that scene bindings can read the score as it changes.
    t.Field("ScorePlayer", &MyGameManager::ScorePlayer);
    t.Operation("RestartLevel", &MyGameManager::RestartLevel);
    t.Operation("GoToNextLevel", &MyGameManager::GoToNextLevel);
    t.Operation("GoToNextLevel_Start", &MyGameManager::GoToNextLevel_Start);
    t.Operation("CheckIfLevelSolved", &MyGameManager::CheckIfLevelSolved);
    t.Operation("InitializeFeedbacks", &MyGameManager::InitializeFeedbacks);
}

} // namespace sky::flow
