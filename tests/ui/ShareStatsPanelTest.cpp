// The settings panel's statistics switch in the game's own scene: it shows and stores the
// player's choice, and with the analytics file installed as the window installs it, a level
// started while it is off writes nothing, one started while it is on is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "flow/FlowTypes.h"
#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/services/FileAnalytics.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"
#include "ui/ShareStatsToggle.h"

namespace sky::ui {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Drives the real sample scene through button presses and checks three places where the choice
// appears: the label, the stored setting and the analytics file. The constructor registers the
// component types and clears leftovers, so it has done both before the test body loads the scene.
// The test then starts one level with the switch off and restarts it with the switch on, reading
// the file after each start.
class ShareStatsPanel : public testing::TestWorld {
protected:
    ShareStatsPanel() {
        RegisterEngineTypes();
        flow::RegisterFlowTypes();
        RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        throwing::RegisterThrowingTypes();
        flow::MyGameManager::CurLevelNum = 0;
        fs::remove(file_);
    }
    // CurLevelNum is static and outlives the fixture, so it is reset here as well as on entry.
    ~ShareStatsPanel() override {
        flow::MyGameManager::CurLevelNum = 0;
        fs::remove(file_);
    }

    // A failed ASSERT returns from this helper only; the calling test carries on.
    void Click(const char* path) {
        Entity* button = world.Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->GetComponent<Button>()->Click()) << path;
    }
    std::string Label() { return world.Find("Settings/ShareStats/Label")->GetComponent<Text>()->text; }
    // Opens the file afresh on each call. A file that does not exist gives an empty string, so
    // this can also be used in failure messages.
    std::string Written() {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const fs::path file_ = fs::path(::testing::TempDir()) / "share-stats-panel.jsonl";
    ContentLibrary library{std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)};
};

TEST_F(ShareStatsPanel, TheSwitchShowsAndStoresTheChoiceAndALevelStartedWhileOffIsNotWritten) {
    // Stored before the scene loads, so the first label check reads an existing choice and not the
    // result of a press.
    world.GetSettings().SetInt(ShareStatsToggle::SHARE_STATS_KEY, 0);
    InstallFileAnalytics(world, {file_, std::string(ShareStatsToggle::SHARE_STATS_KEY), false});
    const ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    StepFrames(2);

    Click("Start/Settings");
    StepSeconds(1.0);
    EXPECT_EQ(Label(), "Share play statistics: Off") << "the stored choice, before any press";
    Click("Start/Play");
    StepSeconds(1.0);
    ASSERT_EQ(events.Count("SectionStart"), 1) << "the level started";
    // Checks for absence, which is stricter than an empty file; it relies on the constructor
    // having removed any earlier one.
    EXPECT_FALSE(fs::exists(file_)) << Written();

    Click("Settings/ShareStats");
    EXPECT_EQ(Label(), "Share play statistics: On");
    // The fallback -1 is neither 0 nor 1, so a missing key cannot pass for a stored choice.
    EXPECT_EQ(world.GetSettings().GetInt(ShareStatsToggle::SHARE_STATS_KEY, -1), 1);
    flow::MyGameManager::Instance()->RestartLevel();
    StepFrames(1);
    // The count is cumulative: one start from Play, one from the restart.
    ASSERT_EQ(events.Count("SectionStart"), 2);
    // The match stops before the gameMs value, which depends on elapsed time.
    EXPECT_NE(Written().find(R"({"event":"LevelStart","gameMs":)"), std::string::npos) << Written();
    EXPECT_NE(Written().find(R"("level":0})"), std::string::npos) << Written();

    Click("Settings/ShareStats");
    EXPECT_EQ(Label(), "Share play statistics: Off");
    EXPECT_EQ(world.GetSettings().GetInt(ShareStatsToggle::SHARE_STATS_KEY, -1), 0);
}

} // namespace
} // namespace sky::ui
