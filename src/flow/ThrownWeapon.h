// ThrownWeapon: what the zones of a section ask of a weapon that enters them, whether it is
// flying and whose throw it is, without depending on the throwing code (the weapon's flight
// implements it). Found on the entered collider's entity or a parent, like a component.
#pragma once

namespace sky::platform {
class Entity;
}

namespace sky::flow {

class ThrownWeapon {
public:
    // Launched and not yet stuck or caught.
    [[nodiscard]] virtual bool InFlight() const = 0;
    // The root entity of the thrower whose weapon this is (its name tells throwers apart), or
    // null when nobody threw it or that thrower is gone.
    [[nodiscard]] virtual const platform::Entity* ThrowerEntity() const = 0;

protected:
    ThrownWeapon() = default;
    ~ThrownWeapon() = default;
    ThrownWeapon(const ThrownWeapon&) = default;
    ThrownWeapon& operator=(const ThrownWeapon&) = default;
};

} // namespace sky::flow
