// Conversions between GLM and Bullet (btScalar is float here). Internal to this folder: only
// its .cpp files include it, so no other code sees a Bullet type.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"

namespace sky::platform::bullet {

[[nodiscard]] inline btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
[[nodiscard]] inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
[[nodiscard]] inline btQuaternion ToBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
[[nodiscard]] inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

[[nodiscard]] inline btTransform ToBullet(const Pose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
[[nodiscard]] inline Pose ToPose(const btTransform& transform) {
    return {ToGlm(transform.getOrigin()), glm::normalize(ToGlm(transform.getRotation()))};
}

// A transform's world position and rotation (its scale lives in the shapes' sizes).
[[nodiscard]] inline btTransform WorldPose(const Transform& transform) {
    return btTransform(ToBullet(transform.GetRotation()), ToBullet(transform.GetPosition()));
}

} // namespace sky::platform::bullet
