// EventTrace: writes what travels on a world's event bus as it is raised, one JSON object a line,
// so that a run's course can be read and compared afterwards:
//   {"frame": 12, "event": "SECTIONDONE", "value": "Player"}
//   {"frame": 1, "notice": "level", "kind": "LevelStart"}
//   {"frame": 40, "notice": "camera", "kind": "StartFollowing"}
// The frame is the world's frame count when the event was raised (0 while the scene loads).
// Depends on the event bus and nlohmann-json (which escapes the names and values).
#pragma once

#include <ostream>

#include "platform/events/CameraEvent.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameEvent.h"
#include "platform/events/LevelEvent.h"

namespace sky::platform {
class World;
}

namespace sky::runner {

class EventTrace final : public platform::EventListener<platform::GameEvent>,
                         public platform::EventListener<platform::LevelEvent>,
                         public platform::EventListener<platform::CameraEvent> {
public:
    // Subscribes at once: made before the scene loads, it hears the scene's first notices too.
    // `out` must outlive the trace.
    EventTrace(platform::World& world, std::ostream& out);
    ~EventTrace() override;
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    void OnEvent(const platform::GameEvent& event) override;
    void OnEvent(const platform::LevelEvent& event) override;
    void OnEvent(const platform::CameraEvent& event) override;

private:
    void WriteNotice(const char* notice, const char* kind);

    platform::World& world_;
    std::ostream& out_;
};

} // namespace sky::runner
