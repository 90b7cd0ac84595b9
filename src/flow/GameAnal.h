// GameAnal: reports the course of levels to the publisher's analytics service: a level start
// with its index on "SectionStart", a won finish on "SectionCompleted". Lost levels are not
// reported. Depends on the event bus, the analytics service and the game manager's level index.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/GameEvent.h"

namespace sky::flow {

class GameAnal : public platform::Component {
public:
    void OnEnable() override;

private:
    void OnSectionStart();
    void OnSectionCompleted();
};

} // namespace sky::flow
