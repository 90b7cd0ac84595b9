// DoActionOnEnterMM: a section's goal zone. The first time a thrower's weapon flies into it
// during a section it plays a feedback and, a second later, raises a game event naming that
// thrower ("SECTIONDONE" by default), which moves the thrower on. Depends on the trigger
// callbacks of the physics layer, the event bus, feedback sets and the weapon's ThrownWeapon face.
#pragma once

#include <string>
#include <vector>

#include "flow/GameEvents.h"
#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {
class FeedbackSet;
}

namespace sky::flow {

class DoActionOnEnterMM final : public platform::Component {
public:
    /* SETTINGS */
    // Run on every entering collider, weapon or not; empty does nothing.
    platform::ActionList newEventEnter;
    // Game event raised a second after a thrower's weapon first enters; its value is the
    // thrower's entity name. Usually "SECTIONDONE"; "MissedKnife" or "3PointUser" on some zones.
    std::string TriggerEventName = std::string(GameEvents::SECTIONDONE);
    // Played when a computer thrower's weapon enters; optional.
    platform::Ref<platform::FeedbackSet> EnterFeedback;
    // Played when the player's weapon enters; optional.
    platform::Ref<platform::FeedbackSet> EnterFeedbackPlayer;

    /* STATE */
    // Entity names of the throwers counted in this section, each once; emptied by "SectionStart"
    // and by every activation and deactivation of the zone.
    std::vector<std::string> triggerdBy;

    /* LIFECYCLE, CONTACTS AND EVENTS */
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // NOTE: runs once per entering collider: a knife's solid and trigger colliders both enter,
    // so newEventEnter runs twice for it while the thrower is still counted once.
    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<DoActionOnEnterMM>& t);

private:
    // A new section (or the same one replayed) counts every thrower again.
    void OnSectionStart() { triggerdBy.clear(); }
    // Counts the thrower of the weapon that entered, unless it was counted this section.
    void CountThrower(const platform::Collider& weapon);
    // Owned by the zone: deactivating it within the second means the event is never raised.
    platform::Routine RaiseAfterASecond(std::string throwerName);
};

} // namespace sky::flow
