// Camera events: SetTargetCharacter names the character, StartFollowing makes the follow
// cameras track it, StopFollowing leaves them where they are. Look-at cameras face their target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraRigFixture.h"
#include "platform/events/CameraEvent.h"

namespace sky::platform {
namespace {

// The character stand-in: walks along +z each frame, in Update, as a thrower's run does.
class Walker final : public Component {
public:
    // Movement per frame, not per second, so distances follow from frame counts: 30 frames carry
    // the walker 3.0 along z. It is public because the damping test sets it to zero to hold the
    // goal still.
    glm::vec3 step{0.0f, 0.0f, 0.1f};
    void Update() override { GetTransform().Translate(step, Space::World); }
};

// The scene is one walking character and two cameras. The follow camera has priority 20 against
// 10, so it drives the main camera whenever it is switched on.
class CameraFollowing : public CameraRigFixture {
protected:
    CameraFollowing() {
        Entity& player = world.CreateEntity("Player");
        // Standing at x = 2 puts the character's follow spot at (2, 3, -6), while the follow
        // camera starts at (0, 3, -6). A camera that begins to follow therefore visibly leaves its
        // starting place.
        player.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        walker = &player.AddComponent<Walker>();
        steady = &AddVirtualCamera("vistaStadyCam", 10, {0.0f, 8.0f, -12.0f}, {30.0f, 0.0f, 0.0f});
        follow = &AddVirtualCamera("vistaFollowCam1", 20, {0.0f, 3.0f, -6.0f}, {15.0f, 0.0f, 0.0f});
        follow->follow = true;
        follow->followOffset = {0.0f, 3.0f, -6.0f};
    }

    // Start and stop carry no character, hence the null default. The tests read the rig's state
    // and the log right after sending, so an event has to take effect without a frame in between.
    void Send(CameraEventType type, Component* character = nullptr) {
        world.Events().Raise(CameraEvent{type, character});
    }

    [[nodiscard]] glm::vec3 PlayerPosition() const { return walker->GetTransform().GetPosition(); }
    [[nodiscard]] glm::vec3 FollowPosition() const { return follow->GetTransform().GetPosition(); }

    // Borrowed pointers: the fixture never deletes what they point to, and walker must not be used
    // once its entity has been destroyed.
    Walker* walker = nullptr;
    VirtualCamera* steady = nullptr;
    VirtualCamera* follow = nullptr;
};

TEST_F(CameraFollowing, FollowCamerasTrackTheCharacterBetweenStartAndStop) {
    const glm::vec3 steadyAt = steady->GetTransform().GetPosition();
    const glm::vec3 followAt = FollowPosition();
    // The character covers 1.0 in these ten frames, so a camera that followed too early would show
    // it.
    StepFrames(10);
    EXPECT_EQ(FollowPosition(), followAt) << "nothing follows before StartFollowing";

    Send(CameraEventType::SetTargetCharacter, walker);
    StepFrames(3);
    EXPECT_EQ(FollowPosition(), followAt) << "naming the character alone does not start following";
    EXPECT_EQ(Rig().GetTargetCharacter(), walker);

    Send(CameraEventType::StartFollowing);
    EXPECT_TRUE(Rig().IsFollowing());
    for (int frame = 1; frame <= 30; ++frame) {
        StepFrames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Exact equality needs the rig to place the camera after the walker's Update in the same
        // frame; placed before it, the camera would trail by one step, 0.1.
        ASSERT_EQ(FollowPosition(), PlayerPosition() + follow->followOffset);
        ASSERT_EQ(MainPosition(), FollowPosition()) << "the main camera sees this frame's position";
    }
    EXPECT_EQ(steady->GetTransform().GetPosition(), steadyAt) << "only follow cameras follow";

    Send(CameraEventType::StopFollowing);
    const glm::vec3 stoppedAt = FollowPosition();
    StepFrames(30);
    EXPECT_FALSE(Rig().IsFollowing());
    EXPECT_EQ(FollowPosition(), stoppedAt) << "the camera stays where it is";
    EXPECT_EQ(MainPosition(), stoppedAt);
    // Subtracting the offset gives the character's z at the stop. Thirty more steps add 3.0, and
    // the bound of 2.9 leaves room for rounding.
    EXPECT_GT(PlayerPosition().z, stoppedAt.z - follow->followOffset.z + 2.9f)
        << "while the character walks on";

    // Following again picks the character up where it is now.
    Send(CameraEventType::StartFollowing);
    StepFrames(1);
    EXPECT_EQ(FollowPosition(), PlayerPosition() + follow->followOffset);
}

TEST_F(CameraFollowing, OnlyFollowCamerasThatAreSwitchedOnMove) {
    follow->GetEntity().SetActive(false);
    const glm::vec3 parked = FollowPosition();
    Send(CameraEventType::SetTargetCharacter, walker);
    Send(CameraEventType::StartFollowing);
    StepFrames(20);
    EXPECT_EQ(FollowPosition(), parked);

    // Switched on while following is on (the thrower's move to its next section): it takes up
    // the character at once, and the main camera blends over to it.
    follow->GetEntity().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(FollowPosition(), PlayerPosition() + follow->followOffset);
    EXPECT_EQ(Rig().GetLiveCamera(), follow);
    // The step above was the switch frame, which still shows the old pose. The default 0.5 s blend
    // lands 30 frames later, on a target that has moved on each frame.
    StepFrames(30);
    EXPECT_TRUE(IsExactlyAt(*main, *follow)) << "the blend ends on the moving camera";
}

TEST_F(CameraFollowing, DampingLagsBehindByTheSameFractionEveryFrame) {
    walker->step = glm::vec3(0.0f);
    follow->followDamping = 0.25f;
    // Starts the camera 10 units behind its goal, so the remaining gap is 10 * exp(-t / 0.25).
    follow->GetTransform().SetPosition(PlayerPosition() + follow->followOffset +
                                       glm::vec3(0.0f, 0.0f, -10.0f));
    Send(CameraEventType::SetTargetCharacter, walker);
    Send(CameraEventType::StartFollowing);
    const glm::vec3 goal = PlayerPosition() + follow->followOffset;
    float gap = 10.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        StepFrames(1);
        const float now = glm::distance(FollowPosition(), goal);
        ASSERT_LT(now, gap) << "closing in, frame " << frame;
        ASSERT_GT(now, 0.0f) << "never overshooting, frame " << frame;
        gap = now;
        // At 60 frames a second, 15 frames are 0.25 s, leaving about 3.68 of the 10 units. After
        // all 60 frames, four damping times, about 0.18 is left.
        if (frame == 15) {
            EXPECT_NEAR(gap, 10.0f * std::exp(-1.0f), 1e-3f) << "after one damping time (0.25 s) 1/e is left";
        }
    }
    EXPECT_NEAR(gap, 10.0f * std::exp(-4.0f), 1e-3f);
}

TEST_F(CameraFollowing, CommandsWithoutACharacterWarnAndAGoneCharacterIsLetGo) {
    const glm::vec3 parked = FollowPosition();
    Send(CameraEventType::StartFollowing);
    StepFrames(5);
    EXPECT_EQ(FollowPosition(), parked);
    // Five frames have passed since the event, so a count of 1 also shows that the warning comes
    // once per command and not once per frame.
    EXPECT_EQ(
        log.CountExactly("CAMERA: StartFollowing without a target character; follow cameras wait for one"),
        1);

    // Named later, it is followed from then on: following was already on.
    Send(CameraEventType::SetTargetCharacter, walker);
    StepFrames(1);
    EXPECT_EQ(FollowPosition(), PlayerPosition() + follow->followOffset);

    // Clearing the target does not switch following off: naming the walker again below resumes it
    // without another StartFollowing.
    Send(CameraEventType::SetTargetCharacter, nullptr);
    EXPECT_EQ(
        log.CountExactly("CAMERA: SetTargetCharacter without a character; follow cameras have no target"), 1);
    const glm::vec3 keptAt = FollowPosition();
    StepFrames(5);
    EXPECT_EQ(FollowPosition(), keptAt);

    Send(CameraEventType::SetTargetCharacter, walker);
    StepFrames(1);
    world.Destroy(walker->GetEntity());
    // Destruction takes effect at the end of this frame, so the resting position is read only
    // afterwards.
    StepFrames(1);
    const glm::vec3 lastSeen = FollowPosition();
    StepFrames(5);
    EXPECT_EQ(FollowPosition(), lastSeen) << "a destroyed character leaves the camera where it was";
    EXPECT_EQ(Rig().GetTargetCharacter(), nullptr);
}

TEST_F(CameraFollowing, ALookAtCameraFacesItsTargetEveryFrame) {
    Entity& target = world.CreateEntity("Target");
    target.GetTransform().SetPosition({0.0f, 3.0f, 10.0f});
    follow->lookAt = target.GetTransform();
    StepFrames(1);
    const glm::vec3 forward = follow->GetTransform().Forward();
    // The dot product of two unit vectors is 1 only when they point the same way. The camera's
    // initial 15 degree pitch would give about 0.966 and fail.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0.0f, 0.0f, 16.0f))), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(main->GetTransform().Forward(), forward), 1.0f, 1e-6f);

    // Following and looking at once: the camera moves first, then turns to the target.
    target.GetTransform().SetPosition({10.0f, 3.0f, -6.0f});
    Send(CameraEventType::SetTargetCharacter, walker);
    Send(CameraEventType::StartFollowing);
    StepFrames(1);
    // The camera is now at (2, 3, -5.8), so the direction is (8, 0, -0.2). Turning before moving
    // would have aimed along +x from the old spot, giving a dot product of about 0.9997, outside
    // the tolerance.
    const glm::vec3 towards = glm::normalize(target.GetTransform().GetPosition() - FollowPosition());
    EXPECT_NEAR(glm::dot(follow->GetTransform().Forward(), towards), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(follow->GetTransform().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-6f)
        << "world up stays up on a level look";

    // A target on top of the camera gives no direction: the camera keeps its last rotation.
    const glm::quat before = follow->GetTransform().GetRotation();
    // The walker takes one more step before the camera is placed, so the target is set one step
    // ahead to coincide with the camera in the coming frame.
    target.GetTransform().SetPosition(PlayerPosition() + follow->followOffset + walker->step);
    StepFrames(1);
    EXPECT_EQ(follow->GetTransform().GetRotation(), before);
}

} // namespace
} // namespace sky::platform
