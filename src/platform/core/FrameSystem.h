// A subsystem the world calls at fixed points of its frame: physics, animation and tweening,
// rendering, the end of the frame. The core knows nothing else about them.
#pragma once

namespace sky::platform {

// Where a system stands among the others in each phase: lower first, ties in the order they
// were added. Tweens move things before animators pose them; the draw comes after everyone.
enum class SystemOrder : int {
    Default = 0,
    Tweens = 100,
    Animators = 200,
    Cameras = 900,
    Drawing = 1000,
    // Scene loading swaps scenes after every other system's end of frame.
    Scenes = 2000,
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    // Read once, when the system is added.
    [[nodiscard]] virtual SystemOrder Order() const { return SystemOrder::Default; }

    // In each fixed step, after FixedUpdate: advance the simulation by `seconds` and deliver
    // the step's contact and trigger callbacks.
    virtual void PhysicsStep(float seconds) { (void)seconds; }
    // After the frame's routines have resumed: tweens and animators advance by `seconds` and
    // fire their events.
    virtual void Animate(float seconds) { (void)seconds; }
    // After LateUpdate: draw the frame (the headless backend draws nothing).
    virtual void Render() {}
    // Last of all, after the end-of-frame routines and the frame's destroys, when no code of the
    // scene is running: the one point inside a frame where the scene may be replaced.
    virtual void EndFrame() {}
};

} // namespace sky::platform
