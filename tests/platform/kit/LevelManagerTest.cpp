// The level manager: one level-start notice with the player's character once every component
// of the scene has started (a pool has filled itself), then the camera rig is told to follow
// that character; never again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/CameraRig.h"
#include "platform/kit/Character.h"
#include "platform/kit/LevelManager.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

std::vector<std::string> journal;

// Fills itself at its start, the way the game's object pool does.
class FillingPool : public Component {
public:
    void Start() override {
        for (int i = 0; i < 3; ++i) {
            GetEntity().CreateChild("Section(Clone)").SetActive(false);
        }
        journal.push_back("pool filled");
    }
};

// Builds the level on the notice, as the section spawner does, from what the pool holds.
class Builder : public Component, public EventListener<LevelEvent> {
public:
    Ref<Entity> pool;
    void OnEnable() override { Subscribe<LevelEvent>(*this); }
    void OnEvent(const LevelEvent& event) override {
        journal.push_back("level built from " + std::to_string(pool->GetChildCount()) + " copies for " +
                          (event.character ? event.character->GetName() : std::string("nobody")));
    }
};

class LevelManagerTest : public testing::TestWorld {
protected:
    LevelManagerTest() {
        journal.clear();
        player.SetTag("Player");
        player.AddComponent<Character>().PlayerID = "Player1";
    }

    // The manager comes first in the scene, so its own Start runs before the pool's.
    LevelManager& manager = world.CreateEntity("LevelManager").AddComponent<LevelManager>();
    Entity& poolEntity = world.CreateEntity("Pool");
    Entity& player = world.CreateEntity("Player");
};

TEST_F(LevelManagerTest, RaisesOneNoticeAfterEveryStartThenTheTwoCameraEvents) {
    poolEntity.AddComponent<FillingPool>();
    poolEntity.AddComponent<Builder>().pool = poolEntity;
    ASSERT_NE(CameraRig::Find(world), nullptr) << "the rig is there before anyone sends it events";
    EXPECT_TRUE(events.Sequence().empty());

    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"pool filled", "level built from 3 copies for Player"}));
    EXPECT_EQ(events.Sequence(),
              (std::vector<std::string>{"LevelStart", "Camera:SetTargetCharacter", "Camera:StartFollowing"}));
    const CameraRig& rig = *CameraRig::Find(world);
    EXPECT_EQ(rig.GetTargetCharacter(), player.GetComponent<Character>());
    EXPECT_TRUE(rig.IsFollowing());
    EXPECT_TRUE(manager.HasStartedLevel());

    // Never again: not in later frames, not after the manager is switched off and on.
    manager.GetEntity().SetActive(false);
    world.Step();
    manager.GetEntity().SetActive(true);
    StepFrames(10);
    EXPECT_EQ(events.Sequence().size(), 3u);
}

TEST_F(LevelManagerTest, CharacterSetOnTheManagerComesBeforeTheTaggedPlayer) {
    Entity& stand = world.CreateEntity("StandIn");
    auto& chosen = stand.AddComponent<Character>();
    manager.PlayerCharacter = chosen;
    world.Step();
    EXPECT_EQ(CameraRig::Find(world)->GetTargetCharacter(), &chosen);
}

TEST_F(LevelManagerTest, WithoutAPlayerTheNoticeStillGoesOutButNoCameraIsToldToFollow) {
    player.SetTag("Untagged");
    world.Step();
    EXPECT_EQ(events.Sequence(), (std::vector<std::string>{"LevelStart"}));
    EXPECT_TRUE(log.Contains("KIT: [LevelManager] no player character"));
    EXPECT_FALSE(CameraRig::Find(world)->IsFollowing());
}

} // namespace
} // namespace sky::platform
