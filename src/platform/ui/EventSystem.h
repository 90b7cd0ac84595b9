// EventSystem: the interface's input settings for the scene, one per scene: whether keys and
// pads move between controls (navigation). The HUD turns navigation on with its pause and end
// screens and off during play. Reached as EventSystem::Instance().
#pragma once

#include "platform/core/SingleInstance.h"

namespace sky::platform {

class EventSystem : public SingleInstance<EventSystem> {
public:
    // Whether arrow keys and pads move the selection between controls and submit them.
    bool sendNavigationEvents = true;

    static void Describe(TypeInfo<EventSystem>& t) {
        t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    }
};

} // namespace sky::platform
