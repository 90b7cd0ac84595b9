// Generic work on described field values, whatever their type: copying them from one object to
// another with references remapped (cloning a template), and writing them out as text
// (inspection and test failure messages).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/FieldType.h"
#include "platform/core/Object.h"

namespace sky::platform {

class Component;
class Entity;
class TypeDescriptor;

// Which object of a copied subtree stands for which original.
class ObjectRemap {
public:
    void Add(const Object& original, Object& copy) { map_[Key(original.GetId())] = &copy; }
    [[nodiscard]] Object* Find(ObjectId original) const {
        const auto it = map_.find(Key(original));
        return it == map_.end() ? nullptr : it->second;
    }

private:
    static std::uint64_t Key(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    std::unordered_map<std::uint64_t, Object*> map_;
};

// Copies one value; a reference to an original in `remap` ends up pointing at its copy, any
// other reference (outside the subtree, or already gone) is kept as it is.
void CopyValue(const FieldType& type, const void* from, void* to, const ObjectRemap& remap);
void CopyDescribedFields(const Component& from, Component& to, const ObjectRemap& remap);

[[nodiscard]] std::string FormatValue(const FieldType& type, const void* value);
[[nodiscard]] std::string FormatRecord(const TypeDescriptor& record, const void* value);
// One "name: value" line per described field.
[[nodiscard]] std::string DescribeFields(const Component& component);

// The names from the root down to the entity, joined by '/'.
[[nodiscard]] std::string PathOf(const Entity& entity);

} // namespace sky::platform
