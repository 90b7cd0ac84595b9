// Moving by hand: a ground drag that moves the body as far as the finger, at once or at its speed
// limit, keeps its height and the rectangle (edges put back 0.01 or 0.1 inside, without shaking),
// and leaves the body alone outside a drag; the axis walk's threshold, speed, diagonal, turn and
// the camera that looks straight down.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/input/Key.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "support/TestWorld.h"
#include "support/Tolerance.h"
#include "throwing/CharacterTouchMove.h"
#include "throwing/MovementInput.h"

namespace sky::throwing {
namespace {

using platform::Entity;

using sky::testing::Near;

// The main camera high above the playing field looking down at it at a slant; a kinematic ball
// at (0, 0.5, -5), dragged.
class Drag : public testing::TestWorld {
protected:
    Drag() {
        (void)platform::Physics(world);
        Entity& cameraEntity = world.CreateEntity("Camera");
        cameraEntity.SetTag("MainCamera");
        cameraEntity.GetTransform().SetPosition({0.0f, 14.0f, -16.0f});
        cameraEntity.GetTransform().SetRotation(platform::QuatFromEuler({50.0f, 0.0f, 0.0f}));
        camera = &cameraEntity.AddComponent<platform::Camera>();

        Entity& ballEntity = world.CreateEntity("Ball");
        ballEntity.GetTransform().SetPosition({0.0f, 0.5f, -5.0f});
        ballEntity.AddComponent<platform::SphereCollider>();
        ball = &ballEntity.AddComponent<platform::RigidBody>();
        ball->SetKinematic(true);

        drag = &world.CreateEntity("Mover").AddComponent<CharacterTouchMove>();
        drag->rgb = ball;
        StepFrames(2);
    }

    // The pixel that shows a point of the ground.
    [[nodiscard]] glm::vec2 Pixel(glm::vec3 ground) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(ground);
        return {screen.x, screen.y};
    }

    // Presses over one ground point in the next frame and moves to another in the one after.
    void DragFromTo(glm::vec3 from, glm::vec3 to) {
        input.PressAt(Frame() + 1, Pixel(from));
        input.MovePointerAt(Frame() + 2, Pixel(to));
        StepFrames(2);
    }

    platform::Camera* camera = nullptr;
    platform::RigidBody* ball = nullptr;
    CharacterTouchMove* drag = nullptr;
};

TEST_F(Drag, TwoUnitsOfFingerMoveTheBodyTwoUnitsAtOnceKeepingItsHeight) {
    DragFromTo({1.0f, 0.0f, -3.0f}, {3.0f, 0.0f, -3.0f});
    EXPECT_TRUE(drag->isDragging);
    StepFrames(2);
    EXPECT_TRUE(Near(ball->GetPosition(), {2.0f, 0.5f, -5.0f}, 1e-3f));
    EXPECT_TRUE(Near(drag->move, {2.0f, 0.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(drag->mausStartPos, {1.0f, 0.0f, -3.0f}, 1e-3f));

    input.ReleaseAt(Frame() + 1);
    input.MovePointerAt(Frame() + 2, Pixel({-3.0f, 0.0f, -3.0f}));
    StepFrames(4);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_TRUE(Near(ball->GetPosition(), {2.0f, 0.5f, -5.0f}, 1e-3f)) << "after the release nothing follows";
}

TEST_F(Drag, WithSmoothMoveTheBodyGoesAtTwentyUnitsASecondWhenThePhysicsKeepsUp) {
    // One physics step a frame, so that each frame's request is carried out.
    world.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    drag->SmoothMove = true;
    DragFromTo({0.0f, 0.0f, -3.0f}, {2.0f, 0.0f, -3.0f});
    const float startX = ball->GetPosition().x;
    StepFrames(3);
    EXPECT_NEAR(ball->GetPosition().x - startX, 3.0f * 20.0f / 60.0f, 0.01f);
    StepFrames(6);
    EXPECT_TRUE(Near(ball->GetPosition(), {2.0f, 0.5f, -5.0f}, 1e-3f)) << "and stops on the target";
}

TEST_F(Drag, ADragPastAnEdgeHoldsTheBodyJustInsideIt) {
    struct Row {
        const char* name;
        glm::vec3 start;
        glm::vec3 to;
        glm::vec3 held;
    };
    // The ball starts near an edge and the finger moves 2.5 units from (0, 0, -5) past it.
    const Row rows[] = {
        {"past x 4.6", {3.0f, 0.5f, -5.0f}, {2.5f, 0.0f, -5.0f}, {4.59f, 0.5f, -5.0f}},
        {"past x -4.6", {-3.0f, 0.5f, -5.0f}, {-2.5f, 0.0f, -5.0f}, {-4.59f, 0.5f, -5.0f}},
        {"past z -1.1", {0.0f, 0.5f, -2.5f}, {0.0f, 0.0f, -2.5f}, {0.0f, 0.5f, -1.2f}},
        {"past z -9.7", {0.0f, 0.5f, -8.5f}, {0.0f, 0.0f, -7.5f}, {0.0f, 0.5f, -9.69f}},
        {"past a corner", {3.0f, 0.5f, -2.5f}, {2.5f, 0.0f, -2.5f}, {4.59f, 0.5f, -1.2f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ball->SetPosition(row.start);
        StepFrames(2);
        DragFromTo({0.0f, 0.0f, -5.0f}, row.to);
        // The first physics step after the move carries it out; from then on the ball stays.
        StepFrames(2);
        for (int frame = 0; frame < 6; ++frame) {
            StepFrames(1);
            EXPECT_TRUE(Near(ball->GetPosition(), row.held, 1e-3f)) << "frame " << frame;
        }
        // Released, and a step to carry out the last request before the next row's teleport.
        input.ReleaseAt(Frame() + 1);
        StepFrames(3);
    }
}

TEST_F(Drag, APressOnAButtonStartsNoDrag) {
    Entity& canvas = world.CreateEntity("HUD");
    canvas.AddComponent<platform::Canvas>();
    Entity& swing = canvas.CreateChild("Swing");
    auto& layout = swing.AddComponent<platform::RectLayout>();
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 0.0f};
    layout.pivot = {0.5f, 0.0f};
    layout.sizeDelta = {0.0f, 200.0f};
    swing.AddComponent<platform::Image>();
    swing.AddComponent<platform::Button>();
    StepFrames(1);

    input.PressAt(Frame() + 1, {360.0f, 100.0f});
    input.MovePointerAt(Frame() + 2, {360.0f, 600.0f});
    StepFrames(6);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_TRUE(Near(ball->GetPosition(), {0.0f, 0.5f, -5.0f}, 1e-4f));
}

TEST_F(Drag, OutsideADragTheBodyMayBeAnywhereUntilTheNextPress) {
    ball->SetPosition({8.0f, 0.5f, 3.0f});
    StepFrames(10);
    EXPECT_TRUE(Near(ball->GetPosition(), {8.0f, 0.5f, 3.0f}, 1e-4f));
    // A press that does not move the finger: the corrections alone bring it in, edge by edge.
    input.PressAt(Frame() + 1, Pixel({8.0f, 0.0f, 3.0f}));
    StepFrames(8);
    EXPECT_TRUE(Near(ball->GetPosition(), {4.59f, 0.5f, -1.2f}, 1e-3f));
}

// A walker with a character controller at the origin, facing +z, and the main camera behind it.
class Walk : public testing::TestWorld {
protected:
    Walk() {
        (void)platform::Physics(world);
        cameraEntity.SetTag("MainCamera");
        cameraEntity.GetTransform().SetPosition({0.0f, 2.0f, -6.0f});
        cameraEntity.AddComponent<platform::Camera>();
        walker.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        walker.AddComponent<platform::CharacterController>();
        walk = &walker.AddComponent<MovementInput>();
        StepFrames(1);
    }

    // Steers with the same axes for a number of frames, as Update would with a stick held there.
    glm::vec3 SteerFor(int frames, float horizontal, float vertical) {
        const glm::vec3 before = walker.GetTransform().GetPosition();
        for (int frame = 0; frame < frames; ++frame) {
            walk->Steer(horizontal, vertical);
            StepFrames(1);
        }
        return walker.GetTransform().GetPosition() - before;
    }

    Entity& cameraEntity = world.CreateEntity("Camera");
    Entity& walker = world.CreateEntity("Walker");
    MovementInput* walk = nullptr;
};

TEST_F(Walk, AxisInputAboveTheThresholdWalksAtThreeUnitsASecondPerUnitOfInput) {
    struct Row {
        float horizontal;
        float vertical;
        glm::vec3 moved;
    };
    const Row rows[] = {
        {0.0f, 0.3f, {0.0f, 0.0f, 0.0f}},   // Speed 0.09: below 0.1
        {0.0f, 0.4f, {0.0f, 0.0f, 1.2f}},   // Speed 0.16: 0.4 x 3 units a second
        {-1.0f, 0.0f, {-3.0f, 0.0f, 0.0f}}, // full left
        {1.0f, 1.0f, {3.0f, 0.0f, 3.0f}},   // diagonal: about 1.41 times as fast
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.horizontal << ", " << row.vertical);
        EXPECT_TRUE(Near(SteerFor(60, row.horizontal, row.vertical), row.moved, 1e-3f));
    }
}

TEST_F(Walk, TheArrowKeysWalkItThroughTheNamedAxes) {
    input.KeyDownAt(Frame() + 1, platform::Key::W);
    input.KeyUpAt(Frame() + 61, platform::Key::W);
    const glm::vec3 before = walker.GetTransform().GetPosition();
    StepFrames(62);
    EXPECT_TRUE(Near(walker.GetTransform().GetPosition() - before, {0.0f, 0.0f, 3.0f}, 1e-3f));
    EXPECT_EQ(walk->InputZ, 0.0f);
}

TEST_F(Walk, ItTurnsATenthOfTheRemainingWayEachFrameTowardsWhereItGoes) {
    float remaining = 90.0f;
    for (int frame = 0; frame < 4; ++frame) {
        (void)SteerFor(1, 1.0f, 0.0f);
        remaining *= 0.9f;
        const glm::quat goal = platform::QuatFromEuler({0.0f, 90.0f, 0.0f});
        const float off = glm::degrees(
            2.0f * std::acos(glm::min(1.0f, std::abs(glm::dot(walker.GetTransform().GetRotation(), goal)))));
        EXPECT_NEAR(off, remaining, 0.05f) << "frame " << frame;
    }
}

TEST_F(Walk, BlockedItNeitherTurnsNorMovesAndUnderACameraLookingDownVerticalDoesNothing) {
    walk->blockRotationPlayer = true;
    EXPECT_EQ(SteerFor(30, 1.0f, 1.0f), glm::vec3(0.0f));
    EXPECT_EQ(walker.GetTransform().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(walk->desiredMoveDirection, {1.0f, 0.0f, 1.0f}, 1e-5f));

    walk->blockRotationPlayer = false;
    walker.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 30.0f, 0.0f}));
    const glm::quat facing = walker.GetTransform().GetRotation();
    cameraEntity.GetTransform().SetRotation(platform::QuatFromEuler({90.0f, 0.0f, 0.0f}));
    EXPECT_EQ(SteerFor(30, 0.0f, 1.0f), glm::vec3(0.0f));
    EXPECT_EQ(walker.GetTransform().GetRotation(), facing) << "no way to go, so it keeps its facing";
}

} // namespace
} // namespace sky::throwing
