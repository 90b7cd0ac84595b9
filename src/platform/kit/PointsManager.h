// PointsManager: the one keeper of the player's point total. It hears points notices on the
// event bus while it is active and applies Add and Set; coin notices belong to the HUD. The HUD
// shows GetPoints(). Reached as PointsManager::Instance(); depends on the core and the events.
#pragma once

#include "platform/core/SingleInstance.h"
#include "platform/events/EventListener.h"
#include "platform/events/PointsEvent.h"

namespace sky::platform {

class PointsManager : public SingleInstance<PointsManager>, public EventListener<PointsEvent> {
public:
    /* STATE */
    [[nodiscard]] int GetPoints() const { return points_; }

    /* EVENTS */
    void OnEnable() override;
    // Add adds Points, Set replaces the total with it; AddCoin is ignored.
    void OnEvent(const PointsEvent& event) override;

private:
    int points_ = 0;
};

} // namespace sky::platform
