/*
 * Each event sets the crown's visibility outright through ShowCrown, so no earlier state has to be
 * remembered.
 */
#include "targets/CrownCntrl.h"

#include "flow/GameEvents.h"

namespace sky::targets {

using namespace platform;

void CrownCntrl::Start() {
    ShowCrown(false);
}

void CrownCntrl::OnEnable() {
    Subscribe<&CrownCntrl::OnSectionStart>(flow::GameEvents::SectionStart);
    Subscribe<&CrownCntrl::OnCrown>(flow::GameEvents::CROWN);
}

void CrownCntrl::OnSectionStart() {
    ShowCrown(false);
}

void CrownCntrl::OnCrown(const GameEvent& event) {
    // Also hides: when the event names another entity, this crown goes off, which keeps one leader
    // at a time if names are unique.
    ShowCrown(event.EventValue == GetEntity().GetName());
}

void CrownCntrl::ShowCrown(bool shown) {
    if (Entity* crown = Crown.Get()) {
        crown->SetActive(shown);
    }
}

void CrownCntrl::Describe(TypeInfo<CrownCntrl>& t) {
    t.Field("Crown", &CrownCntrl::Crown);
}

} // namespace sky::targets
