// Building one scene or template file into detached entities (identity, transforms, components,
// children, template instances with overrides), all at once or a few entities at a time; nothing
// here belongs to a world until the library hands it over. Internal to the content library; uses
// the value reader and the load session.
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
    // the file has any problem. The same as BeginScene, ContinueScene until done, FinishScene.
    [[nodiscard]] std::optional<std::vector<std::unique_ptr<Entity>>> BuildScene(const ContentJson& document);
    // The root of a template document ({"kind": "template", "entity": {...}}), or null.
    [[nodiscard]] std::unique_ptr<Entity> BuildTemplate(const ContentJson& document);

    /* A SCENE IN STEPS (the document must outlive them) */
    // Checks the document's frame and lines up its entities; false when it is no scene at all.
    bool BeginScene(const ContentJson& document);
    // Builds lined-up entries, parents before children, until `entityBudget` entities are made
    // (a template instance counts its whole tree, a broken entry one; at least one entry is
    // built). True once nothing is left to build.
    bool ContinueScene(std::size_t entityBudget);
    // Points the references noted; the roots, or nothing when the file had any problem.
    [[nodiscard]] std::optional<std::vector<std::unique_ptr<Entity>>> FinishScene();
    // Entity entries in the document (nested children and template instances count one each)
    // and how many of them have been built: the measure of a load's progress.
    [[nodiscard]] std::size_t EntriesTotal() const { return entriesTotal_; }
    [[nodiscard]] std::size_t EntriesBuilt() const { return entriesBuilt_; }

private:
    // An entity entry of the file waiting to be built, and the entity it will belong to.
    struct LinedUp {
        const ContentJson* entry;
        std::string pointer;
        // Null for a root of the file.
        Entity* parent;
    };

    void Problem(const std::string& pointer, std::string message);
    // The bool under `key` when the entry has one; another kind of value is reported.
    [[nodiscard]] std::optional<bool> ReadFlag(const ContentJson& entry, const char* key,
                                               const std::string& pointer);
    bool CheckDocument(const ContentJson& document, std::string_view kind, std::string_view body);
    // Every key of `entry` must be one of `allowed`.
    void CheckKeys(const ContentJson& entry, std::span<const std::string_view> allowed, std::string_view what,
                   const std::string& pointer);

    // Builds the entry on top of the list and puts it in its place; how many entities it made.
    std::size_t BuildNext();
    // One entity of the file with its components; its children are lined up, not built.
    std::unique_ptr<Entity> BuildEntity(const ContentJson& entry, const std::string& pointer);
    std::unique_ptr<Entity> BuildInstance(const ContentJson& entry, const std::string& pointer);
    // Tag, layer, active flag and transform, each only when given.
    void ReadIdentity(Entity& entity, const ContentJson& entry, const std::string& pointer);
    std::optional<std::string> ReadName(const ContentJson& entry, const std::string& pointer);
    void ReadTransform(Transform& transform, const ContentJson& value, const std::string& pointer);
    void ReadComponents(Entity& entity, const ContentJson& list, const std::string& pointer);
    void LineUpChildren(Entity& entity, const ContentJson& list, const std::string& pointer);
    void ReadOverrides(Entity& instance, const ContentJson& overrides, const std::string& pointer);

    // Points the references noted while building; false when any problem arose in this file.
    bool Finish(const std::vector<Entity*>& roots, std::size_t problemsBefore);

    LoadSession& session_;
    ReadingFile file_;
    PendingLinks links_;
    ValueReader values_;
    // Next to build on top: children go on above their parent's later siblings, so the file
    // is built in its own order, depth first, without recursion.
    std::vector<LinedUp> lined_;
    std::vector<std::unique_ptr<Entity>> roots_;
    std::size_t problemsBefore_ = 0;
    std::size_t entriesTotal_ = 0;
    std::size_t entriesBuilt_ = 0;
};

} // namespace detail
} // namespace sky::platform
