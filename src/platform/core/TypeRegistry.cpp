/*
 * Finds type descriptions by class name at run time and makes those short names from what typeid
 * reports. The registry holds plain pointers, which stay valid because Register passes in
 * function-local statics.
 */
#include "platform/core/TypeRegistry.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace sky::platform {

namespace detail {

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter. If it fails, the mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keep template arguments intact; drop the namespaces in front of the class name.
    const std::size_t templateStart = name.find('<');
    // Searches backwards from the first '<', or from the end without one: "sky::Pool<sky::Item>"
    // becomes "Pool<sky::Item>".
    const std::size_t scope = name.rfind("::", templateStart);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace detail

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeDescriptor& descriptor) {
    // emplace leaves an existing entry alone, so registering the same type twice changes nothing.
    auto [it, inserted] = byName_.emplace(descriptor.Name(), &descriptor);
    assert((inserted || it->second == &descriptor) && "two described types share a class name");
    (void)it;
    (void)inserted;
}

const TypeDescriptor* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeDescriptor*> TypeRegistry::All() const {
    std::vector<const TypeDescriptor*> all;
    all.reserve(byName_.size());
    // The map is sorted, so the result comes in name order, whatever the order of registration.
    for (const auto& [name, descriptor] : byName_) {
        all.push_back(descriptor);
    }
    return all;
}

} // namespace sky::platform
