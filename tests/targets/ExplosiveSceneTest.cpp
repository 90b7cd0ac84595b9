// The barrels in the game's own scene: on a level whose first section holds the stack of barrels,
// the player's throw into it sets off the chain, which scores for every barrel it takes along,
// and the barrels' pieces fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowTypes.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "targets/ExlpodeMe.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::targets {
namespace {

using platform::Entity;

// A hold that sends the player's knife through the gate, past the barrels in its lane.
constexpr int HoldFrames = 25;

class ExplosiveScene : public testing::TestWorld {
protected:
    ExplosiveScene() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        RegisterTargetsTypes();
        throwing::RegisterThrowingTypes();
    }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(SKY_CONTENT_DIR)};
};

// The index of the game's last level record.
constexpr int LastLevel = 29;

TEST_F(ExplosiveScene, AThrowIntoTheStackOfBarrelsSetsOffTheChainWhichScoresAndThrowsThePiecesAbout) {
    // The last record: a random level whose list holds the barrels' section.
    world.GetSettings().SetInt("MaxPassedLevel", LastLevel);
    const platform::ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    StepFrames(2);
    // The last level, made to start with the barrels' section (a random draw may not).
    flow::LevelSectionSpawner& spawner = *flow::LevelSectionSpawner::Instance();
    ASSERT_EQ(spawner.levelsData.size(), static_cast<std::size_t>(LastLevel + 1));
    flow::LevelData& record = spawner.levelsData.back();
    const auto barrelsEntry = std::find_if(
        record.sectionEnviroments.begin(), record.sectionEnviroments.end(),
        [](const flow::SectionEnviroment& e) { return e.sectionTemplate->GetName() == "SectionBarrels"; });
    ASSERT_NE(barrelsEntry, record.sectionEnviroments.end()) << "the last level draws the barrels' section";
    record.sectionEnviroments = {*barrelsEntry};
    record.randomCreation = false;
    record.Enviroment = &world.Find("Environments/Meadow")->GetTransform();
    // PLAY builds it.
    world.Find("Start/Play")->GetComponent<platform::Button>()->Click();
    const auto& sections = spawner.listSections;
    ASSERT_EQ(sections.size(), 1u);
    const Entity* first = sections.front().Get();
    ASSERT_EQ(first->GetName(), "SectionBarrels(Clone)");
    const std::vector<ExlpodeMe*> barrels = first->GetComponentsInChildren<ExlpodeMe>();
    ASSERT_EQ(barrels.size(), 3u);
    for (const ExlpodeMe* barrel : barrels) {
        EXPECT_FALSE(barrel->bombHasExploded);
    }
    events.Clear();

    input.PressAt(Frame() + 1);
    input.ReleaseAt(Frame() + 1 + HoldFrames);
    ASSERT_TRUE(StepUntil([&] { return barrels[1]->bombHasExploded; }, 90))
        << "the knife meets the top barrel";
    for (const ExlpodeMe* barrel : barrels) {
        EXPECT_TRUE(barrel->bombHasExploded) << "the chain takes every barrel of the stack along";
    }
    // A point for the barrel struck and one for each barrel another set off, all in the frame of
    // the hit.
    const int points = events.Count(flow::GameEvents::PointUser);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(flow::MyGameManager::Instance()->ScorePlayer, points);

    StepFrames(10);
    int flying = 0;
    int total = 0;
    for (const ExlpodeMe* barrel : barrels) {
        for (const platform::Ref<platform::RigidBody>& piece : barrel->allBodies) {
            ++total;
            flying += piece && piece->GetEntity().IsActiveInHierarchy() && !piece->IsKinematic() &&
                              glm::length(piece->GetVelocity()) > 1.0f
                          ? 1
                          : 0;
        }
    }
    EXPECT_EQ(total, 24);
    EXPECT_GE(flying, 20) << "the pieces fly";
}

} // namespace
} // namespace sky::targets
