// Collider2D: the base of the flat shapes the 2D overlap layer tests in the world's x–y plane,
// placed by the entity's world transform (z ignored) and owned by the nearest Rigidbody2D at or
// above its entity, else static. Depends on the core's Component and Transform, and on Shape2D.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics2d/Shape2D.h"

namespace sky::platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    /* SETTINGS */
    // Centre of the shape from the entity's origin, in the entity's local x–y units. Usually (0, 0).
    glm::vec2 offset{0.0f};
    // Reports what it overlaps instead of being solid. True for damage areas and zones.
    bool isTrigger = false;

    /* QUERIES */
    // The body this collider moves and reports with: the nearest Rigidbody2D on this entity or
    // an ancestor, or null for a static collider.
    [[nodiscard]] Rigidbody2D* GetAttachedRigidbody() const;
    // Where the entity's world transform puts the shape now: position x, y, the turn about z and
    // the scale x, y count; z and tilts about x or y do not.
    [[nodiscard]] Shape2D WorldShape() const;

    /* LIFECYCLE */
    // Joins the 2D world of its scene.
    void OnEnable() final;
    // Leaves it: its pairs end at the next physics step without any further callback.
    void OnDisable() final;

    static void Describe(TypeInfo<Collider2D>& t);

protected:
    // Where the transform puts the shape, in world x–y.
    struct Placement {
        glm::vec2 center{0.0f};
        // Unit x axis of the entity in the plane (cos, sin of its turn about z).
        glm::vec2 axisX{1.0f, 0.0f};
        // Size of the entity's x and y units in the world, mirroring dropped.
        glm::vec2 scale{1.0f};
    };

    Collider2D() = default;

    [[nodiscard]] virtual Shape2D ShapeAt(const Placement& placement) const = 0;
    // A negative size or radius is taken as its absolute value; says so once per collider.
    void WarnNegativeSizeOnce(std::string_view what) const;

private:
    friend class Physics2DWorld;

    // The registration the 2D world holds for this collider; 0 while it is out of that world.
    // Each time it joins it gets a new one, so pairs from before it left cannot carry over.
    std::uint64_t serial_ = 0;
    mutable bool warnedNegativeSize_ = false;
};

} // namespace sky::platform
