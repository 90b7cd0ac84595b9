// The kit as the game authors it: a scene file with a player, a damage area with its target
// layers and owner, a pooled bomb with health and a HUD bar, loaded through the engine's
// registrations and played.
#include <gtest/gtest.h>

#include <memory>

#include "platform/kit/DamageOnTouch.h"
#include "platform/kit/Health.h"
#include "platform/kit/LevelManager.h"
#include "platform/kit/ProgressBar.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Loads a whole scene from text held in memory and plays it, to show that names in the file turn
// into working components. The fixture registers the engine's types, the library reads the layer
// table and the scene, and LoadScene fills the test world. Stepping the world then runs the level
// start, the touching colliders and the damage together. The numbers in the scene text and those
// in the test depend on each other, so change them together.
constexpr const char* LAYERS = R"({"kind": "layers", "layers": {"Player": 8, "Enemy": 9}})";

// The swing area sits at z = 1 with a side of 3, so it reaches from z = -0.5 to 2.5 and covers
// both the player at the origin and the bomb at 1.5. Its mask names both their layers, which
// leaves Owner as the one thing that spares the player.
constexpr const char* SCENE = R"({
  "kind": "scene",
  "entities": [
    {"name": "LevelManager", "components": [{"type": "LevelManager"}]},
    {"name": "Player", "tag": "Player", "layer": "Player",
     "components": [
       {"type": "Character", "fields": {"PlayerID": "Player1"}},
       {"type": "SphereCollider", "fields": {"radius": 0.25}},
       {"type": "RigidBody", "fields": {"useGravity": false}},
       {"type": "Health"}],
     "children": [
       {"name": "SwingArea", "transform": {"position": [0, 0, 1]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3]}},
          {"type": "RigidBody", "fields": {"isKinematic": true}},
          {"type": "DamageOnTouch", "fields": {
            "TargetLayerMask": ["Enemy", "Player"], "DamageCaused": 20, "InvincibilityDuration": 0.5,
            "Owner": "Player"}}]}]},
    {"name": "Bomb", "tag": "Bomb", "layer": "Enemy", "transform": {"position": [0, 0, 1.5]},
     "components": [
       {"type": "SphereCollider", "fields": {"radius": 0.25}},
       {"type": "RigidBody", "fields": {"useGravity": false}},
       {"type": "Health", "fields": {"InitialHealth": 50, "MaximumHealth": 50, "DeathAction": "Deactivate"}},
       {"type": "PoolableObject"}]},
    {"name": "HUD", "children": [
       {"name": "Bar", "components": [
          {"type": "ProgressBar", "fields": {"PlayerID": "Player1", "ForegroundBar": "HUD/Bar/Fill:Image"}}],
        "children": [{"name": "Fill", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]}]}]}
  ]
})";

class KitSceneTest : public testing::TestWorld {
protected:
    // The scene names its components by text, so the types have to be registered before LoadScene.
    // The library member is built before this body runs, which does no harm because nothing is
    // loaded until the test asks.
    KitSceneTest() { RegisterEngineTypes(); }

    static std::unique_ptr<MemoryContent> Content() {
        auto content = std::make_unique<MemoryContent>();
        // Gives the layer names used in the scene their numbers; without it "Enemy" and "Player"
        // would have no meaning there.
        content->Add("layers.json", LAYERS);
        content->Add("scenes/Melee.json", SCENE);
        return content;
    }

    ContentLibrary library{Content()};
};

TEST_F(KitSceneTest, AuthoredSceneStartsItsLevelAndItsAreaHitsTheBombButNotItsOwner) {
    const ProblemList problems = library.LoadScene("scenes/Melee.json", world);
    // Checked with ASSERT because the lines below dereference what Find returns, which needs a
    // scene that loaded whole.
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    Entity& player = *world.Find("Player");
    Entity& bomb = *world.Find("Bomb");
    const auto& area = *world.Find("Player/SwingArea")->GetComponent<DamageOnTouch>();
    EXPECT_EQ(area.Owner.Get(), &player);
    EXPECT_TRUE(area.TargetLayerMask.Contains(bomb.GetLayer()));

    // 0.5 s of invincibility in 1 s of play: hit at once and 25 steps later.
    StepSeconds(1.0);
    EXPECT_EQ(events.Sequence(),
              (std::vector<std::string>{"LevelStart", "Camera:SetTargetCharacter", "Camera:StartFollowing"}));
    EXPECT_TRUE(LevelManager::Instance()->HasStartedLevel());
    // Two hits of 20 from 50 leave 10.
    EXPECT_EQ(bomb.GetComponent<Health>()->GetCurrentHealth(), 10);
    EXPECT_EQ(player.GetComponent<Health>()->GetCurrentHealth(), 10) << "on a target layer, but the owner";

    // Time for a third hit: 20 against the remaining 10 kills the bomb, and its death action
    // switches it off.
    StepSeconds(0.5);
    EXPECT_FALSE(bomb.IsActiveSelf()) << "dead, and back in the pool";

    auto& bar = *world.Find("HUD/Bar")->GetComponent<ProgressBar>();
    bar.UpdateBar(3.0f, 0.0f, 5.0f);
    // The scene gave the image a fill of 0, so 3 of 5 showing as 0.6 proves that the text
    // "HUD/Bar/Fill:Image" was resolved to this very component.
    EXPECT_FLOAT_EQ(world.Find("HUD/Bar/Fill")->GetComponent<Image>()->GetFillAmount(), 0.6f);
}

} // namespace
} // namespace sky::platform
