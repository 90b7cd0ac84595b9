// ColorProperty: one named colour of a material or a property block ("_BaseColor", "_TopColor"),
// and the lookups both share. The names are the ones the backend's programs read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct ColorProperty {
    // Property name as the backend's program knows it, usually starting with '_'.
    std::string name;
    Color value;

    static void Describe(TypeInfo<ColorProperty>& t) {
        t.Field("name", &ColorProperty::name);
        t.Field("value", &ColorProperty::value);
    }
};

// The property of that name, or null. The sets are a handful of entries: a walk beats a map.
[[nodiscard]] inline const ColorProperty* FindColorProperty(std::span<const ColorProperty> properties,
                                                            std::string_view name) {
    for (const ColorProperty& property : properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

// Overwrites the property of that name, or adds it (the only step that allocates).
inline void WriteColorProperty(std::vector<ColorProperty>& properties, std::string_view name, Color value) {
    for (ColorProperty& property : properties) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    properties.push_back({std::string(name), value});
}

} // namespace sky::platform
