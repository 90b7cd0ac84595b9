// The rig puts the main camera on the winning virtual camera: highest priority among those
// active and enabled, ties to the latest switched on, blended over the winner's blend time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CameraRigFixture.h"
#include "platform/camera/CameraTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderBackend.h"

namespace sky::platform {
namespace {

using CameraSwitching = CameraRigFixture;

TEST_F(CameraSwitching, TheHighestPriorityLiveCameraWinsAndTiesGoToTheLatestSwitchedOn) {
    // Upper-case letters switch a camera's entity on, lower-case switch it off, in that order.
    const struct {
        const char* name;
        std::vector<int> priorities;
        const char* switches;
        int winner; // index into priorities, -1: none
    } rows[] = {
        {"higher priority, switched on first", {20, 10}, "AB", 0},
        {"higher priority, switched on last", {10, 20}, "AB", 1},
        {"a tie goes to the latest", {10, 10}, "AB", 1},
        {"switched on again, it is the latest", {10, 10}, "ABaA", 0},
        {"the winner leaves, the next best takes over", {30, 10, 20}, "ABCa", 2},
        {"after the winner leaves, the tie goes to the latest", {30, 10, 10}, "ABCa", 2},
        {"the latest leaves, the earlier tie takes over", {10, 10}, "ABb", 0},
        {"negative priorities count too", {-5, -1}, "AB", 1},
        {"nobody left", {10, 10}, "ABab", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<VirtualCamera*> cameras;
        for (std::size_t i = 0; i < row.priorities.size(); ++i) {
            cameras.push_back(&AddVirtualCamera(std::string(1, static_cast<char>('A' + i)), row.priorities[i],
                                                {static_cast<float>(i), 0.0f, 0.0f}, {}, false));
        }
        for (const char* c = row.switches; *c != '\0'; ++c) {
            const bool on = *c >= 'A' && *c <= 'Z';
            cameras[static_cast<std::size_t>(on ? *c - 'A' : *c - 'a')]->GetEntity().SetActive(on);
            StepFrames(1);
        }
        VirtualCamera* expected = row.winner < 0 ? nullptr : cameras[static_cast<std::size_t>(row.winner)];
        EXPECT_EQ(Rig().GetLiveCamera(), expected);
        for (VirtualCamera* camera : cameras) {
            EXPECT_EQ(camera->IsLive(), camera == expected) << camera->GetName();
            world.Destroy(camera->GetEntity());
        }
        StepFrames(1);
        ASSERT_EQ(Rig().CameraCount(), 0u);
    }
}

TEST_F(CameraSwitching, ADisabledCameraComponentDoesNotCount) {
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f});
    VirtualCamera& close = AddVirtualCamera("Close", 20, {1.0f, 1.0f, 1.0f});
    StepFrames(1);
    EXPECT_EQ(Rig().GetLiveCamera(), &close);
    close.SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(Rig().GetLiveCamera(), &steady);
    close.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Rig().GetLiveCamera(), &close);
}

TEST_F(CameraSwitching, TheFirstCameraIsCutToAndLaterSwitchesBlendThereAndBack) {
    main->GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f}, {20.0f, 0.0f, 0.0f});
    VirtualCamera& follow = AddVirtualCamera("Follow", 20, {4.0f, 2.0f, 6.0f}, {0.0f, 90.0f, 0.0f}, false);
    follow.fieldOfView = 40.0f;

    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, steady)) << "nothing to blend from at the start";
    EXPECT_FALSE(Rig().IsBlending());

    // The default blend, 0.5 s: the switch frame shows the old pose, the 30th frame after it the
    // new one, and every frame between is on the way, eased at both ends.
    const glm::vec3 from = steady.GetTransform().GetPosition();
    const glm::vec3 to = follow.GetTransform().GetPosition();
    const float length = glm::distance(from, to);
    follow.GetEntity().SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, steady));
    EXPECT_TRUE(Rig().IsBlending());
    EXPECT_EQ(Rig().GetLiveCamera(), &follow);
    float covered = 0.0f;
    for (int frame = 1; frame < 30; ++frame) {
        StepFrames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float now = glm::distance(from, MainPosition());
        EXPECT_GT(now, covered) << "always moving on";
        EXPECT_LT(now, length);
        EXPECT_GT(main->fieldOfView, 40.0f);
        EXPECT_LT(main->fieldOfView, 60.0f);
        if (frame == 3) {
            EXPECT_LT(now, 0.1f * length)
                << "a gentle start: under a tenth of the way after a tenth of the time";
        }
        if (frame == 15) {
            EXPECT_NEAR(now, 0.5f * length, 1e-3f) << "half way at half time";
            EXPECT_NEAR(main->fieldOfView, 50.0f, 1e-3f);
            const float halfTurn =
                glm::degrees(glm::angle(MainRotation() * glm::inverse(steady.GetTransform().GetRotation())));
            const float wholeTurn = glm::degrees(glm::angle(
                follow.GetTransform().GetRotation() * glm::inverse(steady.GetTransform().GetRotation())));
            EXPECT_NEAR(halfTurn, 0.5f * wholeTurn, 0.05f) << "the rotation half way too";
        }
        covered = now;
    }
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, follow));
    EXPECT_FALSE(Rig().IsBlending());

    // Switching the winner off blends back to the one below it: seen in the next frame, landed
    // 30 frames after that one.
    follow.GetEntity().SetActive(false);
    StepFrames(30);
    EXPECT_FALSE(IsExactlyAt(*main, steady));
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, steady));
}

TEST_F(CameraSwitching, ABlendLastsTheBlendTimeOfTheCameraItGoesTo) {
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f});
    StepFrames(1);
    const struct {
        float blendTime;
        int frames; // from the switch frame to the first frame exactly on the new camera
    } rows[] = {{0.5f, 30}, {1.0f, 60}, {0.25f, 15}, {0.0f, 0}, {-1.0f, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE("blend time " + std::to_string(row.blendTime));
        VirtualCamera& end = AddVirtualCamera("End", 30, {10.0f, 12.0f, 40.0f}, {10.0f, 180.0f, 0.0f}, false);
        end.blendTime = row.blendTime;
        end.GetEntity().SetActive(true);
        StepFrames(1);
        int frames = 0;
        while (!IsExactlyAt(*main, end) && frames < 100) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
        // Back on the steady camera before the next row: the camera is gone at the end of the
        // next frame, the frame after sees it, and the steady camera's 0.5 s follow.
        world.Destroy(end.GetEntity());
        StepFrames(2 + 30);
        ASSERT_TRUE(IsExactlyAt(*main, steady));
    }
}

TEST_F(CameraSwitching, ABlendCutShortStartsFromWhereTheCameraIsThen) {
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f});
    VirtualCamera& follow = AddVirtualCamera("Follow", 20, {8.0f, 2.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, false);
    VirtualCamera& end = AddVirtualCamera("End", 30, {-6.0f, 12.0f, 30.0f}, {30.0f, 180.0f, 0.0f}, false);
    StepFrames(1);
    ASSERT_TRUE(IsExactlyAt(*main, steady));

    follow.GetEntity().SetActive(true);
    StepFrames(11);
    const glm::vec3 cutShortAt = MainPosition();
    const glm::quat turnedTo = MainRotation();
    const float fovThen = main->fieldOfView;
    ASSERT_NE(cutShortAt, follow.GetTransform().GetPosition());

    end.GetEntity().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(MainPosition(), cutShortAt) << "no jump: the new blend leaves from the blended pose";
    EXPECT_EQ(MainRotation(), turnedTo);
    EXPECT_EQ(main->fieldOfView, fovThen);
    StepFrames(29);
    EXPECT_FALSE(IsExactlyAt(*main, end));
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, end)) << "a whole blend time after the second switch";
}

TEST_F(CameraSwitching, ALiveCameraThatMovesIsTrackedDuringAndAfterTheBlend) {
    AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f});
    VirtualCamera& dolly = AddVirtualCamera("Dolly", 20, {0.0f, 5.0f, 0.0f}, {}, false);
    StepFrames(1);
    dolly.GetEntity().SetActive(true);
    for (int frame = 0; frame < 40; ++frame) {
        dolly.GetTransform().Translate({0.0f, 0.0f, 1.0f}, Space::World);
        StepFrames(1);
    }
    EXPECT_TRUE(IsExactlyAt(*main, dolly)) << "the blend ends on where the camera is now, not where it was";
}

// Writes down where the main camera is each time the frame is drawn.
class PoseRecorder final : public RenderBackend {
public:
    explicit PoseRecorder(std::vector<glm::vec3>& drawn) : drawn_(drawn) {}
    void DrawFrame(World& world) override {
        drawn_.push_back(Camera::Main(world)->GetTransform().GetPosition());
    }

private:
    std::vector<glm::vec3>& drawn_;
};

// Moves its entity along z in LateUpdate, the last thing before the draw.
class LateDolly final : public Component {
public:
    void LateUpdate() override { GetTransform().Translate({0.0f, 0.0f, 0.5f}, Space::World); }
};

TEST_F(CameraSwitching, EachFrameIsDrawnFromThePoseOfThatFrameIncludingLateUpdateMoves) {
    // The render system exists before the rig (the main camera made it): the rig still poses
    // the camera before the draw.
    std::vector<glm::vec3> drawn;
    RenderSystem::Of(world).SetBackend(std::make_unique<PoseRecorder>(drawn));
    VirtualCamera& dolly = AddVirtualCamera("Dolly", 10, {0.0f, 5.0f, 0.0f});
    dolly.GetEntity().AddComponent<LateDolly>();
    StepFrames(3);
    ASSERT_EQ(drawn.size(), 3u);
    for (std::size_t frame = 0; frame < drawn.size(); ++frame) {
        EXPECT_EQ(drawn[frame].z, 0.5f * static_cast<float>(frame + 1)) << "frame " << frame + 1;
    }
}

TEST_F(CameraSwitching, VirtualCamerasWithoutAMainCameraDriveNothingAndSaySoOnce) {
    world.Destroy(main->GetEntity());
    StepFrames(1);
    AddVirtualCamera("Steady", 10, {0.0f, 5.0f, -10.0f});
    StepFrames(5);
    EXPECT_EQ(
        log.CountExactly("CAMERA: no main camera (a live Camera tagged \"MainCamera\"); virtual cameras "
                         "drive nothing"),
        1);

    // A main camera that turns up later is put on the live camera straight away.
    Entity& late = world.CreateEntity("Late Camera");
    late.SetTag(std::string(RenderSystem::MainCameraTag));
    main = &late.AddComponent<Camera>();
    StepFrames(1);
    EXPECT_EQ(MainPosition(), glm::vec3(0.0f, 5.0f, -10.0f));

    // From then on switches blend as usual.
    AddVirtualCamera("Close", 20, {1.0f, 1.0f, 1.0f});
    StepFrames(1);
    EXPECT_TRUE(Rig().IsBlending());
    EXPECT_EQ(MainPosition(), glm::vec3(0.0f, 5.0f, -10.0f));
}

TEST_F(CameraSwitching, ScenesFindVirtualCamerasByNameWithTheirSettings) {
    RegisterCameraTypes();
    const TypeDescriptor* type = TypeRegistry::Global().Find("VirtualCamera");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"priority", "follow", "followOffset", "followDamping", "fieldOfView", "lookAt",
                              "blendTime", "blendEase"}) {
        EXPECT_NE(type->FindField(field), nullptr) << field;
    }
    // Made by name as a scene loader would: it joins the rig and drives the main camera.
    Entity& entity = world.CreateEntity("FromScene");
    entity.GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
    entity.AddComponent(*type);
    StepFrames(1);
    EXPECT_EQ(MainPosition(), glm::vec3(3.0f, 4.0f, 5.0f));
}

} // namespace
} // namespace sky::platform
