// The throwing range scene as the window plays it: PLAY starts the level, a short hold knocks
// over the enemy in the player's lane, and the opponents throw on their own.
#include <gtest/gtest.h>

#include <memory>

#include "flow/FlowTypes.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::throwing {
namespace {

using platform::Entity;

class RangeScene : public testing::TestWorld {
protected:
    RangeScene() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        RegisterThrowingTypes();
    }

    ThrowController& Thrower(const char* name) { return *world.Find(name)->GetComponent<ThrowController>(); }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(SKY_CONTENT_DIR)};
};

TEST_F(RangeScene, PlayStartsTheLevelAndAShortThrowKnocksOverTheEnemyInThePlayersLane) {
    const platform::ProblemList problems = library.LoadScene("scenes/Range.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    StepFrames(2);
    ThrowController& player = Thrower("Player");
    EXPECT_TRUE(player.WeaponCycle().notReady) << "locked until PLAY";

    world.Find("HUD/Play")->GetComponent<platform::Button>()->Click();
    EXPECT_FALSE(player.WeaponCycle().notReady);
    EXPECT_FALSE(world.Find("HUD/Play")->IsActiveSelf());

    // Power 26: the knife comes down through the first enemy, 9 ahead.
    input.PressAt(Frame() + 1);
    input.ReleaseAt(Frame() + 21);
    auto& enemy = *world.Find("Enemy1")->GetComponent<targets::RagdollScript>();
    EXPECT_TRUE(StepUntil([&] { return enemy.GotAimed; }, 150));
    for (const char* opponent : {"Lefty", "Righty"}) {
        SCOPED_TRACE(opponent);
        ThrowController& thrower = Thrower(opponent);
        EXPECT_TRUE(StepUntil([&] { return !thrower.WeaponCycle().allWeapons.empty(); }, 5 * 60))
            << "it never threw";
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

} // namespace
} // namespace sky::throwing
