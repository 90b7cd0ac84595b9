// Material: shared drawing content: which of the backend's programs draws it and its named
// colours. Renderers hold it as std::shared_ptr (a FieldKind::Asset field), so every renderer
// of a scene file or template that names it shares the one copy: changing it changes them all.
// Per-renderer changes go through property blocks (MaterialPropertyBlock.h) instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/ColorProperty.h"

namespace sky::platform {

class Material {
public:
    // The conventional main tint, the one theming and the backend's lit program use.
    static constexpr std::string_view BaseColor = "_BaseColor";

    // For logs and inspection ("Ground", "Water").
    std::string name;
    // The backend's program: "Lit" (shaded, the default), "Unlit", "Gradient" (the sky's
    // "_TopColor" to "_BottomColor"). An unknown name draws as "Lit".
    std::string shader = "Lit";
    // Named colours; a property not listed reads white.
    std::vector<ColorProperty> colors;

    [[nodiscard]] bool HasProperty(std::string_view property) const {
        return FindColorProperty(colors, property) != nullptr;
    }
    // The colour, or white when the material has no such property.
    [[nodiscard]] Color GetColor(std::string_view property) const {
        const ColorProperty* found = FindColorProperty(colors, property);
        return found ? found->value : Color{};
    }
    // Sets (or adds) the property: every renderer sharing this material shows it, unless its
    // property block overrides the same name.
    void SetColor(std::string_view property, Color value) { WriteColorProperty(colors, property, value); }

    static void Describe(TypeInfo<Material>& t) {
        t.Field("name", &Material::name);
        t.Field("shader", &Material::shader);
        t.Field("colors", &Material::colors);
    }
};

} // namespace sky::platform
