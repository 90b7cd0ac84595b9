// References as files write them: entity names from one of the file's roots, then optionally a
// component type ("Player/Hand", "Player/Hand:Transform", "Player/Hand:Grip" for its first Grip).
// Both directions: finding what a path names, and naming an object so the path finds it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::platform {

class Entity;
class Object;

struct ObjectPath {
    // Names from a root, separated by '/'.
    std::string entity;
    // A component type name, "Transform", or empty for the entity itself.
    std::string component;
};

// Empty when the text is not a path (no names, an empty name between slashes, two colons).
[[nodiscard]] std::optional<ObjectPath> ParseObjectPath(std::string_view text);

// Entity names may not hold the characters that separate paths.
[[nodiscard]] bool IsUsableEntityName(std::string_view name);

struct PathLookup {
    Object* object = nullptr;
    // Why nothing was found: which name is missing or shared by two siblings.
    std::string problem;
    // The path could have meant more than one entity.
    bool ambiguous = false;
};

// What `path` names among the trees of `roots`. A name two siblings share is a problem rather
// than a guess, because a file written from that scene could not say which one it meant.
[[nodiscard]] PathLookup FindByPath(const std::vector<Entity*>& roots, const ObjectPath& path);
// The same below one entity, for paths relative to it; an empty entity path is `from` itself.
[[nodiscard]] PathLookup FindBelow(Entity& from, const ObjectPath& path);

struct PathNaming {
    std::string path;
    // Why the object cannot be named (not under these roots, a name shared by siblings, a
    // component that is not the first of its type).
    std::string problem;
};

// The path that FindByPath over `roots` resolves back to `object`.
[[nodiscard]] PathNaming NameByPath(const Object& object, const std::vector<Entity*>& roots);
// The path that FindBelow(from, ...) resolves back to `object`, which must lie inside `from`.
[[nodiscard]] PathNaming NameBelow(const Object& object, const Entity& from);

} // namespace sky::platform
