/*
 * Lends one StepProfile to a world and, once it is found, to its physics world, then takes it back
 * from both.
 */
#include "platform/physics/StepProfiling.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky::platform {

StepProfiling::StepProfiling(World& world, StepProfile& profile) : world_(world), profile_(profile) {
    world_.SetProfile(&profile_);
    FollowPhysics();
}

StepProfiling::~StepProfiling() {
    world_.SetProfile(nullptr);
    if (physics_ != nullptr) {
        physics_->SetProfile(nullptr);
    }
}

void StepProfiling::FollowPhysics() {
    // Once physics_ is set the lookup stops, so later calls do nothing.
    if (physics_ == nullptr && (physics_ = world_.GetSystem<PhysicsWorld>()) != nullptr) {
        physics_->SetProfile(&profile_);
    }
}

} // namespace sky::platform
