// GameEvent: the game's named notices ("SectionStart", "CROWN", ...) with an optional text value
// and a world position. Names live in flow/GameEvents.h; a subscription to a name (see EventBus)
// hears the events whose name is byte for byte the same.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/events/EventBus.h"

namespace sky::platform {

struct GameEvent {
    std::string EventName;    // which notice; case-sensitive, compared byte for byte
    std::string EventValue;   // what it carries, e.g. a thrower's entity name; often empty
    glm::vec3 EventPos{0.0f}; // where it happened in world units, when that matters
};

// Raises a GameEvent at the origin. Short names fit the strings' inline buffer, so this
// normally costs no allocation.
inline void RaiseGameEvent(EventBus& bus, std::string_view name, std::string_view value = {}) {
    bus.Raise(GameEvent{std::string(name), std::string(value)});
}

} // namespace sky::platform
