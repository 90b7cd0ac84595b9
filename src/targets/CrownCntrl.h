// CrownCntrl: the crown over one thrower, shown while the ranking board names this thrower's
// entity as the leader ("CROWN") and hidden when a section starts. Depends on the event names.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/GameEvent.h"

namespace sky::targets {

class CrownCntrl final : public platform::Component {
public:
    /* SETTINGS */
    // The crown over this thrower. Optional.
    platform::Ref<platform::Entity> Crown;

    /* LIFECYCLE */
    // Hides the crown: nobody leads before the board has ranked.
    void Start() override;
    // Hears "SectionStart" and "CROWN" while active.
    void OnEnable() override;

    static void Describe(platform::TypeInfo<CrownCntrl>& t);

private:
    void OnSectionStart();
    // Shown exactly when the event names this entity (case-sensitive).
    void OnCrown(const platform::GameEvent& event);
    void ShowCrown(bool shown);
};

} // namespace sky::targets
