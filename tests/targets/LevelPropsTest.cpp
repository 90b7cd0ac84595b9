// The level's props as the game loads them (content/templates/BossSection.json and Chest.json
// through a ContentLibrary): the boss blows up at every win and counts its label up to the
// level's target, the chest opens with coins at every win and closes for the next level, and the
// crowns follow the ranking's "CROWN".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "flow/GameEvents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "targets/BossHelper.h"
#include "targets/ChestHelper.h"
#include "targets/CrownCntrl.h"
#include "targets/ExlpodeMe.h"
#include "targets/TargetsTypes.h"
#include "ui/GUIManager.h"
#include "ui/PresentationTypes.h"

namespace sky::targets {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

// Each test places real templates or builds small entities, raises game events by name and reads
// the outcome from the components.
class LevelProps : public testing::TestWorld {
protected:
    LevelProps() {
        // The types are registered before any test loads a template, because the files can only be
        // turned into components whose types are known.
        RegisterEngineTypes();
        ui::RegisterPresentationTypes();
        RegisterTargetsTypes();
    }

    // Loads the file, copies its root into the world and runs one frame so that start-up is done
    // when the entity is returned. Problems are reported with EXPECT because the ASSERT macros
    // cannot be used in a function that returns a value.
    Entity& Place(const char* file) {
        const TemplateLoad load = library.LoadTemplate(file);
        EXPECT_TRUE(load.problems.Empty()) << load.problems.Text();
        Entity& placed = world.Instantiate(*load.root);
        world.Step();
        return placed;
    }

    // The handlers run inside this call, so the tests check their effects at once, without
    // stepping a frame.
    void Raise(std::string_view name, std::string_view value = {}) {
        RaiseGameEvent(world.Events(), name, value);
    }

    // Three steps up from this source file lead from tests/targets to the project's root, where
    // the content folder lies, so the tests do not depend on the working directory.
    ContentLibrary library{std::make_unique<DirectoryContent>(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")};
};

TEST_F(LevelProps, EveryWinExplodesTheBossOnItsParentAndOpensTheChestWithCoins) {
    Entity& boss = Place("templates/BossSection.json");
    Entity& chest = Place("templates/Chest.json");
    const BossHelper* helper = boss.GetComponentInChildren<BossHelper>();
    ASSERT_NE(helper, nullptr);
    ExlpodeMe* explosive = helper->expldScr.Get();
    ASSERT_NE(explosive, nullptr);
    ASSERT_TRUE(explosive->HitDamageableFeedback);
    const FeedbackSet& blasts = *explosive->HitDamageableFeedback;
    // The parent is kept to show after each win that the explosive has not been moved off it.
    Entity* holder = explosive->GetEntity().GetParent();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->CompareTag("Boss")) << "the level clearing keeps an explosive held by a boss";
    const ChestHelper* chestHelper = chest.GetComponent<ChestHelper>();
    ASSERT_NE(chestHelper, nullptr);
    Animator& lid = *chestHelper->chestAnim.Get();
    const ParticleSystem& coins = *chestHelper->coinParticle.Get();
    EXPECT_EQ(lid.GetCurrentStateName(), "Closed");

    // Two rounds, because the second meets an explosive that has already gone off and a lid that
    // is already open, and must give the same effects.
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        Raise(Events::SectionCompleted);
        EXPECT_EQ(static_cast<int>(blasts.GetHistory().size()), win) << "it explodes again, exploded or not";
        EXPECT_EQ(explosive->GetEntity().GetParent(), holder) << "no preparation: it stays on its parent";
        // The trigger is seen only between the event and the next frame, in which the animator
        // consumes it, so this check has to come before the step.
        EXPECT_TRUE(lid.GetBool("open")) << "the chest's trigger is set by this win";
        EXPECT_EQ(coins.GetPlayCount(), win);
        StepFrames(1);
        EXPECT_FALSE(lid.GetBool("open")) << "and taken by the animator";
        EXPECT_EQ(lid.GetCurrentStateName(), "Open");
    }

    // This event closes the chest between levels; the coin count must stay at the 2 left by the
    // wins.
    Raise(Events::RESETCAM);
    StepFrames(1);
    EXPECT_EQ(lid.GetCurrentStateName(), "Closed");
    EXPECT_EQ(coins.GetPlayCount(), 2) << "closing throws no coins";
}

TEST_F(LevelProps, BossScoreCountsTheBossLabelUpToTheLevelsTargetInPointSevenSeconds) {
    Entity& hud = world.CreateEntity("GUI");
    // The target the label counts to is read from the level goal held here, so the world needs a
    // GUIManager before the event is raised.
    ui::GUIManager& gui = hud.AddComponent<ui::GUIManager>();
    Entity& boss = Place("templates/BossSection.json");
    const WorldText& label = *boss.GetComponentInChildren<BossHelper>()->BossScore.Get();
    gui.SetLevelGoal(25);

    Raise(Events::BossScore);
    // 0.7 s is 42 frames; the tween writes from the next frame on.
    StepFrames(41);
    // With the check one frame later, this pins the end of the count to a single frame: not there
    // after 41, exactly there after 42.
    EXPECT_NE(label.text, "25");
    StepFrames(1);
    EXPECT_EQ(label.text, "25");
}

TEST_F(LevelProps, ACrownShowsOverExactlyTheThrowerTheRankingNames) {
    Entity* crowns[3] = {};
    const char* names[3] = {"Player", "Lefty", "Righty"};
    for (int i = 0; i < 3; ++i) {
        Entity& thrower = world.CreateEntity(names[i]);
        crowns[i] = &thrower.CreateChild("Crown");
        // Each thrower has its own component and its own crown, and the name in the event must
        // match the thrower's name.
        thrower.AddComponent<CrownCntrl>().Crown = crowns[i];
    }
    // Start-up runs in this frame, and no crown may be showing after it.
    StepFrames(1);
    // Joins the names of all throwers whose crown is on, so two crowns at once would read
    // "PlayerLefty" and fail the comparison with a single name.
    auto shown = [&] {
        std::string which;
        for (int i = 0; i < 3; ++i) {
            which += crowns[i]->IsActiveSelf() ? names[i] : "";
        }
        return which;
    };
    EXPECT_EQ(shown(), "") << "nobody leads before the board has ranked";

    // The rows run in order on the same throwers and each starts from the state the last one left.
    // "Nobody" therefore has the player's crown to hide, and "righty" must not bring one up.
    const struct {
        const char* crown;
        const char* expected;
    } rows[] = {
        {"Lefty", "Lefty"},   // before any "SectionStart"
        {"Player", "Player"}, // the crown moves
        {"Nobody", ""},       // a name of no thrower hides every crown
        {"righty", ""},       // names are compared case by case
        {"Righty", "Righty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.crown);
        Raise(Events::CROWN, row.crown);
        EXPECT_EQ(shown(), row.expected);
    }
    // Righty's crown is showing from the last row, so there is one to hide.
    Raise(Events::SectionStart);
    EXPECT_EQ(shown(), "") << "a section start hides them all";
}

} // namespace
} // namespace sky::targets
