// The playground scene as the window plays it: SWING bats the ball in front of the batter on
// its arc down the field while the batter stays put, the follow camera goes after it, and the
// arrow keys walk the batter.
#include <gtest/gtest.h>

#include <memory>

#include <glm/glm.hpp>

#include "flow/FlowTypes.h"
#include "platform/input/Key.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::throwing {
namespace {

class PlaygroundScene : public testing::TestWorld {
protected:
    // The type registrations come before the load. A load problem is reported with its text, but
    // EXPECT does not stop the constructor, so the test body still runs. The 30 frames (half a
    // second) run the scene before a test reads its starting positions.
    PlaygroundScene() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        RegisterThrowingTypes();
        const platform::ProblemList problems = library.LoadScene("scenes/Playground.json", world);
        EXPECT_TRUE(problems.Empty()) << problems.Text();
        StepFrames(30);
    }

    // The path must name an entity in the loaded scene, because the result of Find is dereferenced
    // unchecked.
    [[nodiscard]] glm::vec3 At(const char* path) const {
        return world.Find(path)->GetTransform().GetPosition();
    }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(SKY_CONTENT_DIR)};
};

TEST_F(PlaygroundScene, SwingBatsTheBallDownTheFieldAndTheCameraFollowsIt) {
    const glm::vec3 batter = At("Batter");
    const glm::vec3 camera = At("Main Camera");
    world.Find("HUD/Swing")->GetComponent<platform::Button>()->Click();

    auto* ball = world.Find("Ball1")->GetComponent<platform::RigidBody>();
    // Half a second is allowed for the bat to connect. ASSERT is used because the flight checks
    // below mean nothing for a ball at rest.
    ASSERT_TRUE(StepUntil([&] { return ball->GetVelocity().z > 5.0f; }, 30)) << "the ball was never batted";
    float highest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The predicate also records the peak as a side effect of being polled. Height alone
            // would not mark the landing, as the ball may still be low just after the hit, so it
            // must also have stopped rising.
            highest = glm::max(highest, ball->GetPosition().y);
            return ball->GetPosition().y < 0.35f && ball->GetVelocity().y <= 0.0f;
        },
        5 * 60));
    EXPECT_GT(highest, 2.0f) << "it flew on an arc";
    EXPECT_GT(ball->GetPosition().z, 5.0f) << "it came down well down the field";
    EXPECT_EQ(At("Batter"), batter) << "the swing never moves the batter";
    EXPECT_GT(At("Main Camera").z, camera.z + 5.0f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(PlaygroundScene, TheArrowKeysWalkTheBatterAtThreeUnitsASecond) {
    const glm::vec3 before = At("Batter");
    // Held for 30 frames, half a second at 3 units a second, which gives 1.5 units towards -x.
    // Stepping 40 frames runs past the release, so any further walking would show in the result.
    input.KeyDownAt(Frame() + 1, platform::Key::LeftArrow);
    input.KeyUpAt(Frame() + 31, platform::Key::LeftArrow);
    StepFrames(40);
    EXPECT_NEAR(At("Batter").x - before.x, -1.5f, 0.02f);
    EXPECT_NEAR(At("Batter").z, before.z, 0.02f);
}

} // namespace
} // namespace sky::throwing
