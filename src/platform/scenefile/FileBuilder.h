// Building one scene or template file into detached entities (identity, transforms, components,
// children, template instances with overrides); nothing here belongs to a world until the library
// hands it over. Internal to the content library; uses the value reader and the load session.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/ValueReader.h"

namespace sky::platform {

class Entity;
class Transform;

namespace detail {

class LoadSession;

class FileBuilder {
public:
    FileBuilder(LoadSession& session, ReadingFile file);

    // The roots of a scene document ({"kind": "scene", "entities": [...]}), or nothing when
    // the file has any problem.
    [[nodiscard]] std::optional<std::vector<std::unique_ptr<Entity>>> BuildScene(const ContentJson& document);
    // The root of a template document ({"kind": "template", "entity": {...}}), or null.
    [[nodiscard]] std::unique_ptr<Entity> BuildTemplate(const ContentJson& document);

private:
    void Problem(const std::string& pointer, std::string message);
    bool CheckDocument(const ContentJson& document, std::string_view kind, std::string_view body);
    // Every key of `entry` must be one of `allowed`.
    void CheckKeys(const ContentJson& entry, std::span<const std::string_view> allowed, std::string_view what,
                   const std::string& pointer);

    std::unique_ptr<Entity> BuildEntity(const ContentJson& entry, const std::string& pointer);
    std::unique_ptr<Entity> BuildInstance(const ContentJson& entry, const std::string& pointer);
    // Tag, layer, active flag and transform, each only when given.
    void ReadIdentity(Entity& entity, const ContentJson& entry, const std::string& pointer);
    void ReadTransform(Transform& transform, const ContentJson& value, const std::string& pointer);
    void ReadComponents(Entity& entity, const ContentJson& list, const std::string& pointer);
    void ReadChildren(Entity& entity, const ContentJson& list, const std::string& pointer);
    void ReadOverrides(Entity& instance, const ContentJson& overrides, const std::string& pointer);

    // Points the references noted while building; false when any problem arose in this file.
    bool Finish(const std::vector<Entity*>& roots, std::size_t problemsBefore);

    LoadSession& session_;
    ReadingFile file_;
    PendingLinks links_;
    ValueReader values_;
};

} // namespace detail
} // namespace sky::platform
