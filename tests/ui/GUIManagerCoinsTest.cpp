// The coin count: loaded from stored settings at creation, raised by coin notices with a punch
// of its display, stored when a level is completed and read back by the next run; and the
// subscriptions that come and go with the manager's entity.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "HudFixture.h"
#include "flow/GameEvents.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/events/PointsEvent.h"
#include "platform/settings/FileSettings.h"

namespace sky::ui::test {
namespace {

namespace fs = std::filesystem;

using HudCoins = HudFixture;

// The number is an amount to add, not a new total: with 7 stored, a notice of 5 makes 12. It goes
// through the world's event hub, so a manager hears it only while it is subscribed.
void RaiseCoins(World& world, int coins) {
    world.Events().Raise(PointsEvent{PointsMethod::AddCoin, coins});
}

TEST_F(HudCoins, CountIsLoadedFromStoredSettingsAtCreation) {
    // Stored before Wake(), because the count is read when the manager is created.
    world.GetSettings().SetInt(GUIManager::COINS_KEY, 7);
    Wake();
    EXPECT_EQ(gui.coinsInt, 7);
    EXPECT_EQ(coins.text, "7");
}

TEST_F(HudCoins, CountStartsAtZeroWithoutStoredCoins) {
    Wake();
    EXPECT_EQ(gui.coinsInt, 0);
    EXPECT_EQ(coins.text, "0");
}

TEST_F(HudCoins, CoinNoticesAddAndPunchTheDisplayBackToNormalScale) {
    world.GetSettings().SetInt(GUIManager::COINS_KEY, 7);
    Begin();
    Transform& display = coins.GetTransform();

    RaiseCoins(world, 5);
    EXPECT_EQ(gui.coinsInt, 12);
    EXPECT_EQ(coins.text, "12");
    // At 60 frames a second, three frames are 0.05 s, half of the 0.1 s punch. The three frames
    // after that finish it, so the scale can be compared exactly with 1.
    StepFrames(3);
    EXPECT_GT(display.GetLocalScale().x, 1.0f) << "mid-punch";
    StepFrames(3);
    EXPECT_EQ(display.GetLocalScale(), glm::vec3(1.0f)) << "0.1 s later it is back at (1, 1, 1)";
    EXPECT_EQ(world.GetSettings().GetInt(GUIManager::COINS_KEY), 7)
        << "stored only when a level is completed";

    // Two pickups in quick succession still end at the normal scale.
    RaiseCoins(world, 1);
    // The second pickup comes two frames into the first one's six-frame punch, while the display
    // is still off its normal scale. A punch that took that scale as its resting size would leave
    // the display changed for good. The count goes 12 + 1 + 1 = 14.
    StepFrames(2);
    RaiseCoins(world, 1);
    StepFrames(10);
    EXPECT_EQ(gui.coinsInt, 14);
    EXPECT_EQ(display.GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(HudCoins, PointNoticesOfOtherKindsLeaveTheCount) {
    Begin();
    RaiseCoins(world, 2);
    // Six frames let the coin's own punch run out, so a scale other than 1 in the loop could come
    // only from the notice raised there.
    StepFrames(6);
    for (const PointsMethod kind : {PointsMethod::Add, PointsMethod::Set}) {
        // 40 is far from the count of 2, so both mistakes would show: adding it gives 42 and
        // taking it over gives 40.
        world.Events().Raise(PointsEvent{kind, 40});
        StepFrames(1);
        EXPECT_EQ(gui.coinsInt, 2);
        EXPECT_EQ(coins.text, "2");
        EXPECT_EQ(coins.GetTransform().GetLocalScale(), glm::vec3(1.0f)) << "no punch";
    }
}

TEST_F(HudCoins, AnInactiveManagerHearsNothingUntilItIsActiveAgain) {
    Begin();
    guiEntity.SetActive(false);
    RaiseCoins(world, 5);
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionCompleted);
    EXPECT_EQ(gui.coinsInt, 0);
    // Asks for the key rather than its value, since a missing key and a stored 0 could both read
    // as 0.
    EXPECT_FALSE(world.GetSettings().HasKey(GUIManager::COINS_KEY));

    // A count of 5 afterwards rules out two errors at once: the notice raised while inactive being
    // delivered late, and a second subscription counting the new one twice. Either would give 10.
    guiEntity.SetActive(true);
    RaiseCoins(world, 5);
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionCompleted);
    EXPECT_EQ(gui.coinsInt, 5);
    EXPECT_EQ(world.GetSettings().GetInt(GUIManager::COINS_KEY), 5);
}

TEST_F(HudCoins, WithoutADisplayCoinsStillCountAndCompletingALevelKeepsTheSavings) {
    world.GetSettings().SetInt(GUIManager::COINS_KEY, 30);
    // Cleared before Begin(), so loading the count and the first frame also run without a display.
    // The savings end at 30 + 2 = 32.
    gui.coinsValue = nullptr;
    Begin();
    EXPECT_EQ(gui.coinsInt, 30);
    RaiseCoins(world, 2);
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionCompleted);
    EXPECT_EQ(world.GetSettings().GetInt(GUIManager::COINS_KEY), 32);
}

// Stored settings in a fresh folder on disk, so that a second world plays the next run.
class HudCoinsOnDisk : public HudFixture {
protected:
    void SetUp() override {
        // mkdtemp() overwrites the six X characters in place, so it needs a writable string ending
        // in them. Afterwards the string holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "skythrow-hud-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Swapped in before the test body calls Begin(), so the manager both loads its count from
        // this file and stores it there.
        world.SetSettings(std::make_unique<FileSettings>(SettingsPath()));
    }
    void TearDown() override {
        // With an error code passed in, a folder that cannot be removed is reported there instead
        // of thrown, so cleanup cannot fail a test that passed.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    [[nodiscard]] fs::path SettingsPath() const { return folder_ / "settings.json"; }

private:
    fs::path folder_;
};

TEST_F(HudCoinsOnDisk, CompletingALevelStoresTheCountAndTheNextRunReadsItBack) {
    world.GetSettings().SetInt(GUIManager::COINS_KEY, 3);
    Begin();
    RaiseCoins(world, 4);
    RaiseGameEvent(world.Events(), flow::GameEvents::GameOver);
    // A new FileSettings reads the file itself, so the check sees what reached the disk and not
    // what the world's settings hold in memory. The count is already 3 + 4 = 7 here, yet the file
    // keeps 3 until the level is completed.
    EXPECT_EQ(FileSettings(SettingsPath()).GetInt(GUIManager::COINS_KEY), 3) << "a lost level stores nothing";
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionCompleted);
    EXPECT_EQ(FileSettings(SettingsPath()).GetInt(GUIManager::COINS_KEY), 7);

    World nextRun;
    nextRun.SetSettings(std::make_unique<FileSettings>(SettingsPath()));
    Entity& hud = nextRun.CreateEntity("GUI");
    // Kept inactive while it is put together: the manager must not wake before coinsValue is set,
    // or the loaded count would have no text to go to. Activating it last wakes it with everything
    // in place.
    hud.SetActive(false);
    Text& display = hud.CreateChild("Coins").AddComponent<Text>();
    GUIManager& next = hud.AddComponent<GUIManager>();
    next.coinsValue = display;
    hud.SetActive(true);
    EXPECT_EQ(next.coinsInt, 7);
    EXPECT_EQ(display.text, "7");
}

} // namespace
} // namespace sky::ui::test
