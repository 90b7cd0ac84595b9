// A subsystem the world calls at fixed points of its frame: physics, animation and tweening,
// rendering. The core knows nothing else about them.
#pragma once

namespace sky::platform {

class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    // In each fixed step, after FixedUpdate: advance the simulation by `seconds` and deliver
    // the step's contact and trigger callbacks.
    virtual void PhysicsStep(float seconds) { (void)seconds; }
    // After the frame's routines have resumed: tweens and animators advance by `seconds` and
    // fire their events.
    virtual void Animate(float seconds) { (void)seconds; }
    // After LateUpdate: draw the frame (the headless backend draws nothing).
    virtual void Render() {}
};

} // namespace sky::platform
