// The menu controller as a scene file sets it up: a scene that leaves a screen unset loads, says
// which field is missing and what stays silent without it, and those operations then do nothing
// while the rest of the menu works.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/MenuController.h"
#include "ui/PresentationTypes.h"

namespace sky::ui {
namespace {

using namespace platform;

class MenuScene : public testing::TestWorld {
protected:
    MenuScene() {
        RegisterEngineTypes();
        RegisterPresentationTypes();
    }

    ContentLibrary library{
        std::make_unique<DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(MenuScene, AMissingScreenIsNamedAtLoadAndItsOperationsDoNothing) {
    const ProblemList problems = library.LoadScene("scenes/MenuWithoutLoading.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    MenuController* menu = MenuController::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Contains("MENU: [Menu] LoadingCanvas is not set: ShowLoadingScr, HideLoadingScr, "
                             "SetGotToNextLevel do nothing"));
    EXPECT_TRUE(log.Contains("RewardPanel is not set"));

    Entity& loading = *world.Find("Loading");
    world.Find("Next")->GetComponent<Button>()->Click();
    menu->ShowLoadingScr();
    StepFrames(30);
    EXPECT_FALSE(loading.IsActiveSelf());
    EXPECT_EQ(loading.GetComponent<FadeGroup>()->alpha, 0.0f);
    EXPECT_EQ(log.CountExactly("PRessed next Level: True"), 1) << "the log line still comes";

    // The rest of the menu is untouched by the gap.
    menu->SetTotalScoreStart(12);
    EXPECT_EQ(world.Find("Start/Total")->GetComponent<Text>()->text, "TOTAL\n 12");
    menu->HideStartMenu();
    StepSeconds(1.0);
    EXPECT_FALSE(world.Find("Start")->IsActiveSelf());
    EXPECT_TRUE(world.Find("HUD")->IsActiveSelf());
}

} // namespace
} // namespace sky::ui
