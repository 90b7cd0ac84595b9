// Reading field values from JSON through the reflection registry, every field kind alike;
// references are noted and pointed once the whole file is built. Internal to the scene file
// readers; templates and assets come through the load session.
#pragma once

#include <string>
#include <vector>

#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/ObjectPath.h"

namespace sky::platform {

struct Action;
struct Field;
class Entity;
struct FieldType;
class ProblemList;
class TypeDescriptor;

namespace detail {

class LoadSession;

// A reference written as a path, pointed once the file's entities all exist.
struct PendingReference {
    const FieldType* type;
    void* value;
    ObjectPath path;
    std::string written;
    std::string pointer;
};

// An action whose target and operation can only be checked once references are pointed.
struct PendingAction {
    const Action* action;
    std::string pointer;
};

struct PendingLinks {
    std::vector<PendingReference> references;
    std::vector<PendingAction> actions;
};

// The file being read, as the value reader needs to know it.
struct ReadingFile {
    // Content path ("templates/Weapon.json") and how messages name it.
    std::string path;
    std::string display;
    bool isTemplate = false;
};

class ValueReader {
public:
    // Inside an asset, references to entities mean nothing: the asset is shared between scenes.
    enum class Scope { File, Asset };

    ValueReader(LoadSession& session, const ReadingFile& file, PendingLinks& links,
                Scope scope = Scope::File);

    // Every key of `fields` onto the described object at `self` (the Component* of a component,
    // or the record); fields not given keep their values, unknown keys are problems.
    void ReadFields(const TypeDescriptor& type, const ContentJson& fields, void* self,
                    const std::string& pointer);
    void ReadValue(const FieldType& type, const ContentJson& value, void* target, const std::string& pointer);

private:
    void Problem(const std::string& pointer, std::string message);
    void Mismatch(const FieldType& type, const ContentJson& value, const std::string& pointer);
    // A problem when the number just read from `value` lies outside the field's range.
    void CheckRange(const Field& field, const ContentJson& value, const std::string& pointer);

    void ReadNumbers(const FieldType& type, const ContentJson& value, float* out, std::size_t count,
                     const std::string& pointer);
    void ReadRotation(const FieldType& type, const ContentJson& value, void* target,
                      const std::string& pointer);
    void ReadColor(const FieldType& type, const ContentJson& value, void* target, const std::string& pointer);
    void ReadLayerMask(const FieldType& type, const ContentJson& value, void* target,
                       const std::string& pointer);
    void ReadEnum(const FieldType& type, const ContentJson& value, void* target, const std::string& pointer);
    void ReadReference(const FieldType& type, const ContentJson& value, void* target,
                       const std::string& pointer);
    void ReadArray(const FieldType& type, const ContentJson& value, void* target, const std::string& pointer);
    void ReadRecord(const FieldType& type, const ContentJson& value, void* target,
                    const std::string& pointer);
    void ReadAsset(const FieldType& type, const ContentJson& value, void* target, const std::string& pointer);
    // An action argument written as its plain value: true, 3, 0.5, "text" or {"object": PATH}.
    bool ReadArgumentShorthand(const ContentJson& value, void* target, const std::string& pointer);

    LoadSession& session_;
    const ReadingFile& file_;
    PendingLinks& links_;
    Scope scope_;
};

// Points every noted reference at what its path names among `roots`, then checks every noted
// action against its target; problems go under `file`.
void ResolveLinks(PendingLinks& links, const std::vector<Entity*>& roots, const std::string& file,
                  ProblemList& problems);

// "the text \"abc\"", "an array of 2", "2.5": how a wrong value is shown in a message.
[[nodiscard]] std::string DescribeJson(const ContentJson& value);

} // namespace detail
} // namespace sky::platform
