// CameraRig: the world's camera director. Of the virtual cameras that are active and enabled,
// the one with the highest priority drives the main camera (the live Camera tagged
// "MainCamera"): its position, rotation and field of view, blended over a short time when the
// winner changes. Follow cameras track the character the camera events name, and shakes are
// laid over the final pose. Reached with CameraRig::Of(world); depends on the render model's
// Camera, the event bus and the tween library's eases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/camera/CameraPose.h"
#include "platform/camera/CameraShake.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/events/CameraEvent.h"
#include "platform/events/EventListener.h"
#include "platform/tween/Ease.h"

namespace sky::platform {

class Camera;
class Component;
class VirtualCamera;
class World;

// The frame: the rig works in the render step, which comes after LateUpdate and, by its system
// order, before the draw. So everything that moves cameras or the followed character this
// frame (Update, routines, event handlers, tweens, animators, LateUpdate) is already in place,
// and the frame is drawn from the pose the rig has just set.
//
// Blends: when the winner changes, the main camera moves from wherever it is at that moment (a
// blend cut short by another switch starts from the blended pose) to the new winner's live
// pose over the winner's blendTime, reaching it exactly. The first camera a rig ever drives is
// cut to: at a scene's start there is nothing sensible to blend from. With no live camera the
// main camera stays where it was.
class CameraRig final : public FrameSystem, public EventListener<CameraEvent> {
public:
    // Virtual cameras reserved for up front; more still fit, at the cost of one reallocation.
    static constexpr std::size_t CAMERA_CAPACITY = 32;
    // Swings per second of a shake that does not say. Usually 15.
    static constexpr float DEFAULT_SHAKE_FREQUENCY = 15.0f;

    // The world's rig, added on first use (the first virtual camera enabled adds it).
    // NOTE: camera events raised before the rig exists reach nobody; a scene that sends them
    // before enabling any virtual camera calls Of(world) while it is set up.
    [[nodiscard]] static CameraRig& Of(World& world);
    // The world's rig if one was added, else null.
    [[nodiscard]] static CameraRig* Find(const World& world);

    explicit CameraRig(World& world);
    ~CameraRig() override;
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    [[nodiscard]] SystemOrder Order() const override { return SystemOrder::Cameras; }

    /* VIRTUAL CAMERAS — joined while active and enabled (VirtualCamera does it) */
    void Join(VirtualCamera& camera);
    void Leave(VirtualCamera& camera);
    [[nodiscard]] std::size_t CameraCount() const { return cameras_.size(); }
    // The camera driving the main camera since the last render step, or null.
    [[nodiscard]] VirtualCamera* GetLiveCamera() const;
    // A blend to the live camera is still under way.
    [[nodiscard]] bool IsBlending() const { return blending_; }

    /* FOLLOWING — what the camera events do; callable directly too */
    // The character whose entity the follow cameras track; null forgets it.
    void SetTargetCharacter(Component* character);
    [[nodiscard]] Component* GetTargetCharacter() const;
    // Follow cameras track the character from the next render step on.
    void StartFollowing();
    // Follow cameras stop where they are.
    void StopFollowing();
    [[nodiscard]] bool IsFollowing() const { return following_; }
    void OnEvent(const CameraEvent& event) override;

    /* SHAKE — laid over the main camera's pose, live camera or not */
    // A jolt of `amplitude` world units along the camera's right and up, fading to nothing
    // over `duration` seconds of game time, `frequency` swings per second. Starts this frame.
    ShakeId Shake(float amplitude, float duration, float frequency = DEFAULT_SHAKE_FREQUENCY);
    void StopShake(ShakeId id);
    [[nodiscard]] bool IsShaking(ShakeId id) const;
    [[nodiscard]] bool IsShaking() const;

    /* FRAME */
    // Moves the follow and look-at cameras, picks the winner and poses the main camera.
    void Render() override;

private:
    struct Member {
        Ref<VirtualCamera> camera;
        // When it joined, counted per rig: the tie-break between equal priorities.
        std::uint64_t activation = 0;
    };

    void MoveVirtualCameras();
    [[nodiscard]] VirtualCamera* PickWinner() const;
    // The main camera's pose without the shake the rig laid over it last frame.
    [[nodiscard]] CameraPose UnshakenPose(const Camera& main) const;
    void BeginBlend(VirtualCamera* winner, const CameraPose& current);
    [[nodiscard]] CameraPose DrivenPose(const VirtualCamera& winner);
    void Apply(Camera& main, const CameraPose& pose, bool driven);

    World& world_;
    std::vector<Member> cameras_;
    std::uint64_t activations_ = 0;

    Ref<VirtualCamera> live_;
    // The main camera has been put on a virtual camera at least once.
    bool hasDriven_ = false;
    bool blending_ = false;
    CameraPose blendFrom_;
    std::int64_t blendStartFrame_ = 0;
    float blendSeconds_ = 0.0f;
    Ease blendEase_ = Ease::InOutSine;

    Ref<Component> character_;
    bool following_ = false;

    CameraShake shake_;

    // What the rig last wrote to the main camera, so the next frame can tell its own shake
    // from someone else moving the camera.
    Ref<Camera> written_;
    CameraPose writtenBase_;
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    bool warnedNoMainCamera_ = false;
};

} // namespace sky::platform
