// Writing field values as JSON, the inverse of the value reader: floats in their shortest exact
// form, enums and layers by name, shared assets as their files, references as the caller's namer
// says. Internal to the scene writer.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sky::platform {

class ContentLibrary;
class Object;
class ProblemList;
class TypeDescriptor;
struct FieldType;

namespace detail {

// Key order matters to people reading the files: keep it as written.
using OrderedJson = nlohmann::ordered_json;

// Turns a referenced object into its JSON form ("Player/Hand:Transform", {"template": FILE}).
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    [[nodiscard]] virtual OrderedJson Name(const Object& object, const std::string& pointer) = 0;
};

// The shortest decimal that reads back as exactly this float, as a JSON number with a
// fraction (3.0 stays 3.0, so it is never taken for an integer).
[[nodiscard]] OrderedJson JsonFloat(float value);

class ValueWriter {
public:
    ValueWriter(const ContentLibrary& library, ProblemList& problems, std::string file);

    [[nodiscard]] OrderedJson Value(const FieldType& type, const void* value, ReferenceNamer& namer,
                                    const std::string& pointer);
    // Every described field of the object at `self` (as Field::address takes it). With
    // `defaults`, an object of the same type, fields that equal their default are left out.
    [[nodiscard]] OrderedJson Fields(const TypeDescriptor& type, const void* self, ReferenceNamer& namer,
                                     const std::string& pointer, const void* defaults = nullptr);

    [[nodiscard]] const ContentLibrary& Library() const { return library_; }
    void Problem(const std::string& pointer, std::string message);

private:
    [[nodiscard]] OrderedJson Float(float value, const std::string& pointer);
    [[nodiscard]] OrderedJson Floats(const float* values, int count, const std::string& pointer);
    [[nodiscard]] OrderedJson Asset(const FieldType& type, const void* value, const std::string& pointer);
    [[nodiscard]] OrderedJson Action(const void* action, ReferenceNamer& namer, const std::string& pointer);

    const ContentLibrary& library_;
    ProblemList& problems_;
    std::string file_;
};

} // namespace detail
} // namespace sky::platform
