/*
 * Once per frame, Render moves the joined virtual cameras, picks one winner among them and writes
 * its pose, plus any shake, to the main camera. Blend and shake timing is read from the world's
 * frame count, not from a clock. The rig also remembers the last pose it wrote, with and without
 * the shake, and compares it with the camera's present pose on the next frame. That memory keeps a
 * shake from adding up frame after frame and lets a new blend start from a shake-free pose. Camera
 * events only change the target and the following flag, which the next Render then acts on.
 */
#include "platform/camera/CameraRig.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace sky::platform {

namespace {

// Closer than this (in world units, squared) a look-at target gives no direction to face.
constexpr float MIN_LOOK_DISTANCE_SQUARED = 1e-8f;
// Slack on a blend's end, far below a frame: a 0.5 s blend ends in exactly its 30th frame.
constexpr double BLEND_END_EPSILON = 1e-6;

} // namespace

CameraRig& CameraRig::Of(World& world) {
    if (CameraRig* found = world.GetSystem<CameraRig>()) {
        return *found;
    }
    return world.AddSystem<CameraRig>(world);
}

CameraRig* CameraRig::Find(const World& world) {
    return world.GetSystem<CameraRig>();
}

CameraRig::CameraRig(World& world) : world_(world) {
    cameras_.reserve(CAMERA_CAPACITY);
    // The bus outlives the world's systems, so the rig can hear camera events for its whole life.
    world_.Events().Subscribe<CameraEvent>(*this);
}

// Unsubscribing here keeps the bus from calling a rig that no longer exists.
CameraRig::~CameraRig() {
    world_.Events().Unsubscribe<CameraEvent>(*this);
}

/* VIRTUAL CAMERAS */

void CameraRig::Join(VirtualCamera& camera) {
    assert(std::none_of(cameras_.begin(), cameras_.end(),
                        [&camera](const Member& member) { return member.camera == &camera; }) &&
           "a virtual camera joined twice without leaving");
    // The number is raised before it is stored, so the first camera gets 1 and one that leaves and
    // joins again counts as the newest.
    cameras_.push_back({camera, ++activations_});
}

void CameraRig::Leave(VirtualCamera& camera) {
    const ObjectId id = camera.GetId();
    // Matched by id; a camera that never joined leaves the list as it is.
    std::erase_if(cameras_, [id](const Member& member) { return member.camera.GetId() == id; });
}

VirtualCamera* CameraRig::GetLiveCamera() const {
    return live_.Get();
}

// Highest priority wins, and the later activation breaks a tie: with (priority 10, activation 1),
// (10, 3) and (5, 4), the second is picked. Members whose reference is gone are passed over, and
// null comes back when none is left.
VirtualCamera* CameraRig::PickWinner() const {
    VirtualCamera* winner = nullptr;
    std::uint64_t winnerActivation = 0;
    for (const Member& member : cameras_) {
        VirtualCamera* camera = member.camera.Get();
        if (camera == nullptr) {
            continue;
        }
        const bool better = winner == nullptr || camera->priority > winner->priority ||
                            (camera->priority == winner->priority && member.activation > winnerActivation);
        if (better) {
            winner = camera;
            winnerActivation = member.activation;
        }
    }
    return winner;
}

/* FOLLOWING */

void CameraRig::SetTargetCharacter(Component* character) {
    character_ = character;
}

Component* CameraRig::GetTargetCharacter() const {
    return character_.Get();
}

void CameraRig::StartFollowing() {
    following_ = true;
}

void CameraRig::StopFollowing() {
    following_ = false;
}

void CameraRig::OnEvent(const CameraEvent& event) {
    switch (event.type) {
    case CameraEventType::SetTargetCharacter:
        if (!event.character) {
            Log::Warning("CAMERA: SetTargetCharacter without a character; follow cameras have no target");
        }
        // A null character is still set, which clears the target after the warning.
        SetTargetCharacter(event.character.Get());
        break;
    case CameraEventType::StartFollowing:
        if (!character_) {
            Log::Warning("CAMERA: StartFollowing without a target character; follow cameras wait for one");
        }
        // The flag is set even without a character, so a target given later is followed without
        // another StartFollowing.
        StartFollowing();
        break;
    case CameraEventType::StopFollowing:
        StopFollowing();
        break;
    }
}

/* SHAKE */

ShakeId CameraRig::Shake(float amplitude, float duration, float frequency) {
    // Zeros pass; negative values, infinities and NaN do not.
    const bool usable = std::isfinite(amplitude) && std::isfinite(duration) && std::isfinite(frequency) &&
                        amplitude >= 0.0f && duration >= 0.0f && frequency >= 0.0f;
    if (!usable) {
        Log::Warning("CAMERA: shake of amplitude " + std::to_string(amplitude) + ", " +
                     std::to_string(duration) + " s at " + std::to_string(frequency) +
                     " per second refused; each must be a number of at least 0");
        return {};
    }
    return shake_.Start(amplitude, duration, frequency, world_.GetTime().FrameCount(), world_.GetRandom());
}

void CameraRig::StopShake(ShakeId id) {
    shake_.Stop(id);
}

bool CameraRig::IsShaking(ShakeId id) const {
    return shake_.IsShaking(id, world_.GetTime().FrameCount());
}

bool CameraRig::IsShaking() const {
    return shake_.IsShaking(world_.GetTime().FrameCount());
}

/* FRAME */

void CameraRig::Render() {
    // Before the pose is read, so that the winner's pose already includes this frame's following
    // and aiming.
    MoveVirtualCameras();
    VirtualCamera* winner = PickWinner();

    Camera* main = Camera::Main(world_);
    if (main == nullptr) {
        if (winner != nullptr && !warnedNoMainCamera_) {
            Log::Warning(
                "CAMERA: no main camera (a live Camera tagged \"MainCamera\"); virtual cameras drive "
                "nothing");
            warnedNoMainCamera_ = true;
        }
        // The winner is still recorded. If it is unchanged when a main camera appears, no blend
        // begins and that camera cuts straight to it.
        live_ = winner;
        blending_ = false;
        written_ = nullptr;
        return;
    }

    // Taken before Apply overwrites the stored pose it is worked out from.
    const CameraPose current = UnshakenPose(*main);
    if (winner != live_.Get()) {
        BeginBlend(winner, current);
    }
    if (winner != nullptr) {
        Apply(*main, DrivenPose(*winner), true);
        // Set after BeginBlend has read it, which is what makes the very first drive a cut.
        hasDriven_ = true;
    } else {
        Apply(*main, current, false);
    }
}

void CameraRig::MoveVirtualCameras() {
    const Component* character = following_ ? character_.Get() : nullptr;
    const auto seconds = static_cast<float>(Time::FrameSeconds);
    // Losing cameras are moved as well, so one that wins later is already in place.
    for (const Member& member : cameras_) {
        VirtualCamera* camera = member.camera.Get();
        if (camera == nullptr) {
            continue;
        }
        Transform& transform = camera->GetTransform();
        if (character != nullptr && camera->follow) {
            const glm::vec3 goal = character->GetTransform().GetPosition() + camera->followOffset;
            if (camera->followDamping > 0.0f) {
                // The part of the gap left after one frame of exponential approach: the same
                // fraction every frame, so the lag depends on frames alone.
                const float kept = std::exp(-seconds / camera->followDamping);
                // With a damping of 0.5 s and 60 frames per second, kept is exp(-1/30), about
                // 0.967: a gap of 10 units shrinks to about 9.67 after one frame.
                transform.SetPosition(goal + (transform.GetPosition() - goal) * kept);
            } else {
                transform.SetPosition(goal);
            }
        }
        // Aimed after following, so the direction is measured from the position just set. When the
        // target is too close, the old rotation stays.
        if (const Transform* target = camera->lookAt.Get()) {
            const glm::vec3 towards = target->GetPosition() - transform.GetPosition();
            if (glm::dot(towards, towards) > MIN_LOOK_DISTANCE_SQUARED) {
                transform.SetRotation(LookRotation(towards, VectorUp));
            }
        }
    }
}

CameraPose CameraRig::UnshakenPose(const Camera& main) const {
    const Transform& transform = main.GetTransform();
    const CameraPose now{transform.GetPosition(), transform.GetRotation(), main.fieldOfView};
    // Untouched since the rig's last write: what it wrote minus its shake is the pose, exactly.
    // Moved by someone else meanwhile: their pose is the one to go on from.
    if (written_.Get() == &main && now.position == writtenPosition_ && now.rotation == writtenRotation_) {
        // The field of view comes from the camera itself, as shakes never touch it and a change
        // made by other code is kept.
        return {writtenBase_.position, writtenBase_.rotation, now.fieldOfView};
    }
    return now;
}

void CameraRig::BeginBlend(VirtualCamera* winner, const CameraPose& current) {
    live_ = winner;
    if (winner == nullptr) {
        blending_ = false;
        return;
    }
    // NaN and negative blend times cut as well.
    blending_ = hasDriven_ && winner->blendTime > 0.0f;
    // A switch in mid-blend starts from the pose reached so far, without its shake.
    blendFrom_ = current;
    blendStartFrame_ = world_.GetTime().FrameCount();
    blendSeconds_ = winner->blendTime;
    blendEase_ = winner->blendEase;
}

// The target is read anew each frame, so a blend towards a moving camera still ends on it. On the
// frame a blend starts, elapsed is 0 and the main camera holds its starting pose.
CameraPose CameraRig::DrivenPose(const VirtualCamera& winner) {
    const Transform& transform = winner.GetTransform();
    const CameraPose target{transform.GetPosition(), transform.GetRotation(), winner.fieldOfView};
    if (!blending_) {
        return target;
    }
    // From frame counts, so a blend takes the same frames on every run.
    const double elapsed =
        static_cast<double>(world_.GetTime().FrameCount() - blendStartFrame_) * Time::FrameSeconds;
    const double progress = elapsed / static_cast<double>(blendSeconds_);
    // The slack absorbs rounding: 30 frames of a 0.5 s blend may come to slightly under 1.
    if (progress >= 1.0 - BLEND_END_EPSILON) {
        blending_ = false;
        return target;
    }
    return BlendPoses(blendFrom_, target, EaseAt(blendEase_, static_cast<float>(progress)));
}

void CameraRig::Apply(Camera& main, const CameraPose& pose, bool driven) {
    Transform& transform = main.GetTransform();
    const glm::vec2 jolt = shake_.Offset(world_.GetTime().FrameCount());
    const bool shaking = jolt != glm::vec2(0.0f);
    if (!driven && !shaking) {
        // Nobody drives it: only take back a shake from the frame before, if it is still there.
        if (written_.Get() == &main && transform.GetPosition() == writtenPosition_) {
            transform.SetPosition(pose.position);
        }
        written_ = nullptr;
        return;
    }

    // The jolt is turned by the camera's rotation, so it shifts the view sideways and up, never
    // along the viewing direction.
    const glm::vec3 shaken = pose.position + pose.rotation * glm::vec3(jolt.x, jolt.y, 0.0f);
    if (driven) {
        transform.SetPositionAndRotation(shaken, pose.rotation);
        main.fieldOfView = pose.fieldOfView;
    } else {
        // Undriven, only the position is written; rotation and field of view stay with whoever
        // sets them.
        transform.SetPosition(shaken);
    }
    written_ = main;
    // Kept without the jolt, for UnshakenPose to return next frame.
    writtenBase_ = pose;
    // Read back: under a parent, the world pose passes through the parent's matrix.
    writtenPosition_ = transform.GetPosition();
    writtenRotation_ = transform.GetRotation();
}

} // namespace sky::platform
