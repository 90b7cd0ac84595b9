// StepProfiling: a StepProfile filled by a world's steps, with the physics step split into
// Bullet's own step and the engine's work. A loading screen's world makes its physics world only
// when the game's scene loads, so FollowPhysics() before each step hands the profile on once that
// world is there. Both take the profile back when this goes, which must be before the world goes.
#pragma once

#include "platform/core/StepProfile.h"

namespace sky::platform {

class PhysicsWorld;
class World;

class StepProfiling {
public:
    StepProfiling(World& world, StepProfile& profile);
    ~StepProfiling();
    StepProfiling(const StepProfiling&) = delete;
    StepProfiling& operator=(const StepProfiling&) = delete;

    void FollowPhysics();

private:
    World& world_;
    StepProfile& profile_;
    PhysicsWorld* physics_ = nullptr;
};

} // namespace sky::platform
