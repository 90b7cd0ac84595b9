// DoActionOnEnter: a trigger volume that runs an action list bound in the scene whenever any
// collider starts to overlap it (doors, props, one-off level effects). Depends on the trigger
// callbacks of the physics layer and on scene actions.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Component.h"

namespace sky::flow {

class DoActionOnEnter final : public platform::Component {
public:
    /* SETTINGS */
    // Run on every entering collider, whatever it belongs to; empty does nothing.
    platform::ActionList newEvent;

    // NOTE: runs once per entering collider, so a body with two colliders runs it twice.
    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<DoActionOnEnter>& t);
};

} // namespace sky::flow
