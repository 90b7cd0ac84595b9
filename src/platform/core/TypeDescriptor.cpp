/*
 * Looks up fields, operations and enumerators with a linear search through the vectors that hold
 * them, and turns a component into the address of one of its fields. A lookup returns a pointer
 * into that vector, or null when nothing matches; of two equal entries the first added is found.
 */
#include "platform/core/TypeDescriptor.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace sky::platform {

void* Field::In(Component& component) const {
    // The pointer is erased as a Component*, because TypeInfo's Self casts the void* back to
    // exactly that type before going down to the concrete class.
    return address(static_cast<void*>(&component));
}

const void* Field::In(const Component& component) const {
    // The accessor merely computes an address, so dropping const for the call changes nothing, and
    // the result is const again.
    return address(static_cast<void*>(const_cast<Component*>(&component)));
}

std::unique_ptr<Component> TypeDescriptor::Create() const {
    return create_ ? create_() : nullptr;
}

const Field* TypeDescriptor::FindField(std::string_view name) const {
    const auto it =
        std::find_if(fields_.begin(), fields_.end(), [name](const Field& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

const Operation* TypeDescriptor::FindOperation(std::string_view name) const {
    const auto it = std::find_if(operations_.begin(), operations_.end(),
                                 [name](const Operation& o) { return o.name == name; });
    return it == operations_.end() ? nullptr : &*it;
}

const EnumValue* FieldType::FindEnumerator(std::string_view enumeratorName) const {
    const auto it = std::find_if(enumerators.begin(), enumerators.end(),
                                 [enumeratorName](const EnumValue& e) { return e.name == enumeratorName; });
    return it == enumerators.end() ? nullptr : &*it;
}

const EnumValue* FieldType::FindEnumerator(int value) const {
    const auto it = std::find_if(enumerators.begin(), enumerators.end(),
                                 [value](const EnumValue& e) { return e.value == value; });
    return it == enumerators.end() ? nullptr : &*it;
}

} // namespace sky::platform
