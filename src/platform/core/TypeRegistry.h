// The registry of described types by name: what scene files, tools and action lists look up.
// A type's description itself lives with the type (TypeInfo<T>::Descriptor()); registering it
// only makes it findable by its class name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeDescriptor.h"

namespace sky::platform {

class TypeRegistry {
public:
    // The process-wide registry.
    [[nodiscard]] static TypeRegistry& Global();

    // Makes T findable by its class name; registering again is harmless.
    template <class T> const TypeDescriptor& Register() {
        const TypeDescriptor& descriptor = TypeInfo<T>::Descriptor();
        Add(descriptor);
        return descriptor;
    }

    [[nodiscard]] const TypeDescriptor* Find(std::string_view name) const;
    [[nodiscard]] std::vector<const TypeDescriptor*> All() const;

private:
    void Add(const TypeDescriptor& descriptor);

    std::map<std::string, const TypeDescriptor*, std::less<>> byName_;
};

} // namespace sky::platform
