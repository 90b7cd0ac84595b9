/*
 * Copies and prints described field values by switching on the field's kind, recursing through
 * arrays and records until it reaches plain values. CopyDescribedFields feeds each field of a
 * component to CopyValue, and DescribeFields feeds each to FormatValue. Copying relies on the
 * remap already holding the pairs of original and copy, since a reference is redirected only if
 * its target is found there.
 */
#include "platform/core/FieldValues.h"

#include <cstdio>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeDescriptor.h"

namespace sky::platform {

void CopyValue(const FieldType& type, const void* from, void* to, const ObjectRemap& remap) {
    switch (type.kind) {
    case FieldKind::Reference: {
        // The remap is asked first, by id, so a target that was copied along is replaced by its
        // copy; resolve runs only when there is no entry.
        Object* copy = remap.Find(type.readId(from));
        const bool assigned = type.assign(to, copy ? copy : type.resolve(from));
        // The copy of a subtree object has the original's type, so this cannot fail.
        assert(assigned);
        (void)assigned;
        return;
    }
    case FieldKind::Array: {
        // The accessor takes a mutable pointer, but the source elements are only read.
        void* source = const_cast<void*>(from);
        const std::size_t count = type.size(from);
        // Sizing comes before the loop because elements are written in place: a destination of 5
        // copied from a source of 3 ends with 3, and an empty source empties it.
        type.resize(to, count);
        for (std::size_t i = 0; i < count; ++i) {
            CopyValue(*type.element, type.at(source, i), type.at(to, i), remap);
        }
        return;
    }
    case FieldKind::Record:
        for (const Field& field : type.record().Fields()) {
            CopyValue(*field.type, field.address(const_cast<void*>(from)), field.address(to), remap);
        }
        return;
    // An Asset takes this path too: its record is not walked, so references inside it are not
    // remapped.
    default:
        type.copy(from, to);
        return;
    }
}

void CopyDescribedFields(const Component& from, Component& to, const ObjectRemap& remap) {
    // Both sides are addressed through the fields of one descriptor, so they must share that very
    // descriptor object; another type would be written at the wrong places.
    assert(&from.GetType() == &to.GetType());
    for (const Field& field : from.GetType().Fields()) {
        CopyValue(*field.type, field.In(from), field.In(to), remap);
    }
}

namespace {

// At most six significant digits, so 0.1f prints as 0.1 but 1234567 as 1.23457e+06: text to read,
// not to load back exactly.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Vector(const float* values, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + Number(values[i]);
    }
    return text + ")";
}

std::string ObjectName(const Object* object) {
    if (object == nullptr) {
        return "null";
    }
    if (const auto* entity = dynamic_cast<const Entity*>(object)) {
        return PathOf(*entity);
    }
    if (const auto* transform = dynamic_cast<const Transform*>(object)) {
        return PathOf(transform->GetEntity()) + ":Transform";
    }
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        return PathOf(component->GetEntity()) + ":" + component->GetType().Name();
    }
    return "object";
}

} // namespace

std::string FormatRecord(const TypeDescriptor& record, const void* value) {
    std::string text = "{";
    bool first = true;
    for (const Field& field : record.Fields()) {
        text += (first ? "" : ", ") + field.name + ": " +
                FormatValue(*field.type, field.address(const_cast<void*>(value)));
        first = false;
    }
    return text + "}";
}

std::string FormatValue(const FieldType& type, const void* value) {
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(value) ? "true" : "false";
    case FieldKind::Int:
        return std::to_string(*static_cast<const int*>(value));
    case FieldKind::Float:
        return Number(*static_cast<const float*>(value));
    case FieldKind::String:
        return "\"" + *static_cast<const std::string*>(value) + "\"";
    case FieldKind::Vec2:
        // The components are read straight from memory, so the value must be laid out as
        // consecutive floats.
        return Vector(static_cast<const float*>(value), 2);
    case FieldKind::Vec3:
        return Vector(static_cast<const float*>(value), 3);
    case FieldKind::Vec4:
    case FieldKind::Quat:
        return Vector(static_cast<const float*>(value), 4);
    case FieldKind::Color: {
        const Color& c = *static_cast<const Color*>(value);
        const float channels[] = {c.r, c.g, c.b, c.a};
        return "rgba" + Vector(channels, 4);
    }
    case FieldKind::LayerMask: {
        const std::uint32_t bits = static_cast<const LayerMask*>(value)->bits;
        std::string text = "layers[";
        bool first = true;
        // Lowest layer first: bits of 5, binary 101, give layers[0, 2], and an empty mask gives
        // layers[].
        for (int layer = 0; layer < 32; ++layer) {
            if ((bits >> layer) & 1u) {
                text += (first ? "" : ", ") + std::to_string(layer);
                first = false;
            }
        }
        return text + "]";
    }
    case FieldKind::Enum: {
        const int enumerator = type.readEnum(value);
        const EnumValue* named = type.FindEnumerator(enumerator);
        // A value that matches no enumerator is shown as its number.
        return named ? std::string(named->name) : std::to_string(enumerator);
    }
    case FieldKind::Reference:
        return ObjectName(type.resolve(value));
    case FieldKind::Array: {
        std::string text = "[";
        const std::size_t count = type.size(value);
        for (std::size_t i = 0; i < count; ++i) {
            text += (i ? ", " : "") + FormatValue(*type.element, type.at(const_cast<void*>(value), i));
        }
        return text + "]";
    }
    case FieldKind::Record:
        return FormatRecord(type.record(), value);
    case FieldKind::Asset: {
        const void* asset = type.readAsset(value);
        return asset ? type.name + FormatRecord(type.record(), asset) : "null";
    }
    }
    // Every kind returns above, so only a value outside the enumeration gets here.
    return "?";
}

std::string DescribeFields(const Component& component) {
    std::string text;
    for (const Field& field : component.GetType().Fields()) {
        text += field.name + ": " + FormatValue(*field.type, field.In(component)) + "\n";
    }
    return text;
}

std::string PathOf(const Entity& entity) {
    std::string path = entity.GetName();
    // Walks upward and puts each ancestor in front: Hand grows to Arm/Hand, then Body/Arm/Hand. A
    // root gives just its name.
    for (const Entity* e = entity.GetParent(); e; e = e->GetParent()) {
        path = e->GetName() + "/" + path;
    }
    return path;
}

} // namespace sky::platform
