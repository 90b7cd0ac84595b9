// Which pairs of entity layers (0–31) may react in the 2D world: a symmetric 32×32 table of bits,
// every pair on by default. Depends on the core's LayerMask.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/LayerMask.h"

namespace sky::platform {

class LayerCollisionMatrix2D {
public:
    static constexpr int LayerCount = 32;

    LayerCollisionMatrix2D() { rows_.fill(LayerMask::Everything()); }

    // Layers outside 0–31 never react.
    [[nodiscard]] bool Collide(int layerA, int layerB) const {
        return IsLayer(layerA) && rows_[layerA].Contains(layerB);
    }
    // Sets both (a, b) and (b, a). Layers outside 0–31 are a programming error.
    void Set(int layerA, int layerB, bool collide);
    // The layers that `layer` reacts with.
    [[nodiscard]] LayerMask Row(int layer) const { return IsLayer(layer) ? rows_[layer] : LayerMask{}; }

private:
    [[nodiscard]] static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }

    std::array<LayerMask, LayerCount> rows_;
};

} // namespace sky::platform
