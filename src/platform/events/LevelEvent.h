// LevelEvent: the notice that a level has started, naming the player's character component.
// Depends on Ref and EventBus; Component is only forward-declared here.
#pragma once

#include "platform/core/Ref.h"
#include "platform/events/EventBus.h"

namespace sky::platform {

class Component;

enum class LevelEventType { LevelStart };

struct LevelEvent {
    LevelEventType type = LevelEventType::LevelStart;
    Ref<Component> character; // the player's character component; null when the level has none
};

// Raises the level-start notice; the character may be left null when no one plays in the level.
inline void RaiseLevelStart(EventBus& bus, Ref<Component> character = {}) {
    bus.Raise(LevelEvent{LevelEventType::LevelStart, character});
}

} // namespace sky::platform
