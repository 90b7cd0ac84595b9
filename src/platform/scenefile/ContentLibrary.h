// ContentLibrary: loads scenes into a world and keeps every template and asset once per file,
// shared by all who name it. A load checks everything and fails as a whole, leaving the world as
// it was. Depends on the reflection registry (component types) and a ContentSource (the files).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/LayerNames.h"
#include "platform/scenefile/LoadLimits.h"
#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

class Entity;
class TypeDescriptor;
class World;

namespace detail {
class LoadSession;
}

struct TemplateLoad {
    // The template, owned by the library; null when it did not load.
    Ref<Entity> root;
    ProblemList problems;
};

// A system of the world only so that components can reach it (GetWorld().GetSystem<ContentLibrary>()
// after world.AddSystem<ContentLibrary>(...)); it has no per-frame work.
class ContentLibrary final : public FrameSystem {
public:
    explicit ContentLibrary(std::unique_ptr<ContentSource> source, LoadLimits limits = {});
    ~ContentLibrary() override;
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /* LOADING (paths are content paths: "scenes/Level1.json") */
    // Builds the scene file's entities apart from the world, then adds them as new roots in one
    // step, so they wake together. With any problem nothing is added and nothing wakes.
    // (SceneBuild takes the same steps spread over frames.)
    [[nodiscard]] ProblemList LoadScene(std::string_view path, World& world);
    // The template in that file, loaded on first use and kept; later calls give the same entity.
    [[nodiscard]] TemplateLoad LoadTemplate(std::string_view path);
    // Loads a scene or template file, whichever it says it is, and reports what is wrong with
    // it. A scene is built and thrown away; a good template is kept, as LoadTemplate would.
    [[nodiscard]] ProblemList Validate(std::string_view path);

    /* WHAT CAME FROM WHERE (for writing content back) */
    // The file a loaded template came from; null for anything else.
    [[nodiscard]] const std::string* TemplateFileOf(const Entity& root) const;
    // The file a shared asset came from; null for inline and code-made assets.
    [[nodiscard]] const std::string* AssetFileOf(const void* asset) const;
    // The template file a scene (or template) entity was made from as an instance; null when
    // it was not, or when it has been destroyed since.
    [[nodiscard]] const std::string* InstanceFileOf(const Entity& entity) const;
    // A loaded template by its content path, or null.
    [[nodiscard]] const Entity* FindTemplate(std::string_view path) const;

    /* SETTINGS */
    // Reads the project's layer names from layers.json at the content root, once; every load
    // and every write does it first. No file means only "Default" has a name.
    [[nodiscard]] ProblemList SettleLayerNames();
    // The layer names in use: those of layers.json once settled, or those set here (then
    // layers.json is never read).
    [[nodiscard]] const LayerNames& Layers() const { return layers_; }
    void SetLayerNames(LayerNames names);
    [[nodiscard]] const LoadLimits& Limits() const { return limits_; }
    [[nodiscard]] const ContentSource& Source() const { return *source_; }

private:
    friend class detail::LoadSession;

    struct LoadedAsset {
        const TypeDescriptor* record;
        std::shared_ptr<void> value;
    };

    static std::uint64_t Key(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

    std::unique_ptr<ContentSource> source_;
    LoadLimits limits_;
    LayerNames layers_;
    bool layersSettled_ = false;

    std::map<std::string, std::unique_ptr<Entity>, std::less<>> templates_;
    std::unordered_map<const Entity*, std::string> templateFiles_;
    std::map<std::string, LoadedAsset, std::less<>> assets_;
    std::unordered_map<const void*, std::string> assetFiles_;
    // Instance roots by object id: a destroyed entity's id never matches again.
    std::unordered_map<std::uint64_t, std::string> instanceFiles_;
};

} // namespace sky::platform
