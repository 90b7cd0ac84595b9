// Trigger entries raised by game code: a body that a guard found passing straight through a
// trigger volume between two steps, which the simulation never saw overlap it, can still set it
// off. Depends on Collider and RigidBody.
#pragma once

namespace sky::platform {

class Collider;

// Calls OnTriggerEnter(entering) on the enabled components of the trigger's entity and, when the
// trigger rides on a body of another entity, on that body's entity, the way the physics step
// delivers the trigger's side of an entry. Nothing happens unless `trigger` is a trigger volume
// in physics. Returns whether it was delivered.
bool SendTriggerEnter(Collider& trigger, Collider& entering);

} // namespace sky::platform
