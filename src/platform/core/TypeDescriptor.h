// TypeDescriptor: everything the reflection registry knows about one component or record type:
// its name, its settings fields, its public operations, how to make one, and which per-frame
// hooks it overrides.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ActionArgument.h"
#include "platform/core/FieldType.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Component;

// The values a number field may take from a file, both ends included: a count that sizes a pool
// or a loop, a distance the level builder walks. Loaders refuse what lies outside.
struct FieldRange {
    double min;
    double max;
};

struct Field {
    std::string name;
    const FieldType* type;
    // The field inside an instance: `self` is the Component* of a component, or the record.
    std::function<void*(void* self)> address;
    // Only for int and float fields; none: any value of the type.
    std::optional<FieldRange> range;

    [[nodiscard]] void* In(Component& component) const;
    [[nodiscard]] const void* In(const Component& component) const;
};

struct Operation {
    std::string name;
    ArgumentKind argument;
    std::function<void(Component& self, const ActionArgument& argument)> invoke;
};

enum HookMask : std::uint8_t {
    HookNone = 0,
    HookUpdate = 1 << 0,
    HookFixedUpdate = 1 << 1,
    HookLateUpdate = 1 << 2,
    // The contact callbacks: contacts are handed only to the components whose type hears them.
    HookCollisionEnter = 1 << 3,
    HookCollisionExit = 1 << 4,
    HookTriggerEnter = 1 << 5,
    HookTriggerStay = 1 << 6,
    HookTriggerExit = 1 << 7,
};

class TypeDescriptor {
public:
    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] bool IsComponent() const { return isComponent_; }

    [[nodiscard]] std::span<const Field> Fields() const { return fields_; }
    [[nodiscard]] const Field* FindField(std::string_view name) const;
    [[nodiscard]] std::span<const Operation> Operations() const { return operations_; }
    [[nodiscard]] const Operation* FindOperation(std::string_view name) const;

    // A default-constructed component; null for records and for types that need arguments.
    [[nodiscard]] std::unique_ptr<Component> Create() const;
    [[nodiscard]] bool CanCreate() const { return create_ != nullptr; }
    [[nodiscard]] std::uint8_t Hooks() const { return hooks_; }

private:
    template <class T> friend class TypeInfo;
    friend class TypeRegistry;

    std::string name_;
    bool isComponent_ = false;
    std::vector<Field> fields_;
    std::vector<Operation> operations_;
    std::unique_ptr<Component> (*create_)() = nullptr;
    std::uint8_t hooks_ = HookNone;
};

} // namespace sky::platform
