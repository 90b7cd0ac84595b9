// The game manager: the stored level count, the level operations and their latch, scores and
// the score bar, the won or lost decision with its delays, the frame policy and the resolution
// routine, and the analytics hooks beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowTypes.h"
#include "flow/ForceRenderRate.h"
#include "flow/GameAnal.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "flow/WeaponMgr.h"
#include "platform/core/Log.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/kit/ProgressBar.h"
#include "platform/render/Camera.h"
#include "platform/render/GarbageCollector.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/services/Analytics.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/GUIManager.h"

namespace sky::flow {
namespace {

using namespace platform;
namespace Events = GameEvents;
// Tests write this settings key before a manager exists and read it back afterwards, so it has to
// match the key the manager itself uses. The negative-count test also spells it out literally in
// the warning it expects.
constexpr const char* LevelKey = "MaxPassedLevel";

// A listener that runs a callback on one event name, for re-entrance and ordering checks.
class OnEventDo : public Component, public EventListener<GameEvent> {
public:
    std::string name;
    std::function<void(const GameEvent&)> action;
    void OnEnable() override { Subscribe<GameEvent>(*this); }
    void OnEvent(const GameEvent& event) override {
        // Listen fills in the name and the action only after AddComponent has returned, so an
        // event arriving in between can find an empty std::function. Calling one throws
        // std::bad_function_call, hence the second check.
        if (event.EventName == name && action) {
            action(event);
        }
    }
};

// Stands in for the section spawner: runs a callback when the level-start notice arrives.
class OnLevelStart : public Component, public EventListener<LevelEvent> {
public:
    // Has to be assigned before the first LevelEvent arrives, because OnEvent calls it without
    // checking for an empty function.
    std::function<void()> action;
    void OnEnable() override { Subscribe<LevelEvent>(*this); }
    void OnEvent(const LevelEvent&) override { action(); }
};

class MyGameManagerTest : public testing::TestWorld {
protected:
    // The scene a level runs in: the heads-up display with its texts and score bar, a spawner
    // holding the current level record, and the manager (created by each test, after any stored
    // settings it needs are in place).
    MyGameManagerTest() {
        Entity& hud = world.CreateEntity("HUD");
        gui = &hud.AddComponent<ui::GUIManager>();
        gui->PlayerScore = hud.CreateChild("PlayerScore").AddComponent<WorldText>();
        gui->EnemyScore = hud.CreateChild("EnemyScore").AddComponent<WorldText>();
        gui->LevelText = hud.CreateChild("LevelText").AddComponent<Text>();
        gui->LevelTxtTo = hud.CreateChild("LevelTxtTo").AddComponent<Text>();
        Entity& barEntity = hud.CreateChild("Bar");
        bar = &barEntity.AddComponent<ProgressBar>();
        bar->PlayerID = "Player1";
        gui->HealthBars.push_back(bar);
        Entity& deathScreen = hud.CreateChild("DeathScreen");
        deathScreen.AddComponent<Canvas>();
        deathScreen.AddComponent<FadeGroup>();
        gui->DeathScreen = deathScreen;
        Entity& wonScreen = hud.CreateChild("WonScreen");
        wonScreen.AddComponent<Canvas>();
        gui->CanvasWonScreen = wonScreen;

        spawner = &world.CreateEntity("Spawner").AddComponent<LevelSectionSpawner>();
        // The score test expects this target of ten as the maximum of the bar.
        spawner->CurrentLevelData.PointsToSolve = 10;
    }

    // Adds the component while its entity is inactive, so that DeleteSavedLevel is in place before
    // activation runs the manager's own set-up. Tests read CurLevelNum straight after this call
    // without stepping a frame, so any stored settings they rely on must be written before it.
    MyGameManager& CreateManager(bool deleteSavedLevel = false) {
        Entity& entity = world.CreateEntity("GameManager");
        entity.SetActive(false);
        MyGameManager& created = entity.AddComponent<MyGameManager>();
        created.DeleteSavedLevel = deleteSavedLevel;
        entity.SetActive(true);
        manager = &created;
        return created;
    }

    Settings& settings() { return world.GetSettings(); }
    void Raise(std::string_view name, std::string_view value = {}) {
        RaiseGameEvent(world.Events(), name, value);
    }
    // The listener is created at the moment of the call. The ordering test depends on this: it
    // calls Listen after CreateManager so that its listener comes later in line for the event.
    OnEventDo& Listen(std::string_view name, std::function<void(const GameEvent&)> action) {
        OnEventDo& listener = world.CreateEntity("Listener").AddComponent<OnEventDo>();
        listener.name = std::string(name);
        listener.action = std::move(action);
        return listener;
    }

    ui::GUIManager* gui = nullptr;
    ProgressBar* bar = nullptr;
    LevelSectionSpawner* spawner = nullptr;
    // Stays null until CreateManager runs, unlike the three pointers above, which the constructor
    // fills.
    MyGameManager* manager = nullptr;
};

TEST_F(MyGameManagerTest, FirstLaunchStoresLevelZeroAndNamesLevelsOneAndTwo) {
    CreateManager();
    EXPECT_TRUE(settings().HasKey(LevelKey));
    // The fallback of -1 tells a stored zero from a missing key, which would otherwise read the
    // same.
    EXPECT_EQ(settings().GetInt(LevelKey, -1), 0);
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);

    // The count is zero-based and the display one-based: with CurLevelNum at 0, the current level
    // reads "1" and the one it leads to reads "2".
    manager->GoToNextLevel_Start();
    EXPECT_EQ(gui->LevelText->text, "1");
    EXPECT_EQ(gui->LevelTxtTo->text, "2");
}

// The number of levels passed doubles as the zero-based index of the next one: with three passed
// (0, 1 and 2), level 3 is up.
TEST_F(MyGameManagerTest, TheStoredLevelCountIsTheLevelToPlay) {
    settings().SetInt(LevelKey, 3);
    CreateManager();
    EXPECT_EQ(MyGameManager::CurLevelNum, 3);
}

TEST_F(MyGameManagerTest, DeleteSavedLevelForgetsThatKeyAlone) {
    settings().SetInt(LevelKey, 4);
    settings().SetInt("MyCoins", 7);
    settings().SetString("CurPlayer", "Ann");
    CreateManager(/*deleteSavedLevel=*/true);
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_EQ(settings().GetInt(LevelKey, -1), 0);
    EXPECT_EQ(settings().GetInt("MyCoins"), 7);
    EXPECT_EQ(settings().GetString("CurPlayer"), "Ann");
}

TEST_F(MyGameManagerTest, ANegativeStoredLevelCountStartsFromTheFirstLevelWithOneWarning) {
    settings().SetInt(LevelKey, -1);
    CreateManager();
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_EQ(settings().GetInt(LevelKey, -1), 0) << "the damaged count is mended, not kept";
    // Exactly one warning is allowed, so mending the stored value must not report the same damage
    // a second time.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"MaxPassedLevel\" is -1")) << ::testing::PrintToString(log.Lines());
}

TEST_F(MyGameManagerTest, ALevelOperationRaisesItsEventsInOrderWithBossScoreInsideSectionStart) {
    CreateManager();
    std::vector<std::string> seenByLaterListener;
    // Copies the recording as it stands when SectionStart reaches this listener. BossScore is
    // raised while SectionStart is still being delivered, so it is already the last entry by then.
    // Were it raised after the delivery, the last entry here would be SectionStart itself.
    Listen(Events::SectionStart, [&](const GameEvent&) { seenByLaterListener = events.Sequence(); });
    StepFrames(1);
    events.Clear();

    manager->RestartLevel();
    EXPECT_EQ(events.Sequence(),
              (std::vector<std::string>{"RESETCAM", "LevelStart", "SectionStart:RESTART", "BossScore"}));
    EXPECT_EQ(seenByLaterListener.back(), "BossScore")
        << "BossScore reaches its listeners before the rest of SectionStart's";

    events.Clear();
    // Follows RestartLevel without a frame between them and still runs in full, since the first
    // operation has already released its latch. The recorded sequence differs only in
    // SectionStart, which carries no value here but RESTART above.
    manager->GoToNextLevel_Start();
    EXPECT_EQ(events.Sequence(),
              (std::vector<std::string>{"RESETCAM", "LevelStart", "SectionStart", "BossScore"}));
}

TEST_F(MyGameManagerTest, ALevelOperationCalledFromInsideItselfRunsOnceButAgainNextFrame) {
    CreateManager();
    int reentries = 0;
    // RESETCAM is raised in the middle of an operation, so this callback calls GoToNextLevel while
    // the latch is held. Without the latch, each nested call would raise RESETCAM again and the
    // recursion would not end.
    Listen(Events::RESETCAM, [&](const GameEvent&) {
        ++reentries;
        manager->GoToNextLevel();
    });
    StepFrames(1);

    manager->GoToNextLevel();
    EXPECT_EQ(events.Count(Events::RESETCAM), 1);
    // GoToNextLevel sends the RESTART value just as RestartLevel does; GoToNextLevel_Start is the
    // one that leaves it empty.
    EXPECT_EQ(events.Count(Events::SectionStart, Events::RESTART), 1);
    EXPECT_FALSE(manager->pressed) << "its own SectionStart lifts the latch";

    StepFrames(1);
    manager->RestartLevel();
    EXPECT_EQ(events.Count(Events::RESETCAM), 2);
    EXPECT_EQ(events.Count(Events::SectionStart), 2);
    // One re-entry for each of the two outer operations. Both nested calls were turned away, which
    // is why RESETCAM and SectionStart also stand at two and not higher.
    EXPECT_EQ(reentries, 2);
}

TEST_F(MyGameManagerTest, ALevelOperationReturnsEveryPooledCopyBeforeTheLevelIsBuilt) {
    Entity& poolEntity = world.CreateEntity("Pool");
    ObjectPooler& pool = poolEntity.AddComponent<ObjectPooler>();
    Entity& section = world.CreateEntity("Section");
    section.SetActive(false);
    pool.parentPooledObj = poolEntity.GetTransform();
    pool.itemsToPool.push_back({section, 2, false});
    CreateManager();
    StepFrames(1);
    Entity* inUse = pool.GetPooledObjectByName("Section");
    ASSERT_NE(inUse, nullptr);
    // The copy is switched on by hand to put it in use; its active state is what the two callbacks
    // below sample.
    inUse->SetActive(true);

    // Both flags start out opposite to what is expected, so a callback that never runs fails the
    // test instead of passing unnoticed.
    bool activeAtReset = false;
    bool activeAtBuild = true;
    Listen(Events::RESETCAM, [&](const GameEvent&) { activeAtReset = inUse->IsActiveInHierarchy(); });
    world.CreateEntity("Builder").AddComponent<OnLevelStart>().action = [&] {
        activeAtBuild = inUse->IsActiveInHierarchy();
    };
    manager->RestartLevel();
    EXPECT_TRUE(activeAtReset) << "RESETCAM comes before the pool is cleared";
    EXPECT_FALSE(activeAtBuild) << "the level is built from a cleared pool";
}

TEST_F(MyGameManagerTest, PointsFillTheScoreBarTowardsTheLevelsTarget) {
    CreateManager();
    manager->GoToNextLevel_Start();
    // PointUser3 is worth three points and PointUser one, so the score goes 0, 3, 4 and the bar
    // stands at 4 of 10. The bar is checked at once, the score text only after half a second has
    // passed.
    Raise(Events::PointUser3);
    Raise(Events::PointUser);
    EXPECT_EQ(manager->ScorePlayer, 4);
    EXPECT_FLOAT_EQ(bar->GetCurrent(), 4.0f);
    EXPECT_FLOAT_EQ(bar->GetMaximum(), 10.0f);
    StepSeconds(0.5);
    EXPECT_EQ(gui->PlayerScore->text, "4");

    Raise(Events::SectionStart);
    EXPECT_EQ(manager->ScorePlayer, 0) << "a new section start resets the score";
}

TEST_F(MyGameManagerTest, ThePlayersFinishWinsHalfASecondLaterUnlessTheLevelIsLost) {
    CreateManager();
    manager->GoToNextLevel_Start();
    Raise(Events::LASTHOLE, "Player");
    // Frames are a sixtieth of a second, so half a second is 30 frames: nothing may be decided
    // after 29, and the win must come on the 30th.
    StepFrames(29);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 0);
    StepFrames(1);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 1);

    // Lost first: the player's finish afterwards decides nothing.
    manager->GoToNextLevel_Start();
    // Clears the first level's win from the recording, so the counts below belong to this attempt
    // alone.
    events.Clear();
    Raise(Events::GameOver);
    Raise(Events::LASTHOLE, "Player");
    StepSeconds(2);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 0);
    EXPECT_EQ(events.Count(Events::GameOver), 1) << "only the one raised by hand";
}

TEST_F(MyGameManagerTest, AnOpponentFinishingRightAfterTheWinningPlayerLosesNothing) {
    CreateManager();
    manager->GoToNextLevel_Start();
    Raise(Events::LASTHOLE, "Player");
    // The opponent finishes on frame 10, while the player's win is still waiting for frame 30. The
    // first finisher has to settle the level although its event has not been raised yet.
    StepFrames(10);
    Raise(Events::LASTHOLE, "Enemy1");
    StepSeconds(2);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 1);
    EXPECT_EQ(events.Count(Events::GameOver), 0);
    EXPECT_FALSE(spawner->playerWasDead) << "the next random level gets a new layout";
    EXPECT_FALSE(manager->playerDead);

    // The next level is open to be lost again.
    manager->GoToNextLevel();
    Raise(Events::LASTHOLE, "Enemy1");
    StepSeconds(1);
    EXPECT_EQ(events.Count(Events::GameOver), 1);
}

TEST_F(MyGameManagerTest, AnyOtherFinisherLosesTheLevelHalfASecondLater) {
    CreateManager();
    // The winner is matched exactly as "Player". A lower-case "player" and an empty value both
    // count as somebody else and lose the level.
    for (const char* finisher : {"Enemy1", "player", ""}) {
        SCOPED_TRACE(finisher);
        // A level is lost only once, so each finisher needs a fresh attempt. The events are
        // cleared afterwards to keep the counts per round.
        manager->RestartLevel();
        events.Clear();
        Raise(Events::LASTHOLE, finisher);
        StepFrames(29);
        EXPECT_EQ(events.Count(Events::GameOver), 0);
        StepFrames(1);
        EXPECT_EQ(events.Count(Events::GameOver), 1);
        EXPECT_EQ(events.Count(Events::SectionCompleted), 0);
    }
}

// A second "GameOver" would fire the player's losing animation again while it plays, and that
// trigger, left set, would snap the next attempt's first charge into the losing pose.
TEST_F(MyGameManagerTest, OpponentsFinishingBehindTheFirstOneLoseTheLevelOnlyOnce) {
    CreateManager();
    manager->GoToNextLevel_Start();
    Raise(Events::LASTHOLE, "Enemy1");
    // Enemy1's loss is due on frame 30. Enemy2 finishes on frame 10, before that loss, and Enemy3
    // on frame 40, after it, so the test covers a late finisher on either side of the decision.
    StepFrames(10);
    Raise(Events::LASTHOLE, "Enemy2");
    StepSeconds(0.5);
    Raise(Events::LASTHOLE, "Enemy3");
    StepSeconds(2);
    EXPECT_EQ(events.Count(Events::GameOver), 1);
    EXPECT_EQ(log.CountExactly("GAME OVER"), 1);

    manager->RestartLevel();
    Raise(Events::LASTHOLE, "Enemy2");
    StepSeconds(1);
    // The recording was not cleared, so two means the earlier loss plus one from the new attempt.
    EXPECT_EQ(events.Count(Events::GameOver), 2) << "the next attempt can be lost again";
}

TEST_F(MyGameManagerTest, LosingMarksTheSpawnerAndShowsTheDeathScreenASecondLater) {
    CreateManager();
    StepSeconds(1); // the display hides its screens as it starts
    manager->GoToNextLevel_Start();
    Raise(Events::GameOver);
    EXPECT_TRUE(log.Contains("GAME OVER"));
    // Both marks are set while GameOver is being delivered; only the death screen waits, for 60
    // frames.
    EXPECT_TRUE(spawner->playerWasDead);
    EXPECT_TRUE(manager->playerDead);
    const Canvas& deathCanvas = *gui->DeathScreen->GetComponent<Canvas>();
    StepFrames(59);
    EXPECT_FALSE(deathCanvas.IsEnabled());
    StepFrames(1);
    EXPECT_TRUE(deathCanvas.IsEnabled()) << "the death screen comes a second after the loss";

    // The two flags live for different spans: playerDead ends with the next SectionStart, while
    // the spawner's playerWasDead lasts until a win clears it.
    Raise(Events::SectionStart);
    EXPECT_FALSE(manager->playerDead) << "a new start forgets the loss";
    EXPECT_TRUE(spawner->playerWasDead) << "but the spawner keeps it for the replayed layout";
}

TEST_F(MyGameManagerTest, EachCompletionStoresTheLevelCountOneHigher) {
    settings().SetInt(LevelKey, 2);
    CreateManager();
    // Set beforehand so that the check further down shows the win clearing it, and not merely that
    // it was never set.
    spawner->playerWasDead = true;
    // The counter is static and may already have moved before this test, so the test compares
    // against its value here and not against zero.
    const int collectionsBefore = GarbageCollector::CollectCount();

    Raise(Events::SectionCompleted);
    EXPECT_EQ(GarbageCollector::CollectCount(), collectionsBefore + 1) << "collected at once";
    // 0.3 s is 18 frames, so the count must still be 2 after 17 and become 3 on the next.
    StepFrames(17);
    EXPECT_EQ(MyGameManager::CurLevelNum, 2);
    StepFrames(1);
    EXPECT_EQ(MyGameManager::CurLevelNum, 3) << "0.3 s later";
    EXPECT_EQ(settings().GetInt(LevelKey), 3);
    EXPECT_FALSE(spawner->playerWasDead);

    // A countdown running out and the player's finish in one level: both count.
    Raise(Events::SectionCompleted);
    StepSeconds(0.3);
    EXPECT_EQ(MyGameManager::CurLevelNum, 4);
    EXPECT_EQ(settings().GetInt(LevelKey), 4);
}

// Whatever the attempt before still had waiting to decide must not decide the new one: the
// checks after a finish, the loss that CheckIfLevelSolved schedules, the death screen's delay.
TEST_F(MyGameManagerTest, ALevelOperationDropsEveryDecisionTheAttemptBeforeStillHadWaiting) {
    struct Case {
        const char* what;
        std::function<void()> pending;
    };
    // The table is built before CreateManager, while manager is still null. That works because the
    // lambdas capture the fixture and read the pointer only when they are called.
    const Case cases[] = {
        {"the player's finish", [&] { Raise(Events::LASTHOLE, "Player"); }},
        {"an opponent's finish", [&] { Raise(Events::LASTHOLE, "Enemy1"); }},
        {"CheckIfLevelSolved", [&] { manager->CheckIfLevelSolved(); }},
        {"a loss whose death screen is due", [&] { Raise(Events::GameOver); }},
    };
    CreateManager();
    StepSeconds(1); // the display hides its screens as it starts
    const Canvas& deathCanvas = *gui->DeathScreen->GetComponent<Canvas>();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        manager->GoToNextLevel_Start();
        row.pending();
        // Twenty frames is short of every delay in the table: 30 for either finish, 60 for
        // CheckIfLevelSolved and 60 for the death screen. Each decision is therefore still waiting
        // when RestartLevel runs.
        StepFrames(20);
        events.Clear();
        manager->RestartLevel();
        // Three seconds outlast all the delays. The canvas is checked on every frame, because a
        // screen that appeared and was hidden again would be missed by a single check at the end.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            StepFrames(1);
            ASSERT_FALSE(deathCanvas.IsEnabled()) << "frame " << frame << " of the new attempt";
        }
        EXPECT_EQ(events.Count(Events::SectionCompleted), 0);
        EXPECT_EQ(events.Count(Events::GameOver), 0);
        EXPECT_FALSE(manager->playerDead);
        EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    }
}

// Leaving a won level before its win is stored (0.3 s) stores it at once, and only once, so the
// next build is the next level; its won screen no longer comes.
TEST_F(MyGameManagerTest, ALevelOperationRightAfterAWinStoresItAtOnceWithoutItsScreen) {
    settings().SetInt(LevelKey, 2);
    CreateManager();
    // No valid level has this number, so a builder that is never called shows up as -1 in the
    // check.
    int levelAtBuild = -1;
    world.CreateEntity("Builder").AddComponent<OnLevelStart>().action = [&] {
        levelAtBuild = MyGameManager::CurLevelNum;
    };
    StepSeconds(1); // the display hides its screens as it starts
    const Entity& wonScreen = *gui->CanvasWonScreen.Get();
    ASSERT_FALSE(wonScreen.IsActiveSelf());
    manager->GoToNextLevel_Start();
    spawner->playerWasDead = true;
    Raise(Events::SectionCompleted);
    // Five frames of the 18 needed, so the win is still unstored when GoToNextLevel is called.
    // That call has to raise the count from 2 to 3 before it sends the level-start notice, or the
    // builder would see level 2 again.
    StepFrames(5);

    manager->GoToNextLevel();
    EXPECT_EQ(levelAtBuild, 3) << "the level built is the one after the win";
    EXPECT_EQ(settings().GetInt(LevelKey), 3);
    EXPECT_FALSE(spawner->playerWasDead);
    // Long enough for the original 0.3 s delay to run out; if it were still pending, the count
    // would reach 4.
    StepSeconds(3);
    EXPECT_EQ(MyGameManager::CurLevelNum, 3) << "counted once";
    EXPECT_EQ(settings().GetInt(LevelKey), 3);
    EXPECT_FALSE(wonScreen.IsActiveSelf()) << "the won screen of a level already left";
}

TEST_F(MyGameManagerTest, CheckIfLevelSolvedLosesTheLevelAfterOneSecond) {
    CreateManager();
    manager->CheckIfLevelSolved();
    // This loss waits a full second, 60 frames, twice as long as the one after an opponent's
    // finish.
    StepFrames(59);
    EXPECT_EQ(events.Count(Events::GameOver), 0);
    StepFrames(1);
    EXPECT_EQ(events.Count(Events::GameOver), 1);
}

TEST_F(MyGameManagerTest, StartSetsTheFramePolicyAndDropsShadowsOnSmallDevices) {
    RenderSystem& render = RenderSystem::Of(world);
    render.SetGraphicsMemorySize(512);
    MyGameManager& created = CreateManager();
    // Set after activation but before the first frame, and it still takes effect, so the frame
    // policy is applied on that first frame. DeleteSavedLevel, by contrast, must be set before
    // activation.
    created.TargetFrameRate = 120;
    StepFrames(1);
    const FramePolicy& policy = world.GetFramePolicy();
    EXPECT_EQ(policy.vSyncCount, 1);
    EXPECT_EQ(policy.maxQueuedFrames, 1);
    EXPECT_EQ(policy.targetFrameRate, 120);
    EXPECT_EQ(render.GetQuality().shadowDistance, 0.0f);
    EXPECT_EQ(log.CountExactly("START METHOD --> END"), 1);
}

// Together with the test above, this brackets the limit: a graphics memory size of 512 sets the
// shadow distance to zero, 1024 leaves it above zero.
TEST_F(MyGameManagerTest, EnoughGraphicsMemoryKeepsShadows) {
    RenderSystem::Of(world).SetGraphicsMemorySize(1024);
    CreateManager();
    StepFrames(1);
    EXPECT_GT(RenderSystem::Of(world).GetQuality().shadowDistance, 0.0f);
}

class ResolutionTest : public testing::TestWorld {
protected:
    ResolutionTest() {
        RenderSystem::Of(world).GetScreen().SetSize(1080, 2340, FullScreenMode::FullScreenWindow);
        Entity& cameraEntity = world.CreateEntity("Camera");
        cameraEntity.SetTag("MainCamera");
        camera = &cameraEntity.AddComponent<Camera>();
        // Deliberately not the full viewport, so a test expecting the full one proves that the
        // resolution routine wrote it and did not just find it there.
        camera->rect = {0.1f, 0.1f, 0.5f, 0.5f};
    }

    // The request comes either as a factor or as a width and height; the tests pass zero for
    // whichever is unused. All of it is set while the entity is inactive, so the manager starts
    // with the complete request.
    MyGameManager& CreateManager(float factor, int requestWidth, int requestHeight) {
        Entity& entity = world.CreateEntity("GameManager");
        entity.SetActive(false);
        MyGameManager& manager = entity.AddComponent<MyGameManager>();
        manager.SetCustomResolution = true;
        manager.scaleDownFactor = factor;
        manager.width = requestWidth;
        manager.height = requestHeight;
        entity.SetActive(true);
        return manager;
    }

    Camera* camera = nullptr;
};

TEST_F(ResolutionTest, HalvingAPhoneScreenKeepsItsShapeAndTheWholeViewport) {
    MyGameManager& manager = CreateManager(2.0f, 0, 0);
    StepFrames(3);
    const Screen& screen = RenderSystem::Of(world).GetScreen();
    // 1080 / 2 = 540 and 2340 / 2 = 1170. The manager also writes the result back to its own width
    // and height, which began at zero.
    EXPECT_EQ(screen.GetWidth(), 540);
    EXPECT_EQ(screen.GetHeight(), 1170);
    EXPECT_EQ(manager.width, 540);
    EXPECT_EQ(manager.height, 1170);
    EXPECT_EQ(camera->rect, (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(log.CountExactly("Skip Others"), 1);
    EXPECT_EQ(log.CountExactly("New Resolutio: W: 540 H: 1170"), 1);
}

TEST_F(ResolutionTest, AnotherShapeLetterboxesOrPillarboxesTheViewport) {
    struct Case {
        int width, height;
        Rect expected;
    };
    // The phone's shape is about 0.4615. A 1000 by 1000 request has shape 1, so the viewport keeps
    // its full width and gets height 0.4615 at y 0.2692. A 500 by 2000 request has shape 0.25, so
    // it keeps its full height and gets width 0.25 / 0.4615 = 0.5417 at x 0.2292.
    const float phone = 1080.0f / 2340.0f;
    const Case cases[] = {
        // Wider than the phone: bars above and below.
        {1000, 1000, {0.0f, (1.0f - phone) / 2.0f, 1.0f, phone}},
        // Taller than the phone: bars left and right.
        {500, 2000, {(1.0f - 0.25f / phone) / 2.0f, 0.0f, 0.25f / phone, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The round before has changed the screen size, and the expected bars are worked out
        // against the phone's shape, so the screen is put back first.
        RenderSystem::Of(world).GetScreen().SetSize(1080, 2340, FullScreenMode::FullScreenWindow);
        CreateManager(0.0f, c.width, c.height);
        StepFrames(3);
        EXPECT_NEAR(camera->rect.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(camera->rect.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(camera->rect.width, c.expected.width, 1e-5f);
        EXPECT_NEAR(camera->rect.height, c.expected.height, 1e-5f);
    }
    // That line belongs to the path taken with a scale factor; with a factor of zero the width and
    // height are used instead.
    EXPECT_EQ(log.CountExactly("Skip Others"), 0);
}

class GameAnalTest : public testing::TestWorld {
protected:
    // Installed while the fixture is being built, so the recorder is in place before the test body
    // adds GameAnal.
    RecordingAnalytics& analytics = Analytics::Of(world).Install<RecordingAnalytics>();
};

TEST_F(GameAnalTest, ReportsLevelStartsAndWinsButNotLosses) {
    world.CreateEntity("Analytics").AddComponent<GameAnal>();
    // The count is a static member, so the test can set it without creating a manager. It turns up
    // as the 2 in the recorded level start.
    MyGameManager::CurLevelNum = 2;
    RaiseGameEvent(world.Events(), Events::SectionStart, Events::RESTART);
    RaiseGameEvent(world.Events(), Events::GameOver);
    RaiseGameEvent(world.Events(), Events::SectionCompleted);
    EXPECT_EQ(analytics.Lines(), (std::vector<std::string>{"LevelStart 2", "LevelFinish won 0"}));
}

class GameManagerSceneFile : public testing::TestWorld {
protected:
    GameManagerSceneFile() {
        // The scene names its component types as text, so both sets have to be registered before
        // LoadScene can create them.
        RegisterEngineTypes();
        RegisterFlowTypes();
    }

    // The data folder is found next to this source file through __FILE__, so the source tree must
    // be present when the test runs.
    ContentLibrary library{
        std::make_unique<DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(GameManagerSceneFile, TheManagerAndItsCompanionsLoadByTheirNamesAndAButtonRestartsTheLevel) {
    // A stored count other than zero makes the deletion visible: if the scene's DeleteSavedLevel
    // arrived too late to act, CurLevelNum would be 5.
    world.GetSettings().SetInt(LevelKey, 5);
    const ProblemList problems = library.LoadScene("scenes/GameManager.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();

    const MyGameManager& loaded = *MyGameManager::Instance();
    EXPECT_EQ(loaded.TargetFrameRate, 60);
    EXPECT_EQ(loaded.DeviceMinMem, 512);
    EXPECT_EQ(loaded.scaleDownFactor, 1.5f);
    EXPECT_EQ(loaded.width, 720);
    EXPECT_EQ(loaded.height, 1280);
    EXPECT_EQ(loaded.LevelWonFeedBack.Get(),
              world.Find("GameManager/WonFeedback")->GetComponent<FeedbackSet>());
    EXPECT_EQ(MyGameManager::CurLevelNum, 0) << "DeleteSavedLevel was set in the scene";
    EXPECT_EQ(world.Find("GameManager")->GetComponent<ForceRenderRate>()->Rate, 30.0f);
    const Entity* weapon = library.FindTemplate("templates/Island.json");
    ASSERT_NE(WeaponMgr::Instance(), nullptr);
    // Compares addresses: the weapon at index 1 has to be the very template the library holds, not
    // a copy of it.
    EXPECT_EQ(WeaponMgr::Instance()->GetWeaponIdx(1), weapon);

    StepFrames(1);
    // Nothing in this test connects the button to the manager, so the RESTART event shows that the
    // connection came from the scene file.
    world.Find("RestartButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(events.Count(Events::SectionStart, Events::RESTART), 1);
}

} // namespace
} // namespace sky::flow
