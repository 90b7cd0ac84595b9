// The aim aids: the laser's line and reticle over a bomb and a wall and with nothing in reach,
// a disabled reticle, the ground marker's height, and the view cone's table of angles and its
// scan period.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiLayout.h"
#include "support/TestWorld.h"
#include "targets/FaceNearestInView.h"
#include "targets/FieldOfView.h"
#include "targets/LaserScript.h"
#include "targets/MoveReticle.h"

namespace sky::targets {
namespace {

using platform::Color;
using platform::Entity;

// Builds small scenes in a TestWorld, steps them by frames and reads back what the aiming
// components wrote. One fixture sets a laser before a camera and compares its line, tint and
// reticle pixels; another checks a marker that follows a transform; the third rings a viewer with
// targets and compares the names it sees. Results appear after a step, except where a test runs a
// scan directly. The constructors set up the shared scene, and the tests then move, turn or
// disable parts of it.
constexpr int WALL_LAYER = 8;

// A laser at the origin facing +z, so it shines along -x; a bomb 10 units along it, a plain wall
// 10 units along +z, and the main camera well behind, seeing both.
class Laser : public testing::TestWorld {
protected:
    // The member initialisers have already made `hand` by the time this body runs, so components
    // can be added to it here.
    Laser() {
        (void)platform::Physics(world);
        Entity& cameraEntity = world.CreateEntity("Camera");
        cameraEntity.SetTag("MainCamera");
        cameraEntity.GetTransform().SetPosition({0.0f, 5.0f, -40.0f});
        camera = &cameraEntity.AddComponent<platform::Camera>();

        Box("Bomb", "Bomb", {-10.0f, 0.0f, 0.0f});
        Box("Wall", "Untagged", {0.0f, 0.0f, 10.0f});

        line = &hand.AddComponent<platform::LineRenderer>();
        // With local positions, a hit 9 units away reads x = -9 whichever way the hand points. The
        // end's y and z of 0.2 and 0.3 let the tests see that only its x is rewritten.
        line->useWorldSpace = false;
        line->positions = {{0.0f, 0.0f, 0.0f}, {-1.0f, 0.2f, 0.3f}};
        Entity& reticleEntity = world.CreateEntity("Reticle");
        reticleEntity.AddComponent<platform::RectLayout>().sizeDelta = {40.0f, 40.0f};
        reticle = &reticleEntity.AddComponent<platform::Image>();
        reticle->color = {0.0f, 1.0f, 0.0f, 1.0f};

        laser = &hand.AddComponent<LaserScript>();
        laser->layerMask = platform::LayerMask::Of(WALL_LAYER);
        laser->reticle = reticle;
    }

    // Bomb and wall share size and layer, so the laser's mask admits both and the tag is what can
    // set their tints apart. A cube 2 units wide centred 10 units away has its near face at 10 - 1
    // = 9.
    void Box(const std::string& name, const std::string& tag, glm::vec3 position) {
        Entity& box = world.CreateEntity(name);
        box.SetTag(tag);
        box.SetLayer(WALL_LAYER);
        box.GetTransform().SetPosition(position);
        box.AddComponent<platform::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
    }

    // The reticle's pivot in pixels, resolved against the current screen size so that it can be
    // compared with OnScreen.
    [[nodiscard]] glm::vec2 ReticleOnScreen() {
        const platform::Screen& screen = platform::RenderSystem::Of(world).GetScreen();
        return platform::PlaceOnScreen(reticle->GetEntity(), {static_cast<float>(screen.GetWidth()),
                                                              static_cast<float>(screen.GetHeight())})
            .pivot;
    }

    // Projects a world point through the main camera and drops the depth, keeping the pixel
    // position.
    [[nodiscard]] glm::vec2 OnScreen(glm::vec3 point) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }

    Entity& hand = world.CreateEntity("Hand");
    platform::Camera* camera = nullptr;
    platform::LineRenderer* line = nullptr;
    platform::Image* reticle = nullptr;
    LaserScript* laser = nullptr;
};

TEST_F(Laser, OnABombTheLineEndsAtItsFaceAndTheReticleSitsThereInRed) {
    StepFrames(1);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(-9.0f, 0.2f, 0.3f)) << "the bomb's near face is 9 units away";
    // The reticle marks the hit itself, at y = 0 and z = 0, while the line's end keeps its own
    // offsets; the two are therefore checked against different points.
    EXPECT_LT(glm::distance(ReticleOnScreen(), OnScreen({-9.0f, 0.0f, 0.0f})), 0.01f);
    EXPECT_EQ(reticle->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(Laser, TurnedOntoAPlainWallItTurnsWhiteWithinTheFrame) {
    StepFrames(1);
    // A yaw of 90 degrees swings the beam from -x to +z, off the bomb and onto the wall.
    hand.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 90.0f, 0.0f}));
    StepFrames(1);
    EXPECT_EQ(reticle->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(line->GetPosition(1).x, -9.0f, 1e-4f);
    EXPECT_LT(glm::distance(ReticleOnScreen(), OnScreen({0.0f, 0.0f, 9.0f})), 0.01f);
}

TEST_F(Laser, WithNothingInReachLineAndReticleKeepTheirLastState) {
    StepFrames(1);
    const glm::vec2 before = ReticleOnScreen();
    // Facing -z, it shines along +x at nothing; then a bomb beyond 50 units is out of reach too.
    hand.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 180.0f, 0.0f}));
    StepFrames(1);
    // From x = 51 the bomb's face at x = -9 is 60 units away, past the reach of 50.
    hand.GetTransform().SetPosition({51.0f, 0.0f, 0.0f});
    hand.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 0.0f, 0.0f}));
    StepFrames(1);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(-9.0f, 0.2f, 0.3f));
    EXPECT_EQ(ReticleOnScreen(), before);
    EXPECT_EQ(reticle->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

// Placement needs an enabled reticle, the tint does not: after the turn it is white like any wall
// hit, yet still lies over the bomb.
TEST_F(Laser, ADisabledReticleStaysPutButIsStillTinted) {
    StepFrames(1);
    const glm::vec2 before = ReticleOnScreen();
    reticle->SetEnabled(false);
    hand.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 90.0f, 0.0f}));
    StepFrames(1);
    EXPECT_EQ(ReticleOnScreen(), before);
    EXPECT_EQ(reticle->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(Laser, AHitBehindTheCameraLeavesTheReticleWhereItWas) {
    StepFrames(1);
    const glm::vec2 before = ReticleOnScreen();
    // The camera now stands at x = -30 looking along -x, so the hit at x = -9 lies 21 units behind
    // it and gives no screen point to move the reticle to.
    camera->GetTransform().SetPosition({-30.0f, 0.0f, 0.0f});
    camera->GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 270.0f, 0.0f}));
    StepFrames(1);
    EXPECT_EQ(ReticleOnScreen(), before);
}

class GroundMarker : public testing::TestWorld {};

TEST_F(GroundMarker, FollowsItsParentInXAndZAtHeightOneTenthAndKeepsItsRotation) {
    Entity& bomb = world.CreateEntity("Bomb");
    Entity& marker = world.CreateEntity("Marker");
    marker.GetTransform().SetRotation(platform::QuatFromEuler({90.0f, 0.0f, 0.0f}));
    const glm::quat turned = marker.GetTransform().GetRotation();
    auto& follow = marker.AddComponent<MoveReticle>();
    // The marker is not a child of the bomb; this link is all that ties them, so the bomb's height
    // and rotation cannot reach it through the hierarchy.
    follow.parentTrans = &bomb.GetTransform();
    // Heights above, at and below the ground (7, 0 and -3) must all give 0.1.
    const glm::vec3 places[] = {{3.0f, 7.0f, -2.0f}, {-1.5f, 0.0f, 4.0f}, {0.0f, -3.0f, 0.0f}};
    for (glm::vec3 place : places) {
        bomb.GetTransform().SetPosition(place);
        StepFrames(1);
        EXPECT_EQ(marker.GetTransform().GetPosition(), glm::vec3(place.x, 0.1f, place.z));
        EXPECT_EQ(follow.movePos, glm::vec3(place.x, 0.1f, place.z));
    }
    EXPECT_EQ(marker.GetTransform().GetRotation(), turned);
}

// A viewer at the origin facing +z with targets ahead, beside, behind, on itself and out of reach.
class ViewCone : public testing::TestWorld {
protected:
    static constexpr int TARGET_LAYER = 12;

    ViewCone() {
        (void)platform::Physics(world);
        Target("Ahead", {0.0f, 0.0f, 5.0f});
        Target("Beside", {5.0f, 0.0f, 0.0f});
        // About 44.1 degrees off the forward axis (3 across, 3.1 ahead), just inside a view angle
        // of 45.
        Target("AheadLeft", {-3.0f, 0.0f, 3.1f});
        Target("Behind", {0.0f, 0.0f, -5.0f});
        Target("OnIt", {0.0f, 0.0f, 0.0f});
        Target("Far", {0.0f, 0.0f, 20.0f});
        // Nearer than "Ahead" and straight in front, but not on the target layer, so it must be
        // missing from every result.
        Entity& other = world.CreateEntity("OtherLayer");
        other.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
        other.AddComponent<platform::SphereCollider>();
    }

    void Target(const std::string& name, glm::vec3 position) {
        Entity& target = world.CreateEntity(name);
        target.SetLayer(TARGET_LAYER);
        target.GetTransform().SetPosition(position);
        target.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
    }

    // Builds the viewer inactive and activates it once radius, angle and mask are set, so that the
    // scan timer starts with the final values.
    FieldOfView& Viewer(float angle) {
        Entity& viewer = world.CreateEntity("Viewer");
        viewer.SetActive(false);
        auto& view = viewer.AddComponent<FieldOfView>();
        view.viewRadius = 10.0f;
        view.viewAngle = angle;
        view.targetMask = platform::LayerMask::Of(TARGET_LAYER);
        viewer.SetActive(true);
        return view;
    }

    // The names seen, sorted so that comparisons do not depend on the order in which the scan
    // found them. A target destroyed since the scan shows as "(gone)".
    static std::vector<std::string> Seen(const FieldOfView& view) {
        std::vector<std::string> names;
        for (const auto& target : view.visibleTargets) {
            names.push_back(target ? target->GetEntity().GetName() : "(gone)");
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ViewCone, TargetsInsideTheAngleAreSeenAndOnlyAViewOf180SeesBehind) {
    struct Row {
        float angle;
        std::vector<std::string> seen;
    };
    // The angle counts to each side of forward, limit included: 45 sees AheadLeft at 44.1 degrees,
    // which a halved 22.5 would miss, and 90 sees Beside at exactly 90. Behind is 180 degrees off,
    // so 179 misses it.
    const Row rows[] = {
        {10.0f, {"Ahead", "OnIt"}},
        {45.0f, {"Ahead", "AheadLeft", "OnIt"}},
        {90.0f, {"Ahead", "AheadLeft", "Beside", "OnIt"}},
        {179.0f, {"Ahead", "AheadLeft", "Beside", "OnIt"}},
        {180.0f, {"Ahead", "AheadLeft", "Behind", "Beside", "OnIt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        FieldOfView& view = Viewer(row.angle);
        // Scans at once instead of waiting for the timer. Each viewer is then destroyed and a
        // frame stepped before the next row makes its own.
        view.FindVisibleTargets();
        EXPECT_EQ(Seen(view), row.seen);
        world.Destroy(view.GetEntity());
        StepFrames(1);
    }
}

TEST_F(ViewCone, ScansEveryThreeTenthsOfASecondAndStopsWhileInactive) {
    FieldOfView& view = Viewer(90.0f);
    // At 60 frames a second 0.3 s is 18 frames, so 17 stop one short of the first scan.
    StepFrames(17);
    EXPECT_TRUE(view.visibleTargets.empty()) << "the first scan comes 0.3 s after activation";
    StepFrames(1);
    EXPECT_EQ(Seen(view).size(), 4u);

    world.Find("Beside")->SetActive(false);
    StepFrames(18);
    EXPECT_EQ(Seen(view).size(), 3u);

    view.GetEntity().SetActive(false);
    world.Find("Beside")->SetActive(true);
    // 40 frames would hold two scans of 18; the old list of three stays, though Beside is back.
    StepFrames(40);
    EXPECT_EQ(Seen(view).size(), 3u) << "no scans while inactive";
    view.GetEntity().SetActive(true);
    StepFrames(18);
    EXPECT_EQ(Seen(view).size(), 4u);
}

TEST_F(ViewCone, AViewerTurnsAboutTheVerticalTowardsTheNearestTargetAtItsTurnSpeed) {
    FieldOfView& view = Viewer(90.0f);
    auto& turner = view.GetEntity().AddComponent<FaceNearestInView>();
    turner.turnSpeed = 90.0f;
    // Only "Beside" (5 units to the right, 90 degrees off) and "Ahead" remain; "OnIt" has no heading.
    world.Find("AheadLeft")->SetActive(false);
    // The raised targets would pitch a viewer that aimed straight at them. With the heights,
    // Beside is about 5.8 units away and Ahead about 8.2.
    world.Find("Ahead")->GetTransform().SetPosition({0.0f, 2.0f, 8.0f});
    world.Find("Beside")->GetTransform().SetPosition({5.0f, 3.0f, 0.0f});
    StepFrames(18);
    ASSERT_EQ(Seen(view), (std::vector<std::string>{"Ahead", "Beside", "OnIt"}));
    // Nearest is Beside: a quarter turn to the right at 90 degrees a second, upright all the way.
    StepFrames(30);
    const glm::vec3 half = platform::EulerFromQuat(view.GetTransform().GetRotation());
    // At 1.5 degrees a frame, 30 frames make 45 degrees; the range of 44.9 to 48.1 leaves room for
    // a frame or two more, as the turn may begin in the frame of the scan.
    EXPECT_NEAR(half.y, 45.0f + 1.5f, 1.6f);
    EXPECT_NEAR(half.x, 0.0f, 1e-3f);
    // 70 frames would make 105 degrees, so resting at 90 shows that the turn stops on its target.
    StepFrames(40);
    EXPECT_NEAR(platform::EulerFromQuat(view.GetTransform().GetRotation()).y, 90.0f, 1e-3f);
}

TEST_F(ViewCone, AViewerSeeingNothingKeepsItsFacing) {
    FieldOfView& view = Viewer(90.0f);
    view.GetEntity().AddComponent<FaceNearestInView>();
    for (const char* name : {"Ahead", "Beside", "AheadLeft", "OnIt"}) {
        world.Find(name)->SetActive(false);
    }
    // Behind is still active but 160 degrees off this facing, outside the angle of 90. A yaw other
    // than zero also tells a kept facing from a reset one.
    view.GetTransform().SetRotation(platform::QuatFromEuler({0.0f, 20.0f, 0.0f}));
    const glm::quat facing = view.GetTransform().GetRotation();
    StepFrames(60);
    EXPECT_TRUE(view.visibleTargets.empty());
    EXPECT_EQ(view.GetTransform().GetRotation(), facing);
}

} // namespace
} // namespace sky::targets
