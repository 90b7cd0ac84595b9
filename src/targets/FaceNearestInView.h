// FaceNearestInView: turns its entity about the vertical towards the nearest target its view cone
// (FieldOfView) saw at the last scan, at a limited rate, so that an enemy keeps an eye on the
// closest thrower. It rests while its ragdoll is down. Depends on FieldOfView and RagdollScript.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "targets/FieldOfView.h"
#include "targets/RagdollScript.h"

namespace sky::targets {

class FaceNearestInView final : public platform::Component {
public:
    /* SETTINGS */
    // The view whose targets it turns to; the one on its own entity when not set.
    platform::Ref<FieldOfView> view;
    // Optional: while this ragdoll is hit or fallen the entity does not turn.
    platform::Ref<RagdollScript> ragdoll;
    // Degrees per second of the turn. Usually 90.
    float turnSpeed = 90.0f;

    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    static void Describe(platform::TypeInfo<FaceNearestInView>& t);
};

} // namespace sky::targets
