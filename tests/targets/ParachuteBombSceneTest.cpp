// The parachute bombs of the game's own scene: a bomb taken from the game's pool and let go in the
// air drifts down under its canopy with the falling drag, its ground marker under it, and a knife
// the player throws into it still sets it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flow/FlowTypes.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "support/Tolerance.h"
#include "targets/ExlpodeMe.h"
#include "targets/MoveReticle.h"
#include "targets/SlowDownRgb.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::targets {
namespace {

using platform::Entity;

// The hold of the barrels' scene test: it sends the player's knife through the gate into the top
// barrel of the stack.
constexpr int BarrelHoldFrames = 25;

using sky::testing::DegreesBetween;
// Over the knife's lane, 2.5 units into the section: the knife passes there about 45 frames after
// the press, at a height of about 2.4, when the bomb has drifted down to meet it.
constexpr glm::vec3 BombDropInLane{0.45f, 3.9f, 2.5f};

// The last level, made to start with the barrels' section alone and built by PLAY; a bomb is then
// taken from the game's pool as a spawner takes one.
class ParachuteBombScene : public testing::TestWorld {
protected:
    ParachuteBombScene() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        RegisterTargetsTypes();
        throwing::RegisterThrowingTypes();
    }

    void PlayTheBarrelsSection() {
        world.GetSettings().SetInt("MaxPassedLevel", 4);
        const platform::ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
        ASSERT_TRUE(problems.Empty()) << problems.Text();
        StepFrames(2);
        flow::LevelSectionSpawner& spawner = *flow::LevelSectionSpawner::Instance();
        flow::LevelData& record = spawner.levelsData.back();
        const auto barrelsEntry =
            std::find_if(record.sectionEnviroments.begin(), record.sectionEnviroments.end(),
                         [](const flow::SectionEnviroment& e) {
                             return e.sectionTemplate->GetName() == "SectionBarrels";
                         });
        ASSERT_NE(barrelsEntry, record.sectionEnviroments.end())
            << "the last level draws the barrels' section";
        record.sectionEnviroments = {*barrelsEntry};
        record.randomCreation = false;
        record.Enviroment = &world.Find("Environments/Meadow")->GetTransform();
        world.Find("Start/Play")->GetComponent<platform::Button>()->Click();
        ASSERT_EQ(spawner.listSections.size(), 1u);
        section = spawner.listSections.front().Get();
        ASSERT_NE(section, nullptr);
    }

    // A pooled bomb switched on at `position` (world), as the spawner drops one.
    Entity& DropBombAt(glm::vec3 position) {
        flow::ObjectPooler* pool = flow::ObjectPooler::SharedInstance();
        EXPECT_NE(pool, nullptr);
        Entity* bomb = pool->GetPooledObjectByTag("Bomb");
        EXPECT_NE(bomb, nullptr) << "the game's pool holds bombs";
        bomb->GetTransform().SetPosition(position);
        bomb->GetComponent<platform::RigidBody>()->SetPosition(position);
        bomb->SetActive(true);
        return *bomb;
    }

    [[nodiscard]] glm::vec3 InSection(glm::vec3 local) const {
        return section->GetTransform().GetPosition() + local;
    }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(SKY_CONTENT_DIR)};
    Entity* section = nullptr;
};

TEST_F(ParachuteBombScene, APooledBombDriftsDownUnderItsCanopyWithItsMarkerUnderIt) {
    PlayTheBarrelsSection();
    ASSERT_NE(section, nullptr);
    // Over the open grass beside the stack, as high as the section's drop points.
    Entity& bomb = DropBombAt(InSection({4.5f, 9.0f, 6.0f}));
    auto* body = bomb.GetComponent<platform::RigidBody>();
    auto* slow = bomb.GetComponent<SlowDownRgb>();
    auto* marker = bomb.GetComponentInChildren<MoveReticle>();
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(marker, nullptr);
    Entity* canopy = bomb.Find("Model/Hang/Canopy");
    Entity* dome = bomb.Find("Model/Hang/Canopy/Dome");
    ASSERT_NE(canopy, nullptr);
    ASSERT_NE(dome, nullptr);
    EXPECT_FALSE(bomb.GetComponent<ExlpodeMe>()->bombHasExploded);

    ASSERT_TRUE(StepUntil([&] { return body->GetVelocity().y < 0.0f; }, 5));
    const std::int64_t sinking = Frame();
    // Start-up has run by now.
    EXPECT_EQ(slow->modelChildTrans.Get(), &canopy->GetTransform()) << "the canopy is what rocks";
    // At most a check period (20 frames) and the 0.1 s wait after it starts to sink, give or take
    // the frame the wait ends in.
    ASSERT_TRUE(StepUntil([&] { return body->GetDrag() == slow->FallingDrag; }, 40));
    EXPECT_EQ(slow->FallingDrag, 10.0f);
    EXPECT_LE(Frame() - sinking, 20 + 6 + 1);

    // Two seconds of drifting: slow, the canopy over the bomb, the marker under it on the ground.
    float lowestDomeLead = 1e9f;
    float worstMarkerOffset = 0.0f;
    float widestSwing = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        widestSwing = std::max(widestSwing, DegreesBetween(canopy->GetTransform().GetLocalRotation(),
                                                           platform::QuatFromEuler({-90.0f, 0.0f, 0.0f})));
        const glm::vec3 at = bomb.GetTransform().GetPosition();
        lowestDomeLead = std::min(lowestDomeLead, dome->GetTransform().GetPosition().y - at.y);
        const glm::vec3 mark = marker->GetTransform().GetPosition();
        EXPECT_NEAR(mark.y, MoveReticle::MARKER_HEIGHT, 1e-5f);
        worstMarkerOffset = std::max(worstMarkerOffset, glm::length(glm::vec2(mark.x - at.x, mark.z - at.z)));
    }
    EXPECT_LT(worstMarkerOffset, 1e-4f);
    EXPECT_GT(lowestDomeLead, 1.0f) << "the canopy hangs over the bomb, rocking or not";
    EXPECT_NEAR(widestSwing, 14.0f, 0.5f) << "the canopy rocks from one second after the drop";
    EXPECT_LT(-body->GetVelocity().y, 1.5f) << "drifting, not falling: about g / 10";
    EXPECT_GT(bomb.GetTransform().GetPosition().y, 4.0f) << "still well up after two and a half seconds";
    EXPECT_TRUE(slow->isFalling);
    EXPECT_TRUE(marker->GetEntity().IsActiveInHierarchy());
}

TEST_F(ParachuteBombScene, AKnifeThrownIntoADriftingBombSetsItOff) {
    PlayTheBarrelsSection();
    ASSERT_NE(section, nullptr);
    // Drifting down into the knife's lane just in front of the top barrel.
    Entity& bomb = DropBombAt(InSection(BombDropInLane));
    const auto* explosive = bomb.GetComponent<ExlpodeMe>();
    ASSERT_NE(explosive, nullptr);
    ASSERT_EQ(bomb.GetTag(), "Bomb");
    // A loose body: another explosion only pushes it, so only a weapon can set it off.
    const auto* body = bomb.GetComponent<platform::RigidBody>();
    ASSERT_FALSE(body->IsKinematic());

    input.PressAt(Frame() + 1);
    input.ReleaseAt(Frame() + 1 + BarrelHoldFrames);
    // The drift as it was in the frame before the hit.
    float dragBeforeHit = -1.0f;
    float heightBeforeHit = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!explosive->bombHasExploded) {
                dragBeforeHit = body->GetDrag();
                heightBeforeHit =
                    bomb.GetTransform().GetPosition().y - section->GetTransform().GetPosition().y;
            }
            return explosive->bombHasExploded;
        },
        120))
        << "the knife meets the bomb";
    EXPECT_EQ(dragBeforeHit, 10.0f) << "met while drifting under its canopy";
    EXPECT_GT(heightBeforeHit, 2.0f) << "met in the air";
    EXPECT_FALSE(bomb.Find("Model")->IsActiveInHierarchy()) << "bomb, canopy and marker are gone";
}

} // namespace
} // namespace sky::targets
