// The tuning of one physics world. The length of a physics step is not here: it is the world's
// fixed step (Time::FixedDeltaTime, usually 0.02 s), which every physics step is told.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct PhysicsSettings {
    // Acceleration of every body that uses gravity, units per second squared. Usually (0, -9.81, 0).
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Constraint solver passes per step; more is stiffer and slower. Usually 10.
    int solverIterations = 10;
    // A body slower than this (units per second) and than sleepAngularSpeed for two seconds
    // falls asleep and costs almost nothing until something wakes it. Usually 0.1.
    float sleepLinearSpeed = 0.1f;
    // Radians per second; see sleepLinearSpeed. Usually 0.1.
    float sleepAngularSpeed = 0.1f;

    static void Describe(TypeInfo<PhysicsSettings>& t) {
        t.Field("gravity", &PhysicsSettings::gravity);
        t.Field("solverIterations", &PhysicsSettings::solverIterations);
        t.Field("sleepLinearSpeed", &PhysicsSettings::sleepLinearSpeed);
        t.Field("sleepAngularSpeed", &PhysicsSettings::sleepAngularSpeed);
    }
};

} // namespace sky::platform
