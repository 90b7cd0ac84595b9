// Sliding obstacles: one move to the target in its time, the looping cycle of pause, leg, pause
// and leg back, and a start-up that reactivation does not repeat.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "support/TestWorld.h"
#include "targets/MoveObstacle.h"

namespace sky::targets {
namespace {

using platform::Entity;

// A shield under a section placed away from the origin, so local and world positions differ.
class MoveObstacleTest : public testing::TestWorld {
protected:
    MoveObstacleTest() {
        section.GetTransform().SetPosition({10.0f, 0.0f, 30.0f});
        shield.GetTransform().SetLocalPosition({-2.0f, 1.0f, 0.0f});
    }

    MoveObstacle& Slide(glm::vec3 to) {
        auto& move = shield.AddComponent<MoveObstacle>();
        move.moveTo = to;
        return move;
    }

    // Local x at a game time, seconds from the first frame.
    float XAt(double seconds) {
        StepFrames(static_cast<int>(seconds * 60.0 + 0.5) - static_cast<int>(Frame()));
        return shield.GetTransform().GetLocalPosition().x;
    }

    Entity& section = world.CreateEntity("Section");
    Entity& shield = section.CreateChild("Shield");
};

TEST_F(MoveObstacleTest, WithTheDefaultsItMovesOnceToTheTargetInOneSecondAndStays) {
    Slide({2.0f, 1.0f, 0.0f});
    EXPECT_GT(XAt(0.5), -2.0f);
    EXPECT_LT(XAt(0.5), 2.0f);
    // Start-up runs in the first frame; the move ends one second after it.
    EXPECT_LT(XAt(1.0), 2.0f);
    EXPECT_FLOAT_EQ(XAt(1.0 + 1.0 / 60.0), 2.0f);
    EXPECT_FLOAT_EQ(XAt(4.0), 2.0f);
    EXPECT_EQ(shield.GetTransform().GetPosition(), glm::vec3(12.0f, 1.0f, 30.0f));
}

TEST_F(MoveObstacleTest, ALoopingObstacleIsBackAtItsStartAfterOneCycleOfFiveAndAHalfSeconds) {
    MoveObstacle& move = Slide({2.0f, 1.0f, 0.0f});
    move.loop = true;
    move.moveTime = 2.0f;
    move.delayStart = 1.0f;
    move.delayEnd = 0.5f;
    struct Row {
        double seconds;
        float x;
    };
    // Pause 1 s, out over 2 s, pause 0.5 s, back over 2 s: linear legs, a 5.5 s cycle.
    const Row rows[] = {{1.0, -2.0f}, {2.0, 0.0f},  {3.0, 2.0f}, {3.5, 2.0f}, {4.5, 0.0f},
                        {5.5, -2.0f}, {6.5, -2.0f}, {7.5, 0.0f}, {8.5, 2.0f}, {11.0, -2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_NEAR(XAt(row.seconds), row.x, 0.05f);
    }
}

TEST_F(MoveObstacleTest, ATargetAtTheStartChangesNothingAndReactivationDoesNotRestart) {
    MoveObstacle& still = Slide({-2.0f, 1.0f, 0.0f});
    still.loop = true;
    EXPECT_FLOAT_EQ(XAt(1.5), -2.0f);

    Entity& other = section.CreateChild("Other");
    auto& once = other.AddComponent<MoveObstacle>();
    once.moveTo = {0.0f, 0.0f, 5.0f};
    StepSeconds(0.5);
    other.SetActive(false);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(other.GetTransform().GetLocalPosition().z, 5.0f) << "the move runs on while inactive";
    other.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    other.SetActive(true);
    StepSeconds(1.5);
    EXPECT_EQ(other.GetTransform().GetLocalPosition(), glm::vec3(0.0f)) << "start-up runs once";
}

TEST_F(MoveObstacleTest, RemovingTheComponentLetsTheLegUnderWayFinishAndStartsNoOther) {
    MoveObstacle& move = Slide({2.0f, 1.0f, 0.0f});
    move.loop = true;
    StepSeconds(0.5);
    world.Destroy(move);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(shield.GetTransform().GetLocalPosition().x, 2.0f) << "the leg under way ends";
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(shield.GetTransform().GetLocalPosition().x, 2.0f) << "and nothing brings it back";
}

} // namespace
} // namespace sky::targets
