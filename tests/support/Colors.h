// Colours and plain coloured materials that tests in several files build their scenes with,
// defined once so that a unity build unit holding those files sees one definition.
#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/render/Material.h"

namespace sky::testing {

inline constexpr platform::Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};

// A material of its own called `name`, with `color` as its base colour.
inline std::shared_ptr<platform::Material> MakeMaterial(const char* name, platform::Color color) {
    auto material = std::make_shared<platform::Material>();
    material->name = name;
    material->SetColor(platform::Material::BaseColor, color);
    return material;
}

} // namespace sky::testing
