/*
 * Hands each trigger entry straight to the action list bound in the scene, without examining the
 * collider.
 */
#include "flow/DoActionOnEnter.h"

namespace sky::flow {

void DoActionOnEnter::OnTriggerEnter(platform::Collider& other) {
    (void)other;
    newEvent.Invoke();
}

void DoActionOnEnter::Describe(platform::TypeInfo<DoActionOnEnter>& t) {
    t.Field("newEvent", &DoActionOnEnter::newEvent);
}

} // namespace sky::flow
