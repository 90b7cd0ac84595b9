/*
 * Maps interface entities to screen pixels by walking up the parent chain and then composing one
 * scale and offset per level on the way back down. PlaceOnScreen, ComputeScreenRect and
 * MoveToScreenPoint share that walk through Place; the last also needs the parent's mapping, to
 * turn a pixel distance back into local units. The opacity and visibility functions climb the same
 * chain but compute no rectangles. Nothing is kept between calls, so each answer reflects the tree
 * as it stands.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectLayout.h"

namespace sky::platform {

namespace {

// Deeper interfaces than this are a content mistake; the layout stops at this depth.
constexpr std::size_t MaxDepth = 64;

// Screen = offset + scale * local, per axis: how an entity's reference pixels map to pixels.
struct Mapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    [[nodiscard]] glm::vec2 Apply(glm::vec2 local) const { return offset + scale * local; }
};

struct Placed {
    ScreenPlacement placement;
    // The mapping of the entity's parent, which its local position is measured in.
    Mapping parent;
};

Placed Place(const Entity& entity, glm::vec2 screenSize) {
    // The path from the outermost canvas (or the scene root) down to the entity.
    std::array<const Entity*, MaxDepth> path{};
    std::size_t depth = 0;
    // Path indices end at 63, so MaxDepth itself can mean that no canvas was found. The walk goes
    // upwards, so the last canvas noted is the outermost one.
    std::size_t outermostCanvas = MaxDepth;
    for (const Entity* e = &entity; e != nullptr && depth < MaxDepth; e = e->GetParent()) {
        if (e->GetComponent<Canvas>() != nullptr) {
            outermostCanvas = depth;
        }
        path[depth++] = e;
    }

    Mapping mapping;
    Rect local{0.0f, 0.0f, screenSize.x, screenSize.y};
    std::size_t first = depth;
    if (outermostCanvas != MaxDepth) {
        // A factor of 2 on a 1920 x 1080 screen gives a 960 x 540 rectangle, which the mapping
        // doubles back to the full screen. The factor divides here, so it must not be 0.
        const float factor = path[outermostCanvas]->GetComponent<Canvas>()->GetScaleFactor(screenSize);
        mapping.scale = glm::vec2(factor);
        local = {0.0f, 0.0f, screenSize.x / factor, screenSize.y / factor};
        first = outermostCanvas;
    }

    Placed placed{{{local.x * mapping.scale.x, local.y * mapping.scale.y, local.width * mapping.scale.x,
                    local.height * mapping.scale.y},
                   mapping.Apply(local.Center()),
                   mapping.scale},
                  mapping};
    // The outermost canvas itself covers its screen; layout starts below it.
    for (std::size_t i = first; i-- > 0;) {
        const Entity& node = *path[i];
        const RectLayout* layout = node.GetComponent<RectLayout>();
        const Rect rect = layout ? layout->LocalRect(local) : local;
        const glm::vec2 pivot = layout ? layout->pivot : glm::vec2(0.5f);
        const glm::vec2 pivotPoint = rect.Min() + rect.Size() * pivot;
        const Transform& transform = node.GetTransform();
        const glm::vec2 move(transform.GetLocalPosition());
        const glm::vec2 stretch(transform.GetLocalScale());

        const Mapping parent = mapping;
        // Scaling about the pivot and then moving, folded into one offset: pivot + (p - pivot) *
        // stretch + move equals p * stretch + pivot * (1 - stretch) + move. With pivot 50, stretch
        // 2 and move 10 under an unscaled parent at 0, the offset is -40: the pivot lands on 60
        // and a rectangle from 0 to 100 covers -40 to 160.
        mapping.offset = parent.offset + parent.scale * (pivotPoint * (glm::vec2(1.0f) - stretch) + move);
        mapping.scale = parent.scale * stretch;

        const glm::vec2 a = mapping.Apply(rect.Min());
        const glm::vec2 b = mapping.Apply(rect.Max());
        // A negative scale swaps the corners; ordering them keeps the width and height from
        // turning negative.
        const glm::vec2 low = glm::min(a, b);
        const glm::vec2 high = glm::max(a, b);
        placed = {{{low.x, low.y, high.x - low.x, high.y - low.y}, mapping.Apply(pivotPoint), mapping.scale},
                  parent};
        // Children are laid out in the unscaled rectangle, because the mapping already carries the
        // scale.
        local = rect;
    }
    return placed;
}

} // namespace

ScreenPlacement PlaceOnScreen(const Entity& entity, glm::vec2 screenSize) {
    return Place(entity, screenSize).placement;
}

Rect ComputeScreenRect(const Entity& entity, glm::vec2 screenSize) {
    return Place(entity, screenSize).placement.rect;
}

void MoveToScreenPoint(Entity& entity, glm::vec2 screenPoint, glm::vec2 screenSize) {
    const Placed placed = Place(entity, screenSize);
    const glm::vec2 scale = placed.parent.scale;
    // Under a parent scaled to nothing no local move shifts the pivot on screen, and the division
    // below would fail.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return;
    }
    Transform& transform = entity.GetTransform();
    const glm::vec3 position = transform.GetLocalPosition();
    // The local position counts in the parent's pixels, so the entity's own scale stays out of it:
    // 50 screen pixels under a parent scale of 2 are a move of 25.
    const glm::vec2 delta = (screenPoint - placed.placement.pivot) / scale;
    transform.SetLocalPosition({position.x + delta.x, position.y + delta.y, position.z});
}

float EffectiveOpacity(const Entity& entity) {
    float opacity = 1.0f;
    for (const Entity* e = &entity; e != nullptr; e = e->GetParent()) {
        // Going through all components lets several fade groups on one entity multiply: two at 0.5
        // give 0.25.
        for (std::size_t i = 0; i < e->GetComponentCount(); ++i) {
            const auto* group = dynamic_cast<const FadeGroup*>(&e->GetComponentAt(i));
            if (group != nullptr && group->IsEnabled()) {
                opacity *= group->GetClampedAlpha();
            }
        }
    }
    return opacity;
}

bool IsScreenShown(const Entity& screen) {
    if (!screen.IsActiveInHierarchy()) {
        return false;
    }
    for (const Entity* e = &screen; e != nullptr; e = e->GetParent()) {
        if (const Canvas* canvas = e->GetComponent<Canvas>(); canvas != nullptr && !canvas->IsEnabled()) {
            return false;
        }
    }
    return EffectiveOpacity(screen) > 0.0f;
}

bool IsShown(const Component& widget) {
    if (!widget.IsActiveAndEnabled()) {
        return false;
    }
    // Unlike IsScreenShown, a widget with no canvas above it does not count as shown.
    bool underCanvas = false;
    for (const Entity* e = &widget.GetEntity(); e != nullptr; e = e->GetParent()) {
        if (const Canvas* canvas = e->GetComponent<Canvas>()) {
            if (!canvas->IsEnabled()) {
                return false;
            }
            underCanvas = true;
        }
    }
    return underCanvas;
}

} // namespace sky::platform
