/*
 * Switches a layer pair on or off, keeping the table symmetric.
 */
#include "platform/physics2d/LayerCollisionMatrix2D.h"

#include <cassert>

namespace sky::platform {

void LayerCollisionMatrix2D::Set(int layerA, int layerB, bool collide) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) {
        assert(false && "layers are 0 to 31");
        return;
    }
    const auto bit = [](int layer) { return std::uint32_t{1} << layer; };
    // Collide reads only layerA's row, so both rows must change: Set(3, 5, false) clears bit 5 of
    // row 3 and bit 3 of row 5.
    if (collide) {
        rows_[layerA].bits |= bit(layerB);
        rows_[layerB].bits |= bit(layerA);
    } else {
        rows_[layerA].bits &= ~bit(layerB);
        rows_[layerB].bits &= ~bit(layerA);
    }
}

} // namespace sky::platform
