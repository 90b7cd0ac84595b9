// What the reflection registry knows about the type of one settings field: its kind and the
// handful of operations that let scene files, cloning and inspection treat every field alike
// (copy a plain value, read or point a reference, walk an array, descend into a record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace sky::platform {

class TypeDescriptor;

enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    // LayerMask: a set of layers, written in files as layer names.
    LayerMask,
    Enum,
    Reference,
    Array,
    Record,
    // A shared, immutable-by-convention piece of content (a material, an animator controller)
    // held as std::shared_ptr<T> of a described record: clones and copies share it.
    Asset,
};

// What a reference field may point at.
enum class ReferenceKind : std::uint8_t { Object, Entity, Transform, Component };

struct EnumValue {
    std::string_view name;
    int value;
};

struct FieldType {
    FieldKind kind = FieldKind::Bool;
    // For messages and inspection: "int", "Ref<Transform>", "array of float".
    std::string name;

    // Plain values (every kind but Reference, Array and Record) and assets: whole-value copy.
    void (*copy)(const void* from, void* to) = nullptr;

    // Enum.
    std::vector<EnumValue> enumerators;
    int (*readEnum)(const void* value) = nullptr;
    void (*writeEnum)(void* value, int enumerator) = nullptr;

    // Reference. `assign` points the reference at an object and returns false, leaving it
    // unchanged, when the object is of the wrong kind; null always assigns.
    ReferenceKind referenceKind = ReferenceKind::Object;
    const TypeDescriptor& (*referencedComponent)() = nullptr;
    ObjectId (*readId)(const void* value) = nullptr;
    Object* (*resolve)(const void* value) = nullptr;
    bool (*assign)(void* value, Object* target) = nullptr;

    // Array (std::vector).
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* value) = nullptr;
    void (*resize)(void* value, std::size_t count) = nullptr;
    void* (*at)(void* value, std::size_t index) = nullptr;

    // Record: a plain struct described like a component (level design records and such).
    // Resolved on first use, so records may hold arrays of themselves.
    const TypeDescriptor& (*record)() = nullptr;

    // Asset (std::shared_ptr of a described record, whose description is `record`). `copy`
    // shares it. `readAsset` is the record or null; `makeAsset` a default-made one;
    // `assignAsset` shares one made by `makeAsset` (or null).
    const void* (*readAsset)(const void* value) = nullptr;
    std::shared_ptr<void> (*makeAsset)() = nullptr;
    void (*assignAsset)(void* value, std::shared_ptr<void> asset) = nullptr;

    [[nodiscard]] const EnumValue* FindEnumerator(std::string_view enumeratorName) const;
    [[nodiscard]] const EnumValue* FindEnumerator(int value) const;
};

} // namespace sky::platform
