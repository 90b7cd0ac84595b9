// ShieldHitRecord: what an explosive asks of a weapon's hit detector when the weapon enters it,
// without depending on the throwing code (the detector implements it): whether this flight has
// already struck a shield, in which case it sets nothing off. Found on the entered collider's
// entity or a parent, like a component.
#pragma once

namespace sky::flow {

class ShieldHitRecord {
public:
    [[nodiscard]] virtual bool HasHitShield() const = 0;

protected:
    ShieldHitRecord() = default;
    ~ShieldHitRecord() = default;
    ShieldHitRecord(const ShieldHitRecord&) = default;
    ShieldHitRecord& operator=(const ShieldHitRecord&) = default;
};

} // namespace sky::flow
