/*
 * Turns anchors, pivot, offset and size into a rectangle in the same coordinates as the parent's.
 */
#include "platform/ui/RectLayout.h"

namespace sky::platform {

Rect RectLayout::LocalRect(const Rect& parent) const {
    const glm::vec2 anchorLow = parent.Min() + anchorMin * parent.Size();
    const glm::vec2 anchorHigh = parent.Min() + anchorMax * parent.Size();
    // Across a parent 100 wide starting at 0, with anchors 0 and 1, sizeDelta -20, pivot 0.5 and
    // no offset, the size is 80, the pivot point 50 and the low edge 10.
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition;
    const glm::vec2 low = pivotPoint - size * pivot;
    return {low.x, low.y, size.x, size.y};
}

void RectLayout::Describe(TypeInfo<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin);
    t.Field("anchorMax", &RectLayout::anchorMax);
    t.Field("pivot", &RectLayout::pivot);
    t.Field("anchoredPosition", &RectLayout::anchoredPosition);
    t.Field("sizeDelta", &RectLayout::sizeDelta);
}

} // namespace sky::platform
