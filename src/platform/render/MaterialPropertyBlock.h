// MaterialPropertyBlock: colours set on one renderer's material slot over its shared material.
// A name set here wins over the material's on that renderer only, so entities that share a
// material keep sharing it while each shows its own tint. A plain value: read it from a
// renderer, change it, write it back.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/ColorProperty.h"

namespace sky::platform {

class MaterialPropertyBlock {
public:
    // Clear black, the value of a property that was never set in this block.
    static constexpr Color Unset{0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] bool HasColor(std::string_view property) const {
        return FindColorProperty(colors_, property) != nullptr;
    }
    // NOTE: a property this block does not hold reads `fallback`, clear black unless given: a
    // fade that starts from an untouched block starts from (0, 0, 0, 0), not from the
    // material's colour. MeshRenderer::GetDrawColor tells what is actually on screen.
    [[nodiscard]] Color GetColor(std::string_view property, Color fallback = Unset) const {
        const ColorProperty* found = FindColorProperty(colors_, property);
        return found ? found->value : fallback;
    }
    void SetColor(std::string_view property, Color value) { WriteColorProperty(colors_, property, value); }

    [[nodiscard]] bool IsEmpty() const { return colors_.empty(); }
    // Forgets every property; keeps the storage for the next use.
    void Clear() { colors_.clear(); }
    [[nodiscard]] const std::vector<ColorProperty>& Colors() const { return colors_; }

private:
    std::vector<ColorProperty> colors_;
};

} // namespace sky::platform
