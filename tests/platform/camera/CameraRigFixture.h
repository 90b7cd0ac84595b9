// The least scene a camera rig test needs: a main camera (tagged "MainCamera") and virtual
// cameras placed by hand, each optionally switched off at the start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {

class CameraRigFixture : public testing::TestWorld {
protected:
    CameraRigFixture() {
        Entity& entity = world.CreateEntity("Main Camera");
        entity.SetTag(std::string(RenderSystem::MainCameraTag));
        main = &entity.AddComponent<Camera>();
    }

    VirtualCamera& AddVirtualCamera(std::string name, int priority, glm::vec3 position,
                                    glm::vec3 eulerDegrees = glm::vec3(0.0f), bool active = true) {
        Entity& entity = world.CreateEntity(std::move(name));
        entity.SetActive(false);
        entity.GetTransform().SetPosition(position);
        entity.GetTransform().SetEulerAngles(eulerDegrees);
        auto& camera = entity.AddComponent<VirtualCamera>();
        camera.priority = priority;
        entity.SetActive(active);
        return camera;
    }

    [[nodiscard]] glm::vec3 MainPosition() const { return main->GetTransform().GetPosition(); }
    [[nodiscard]] glm::quat MainRotation() const { return main->GetTransform().GetRotation(); }
    [[nodiscard]] CameraRig& Rig() { return CameraRig::Of(world); }

    Camera* main = nullptr;
};

// Whether the main camera stands exactly where the virtual camera is, as the rig leaves it at
// the end of a blend: the same position and field of view, the same rotation up to the last bit
// that normalising a quaternion again may flip. No blend tolerance: a blend must land, not
// nearly land.
inline ::testing::AssertionResult IsExactlyAt(const Camera& main, const VirtualCamera& camera) {
    const Transform& from = main.GetTransform();
    const Transform& to = camera.GetTransform();
    const glm::quat a = from.GetRotation();
    const glm::quat b = to.GetRotation();
    const float rotationError =
        std::max({std::abs(a.w - b.w), std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
    if (from.GetPosition() == to.GetPosition() && rotationError <= 1e-6f &&
        main.fieldOfView == camera.fieldOfView) {
        return ::testing::AssertionSuccess();
    }
    const glm::vec3 p = from.GetPosition();
    const glm::vec3 q = to.GetPosition();
    return ::testing::AssertionFailure()
           << "main camera at (" << p.x << ", " << p.y << ", " << p.z << ") fov " << main.fieldOfView << ", "
           << camera.GetName() << " at (" << q.x << ", " << q.y << ", " << q.z << ") fov "
           << camera.fieldOfView << ", rotations " << rotationError << " apart";
}

} // namespace sky::platform
