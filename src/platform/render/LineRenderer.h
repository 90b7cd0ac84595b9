// LineRenderer: a strip through a list of points, drawn with one width and one colour (the
// laser sight). Points are in world space or in the entity's local space; a backend asks for
// world points through GetWorldPosition either way.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace sky::platform {

class LineRenderer : public Component {
public:
    // The points in order; their count is the position count.
    std::vector<glm::vec3> positions;
    // True: points are world positions; false: they move with the entity's transform.
    bool useWorldSpace = true;
    // Width in world units across the whole line. Usually 0.1.
    float width = 0.1f;
    // Colour of the whole line, multiplied with the material's.
    Color color;
    // Optional shared look; null draws the backend's plain unlit line.
    std::shared_ptr<Material> material;

    [[nodiscard]] int GetPositionCount() const { return static_cast<int>(positions.size()); }
    // New points appear at the origin; extra points are dropped. A negative count is refused
    // with an error line.
    void SetPositionCount(int count);
    // A point outside the list is refused with an error line.
    void SetPosition(int index, glm::vec3 position);
    // The point as stored (origin when outside the list).
    [[nodiscard]] glm::vec3 GetPosition(int index) const;
    // The point in world space, whatever space the line is kept in.
    [[nodiscard]] glm::vec3 GetWorldPosition(int index) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<LineRenderer>& t);

private:
    [[nodiscard]] bool IndexExists(int index) const { return index >= 0 && index < GetPositionCount(); }
};

} // namespace sky::platform
