// RectLayout: where a widget's rectangle sits inside its parent's, in reference pixels of the
// canvas above. Anchors pin it to fractions of the parent's rectangle (both anchors at one
// point: a fixed-size box; apart: it stretches with the parent), the pivot is the point it is
// placed, scaled and turned by. UiLayout.h turns it into screen pixels.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace sky::platform {

class RectLayout : public Component {
public:
    // Bottom-left anchor, in fractions of the parent's rectangle ((0, 0) its bottom-left).
    glm::vec2 anchorMin{0.5f, 0.5f};
    // Top-right anchor, in fractions of the parent's rectangle ((1, 1) its top-right).
    glm::vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that is placed, in fractions of its own size.
    glm::vec2 pivot{0.5f, 0.5f};
    // Reference pixels from the anchors' point (between the anchors, weighted by the pivot) to
    // the pivot.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Reference pixels added to the distance between the anchors: with both anchors at one
    // point this is the size, with stretched anchors a margin (negative: inset).
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle inside a parent rectangle, both in the parent's reference pixels.
    [[nodiscard]] Rect LocalRect(const Rect& parent) const;

    static void Describe(TypeInfo<RectLayout>& t);
};

} // namespace sky::platform
