// CameraEvent: tells the camera whom to follow and when to start or stop following.
// Depends on Ref; Component is only forward-declared here.
#pragma once

#include "platform/core/Ref.h"

namespace sky::platform {

class Component;

enum class CameraEventType { SetTargetCharacter, StartFollowing, StopFollowing };

struct CameraEvent {
    CameraEventType type;
    // Only for SetTargetCharacter: the character component of the entity to follow.
    Ref<Component> character;
};

} // namespace sky::platform
