/*
 * Loads scenes and templates, checks content files and answers which file a loaded object came
 * from. LoadTemplate, Validate and SettleLayerNames each make a LoadSession for that one call,
 * work inside its Guarded and return the problems it gathered, while LoadScene leaves the work to
 * a SceneBuild. LoadTemplate and Validate settle the layer names and ask the template cache before
 * they read a document.
 */
#include "platform/scenefile/ContentLibrary.h"

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/scenefile/FileBuilder.h"
#include "platform/scenefile/LoadSession.h"
#include "platform/scenefile/SceneBuild.h"

namespace sky::platform {

using json = ContentJson;

ContentLibrary::ContentLibrary(std::unique_ptr<ContentSource> source, LoadLimits limits)
    : source_(std::move(source)), limits_(limits) {}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::SetLayerNames(LayerNames names) {
    layers_ = std::move(names);
    layersSettled_ = true;
}

ProblemList ContentLibrary::SettleLayerNames() {
    detail::LoadSession session(*this);
    session.Guarded("layers.json", [&] { (void)session.SettleLayers(); });
    return std::move(session.Problems());
}

ProblemList ContentLibrary::LoadScene(std::string_view path, World& world) {
    SceneBuild build(*this, path);
    build.Run();
    // Unless the build is ready its roots are never taken, so the world stays untouched and the
    // caller gets only the problems.
    if (build.IsReady()) {
        world.AddRoots(build.TakeRoots());
    }
    return build.Problems();
}

TemplateLoad ContentLibrary::LoadTemplate(std::string_view path) {
    detail::LoadSession session(*this);
    TemplateLoad load;
    session.Guarded(std::string(path), [&] {
        const std::optional<std::string> normal = session.CallerPath(path);
        if (!normal || !session.SettleLayers()) {
            return;
        }
        if (const Entity* loaded = FindTemplate(*normal)) {
            // FindTemplate gives a const pointer, so the const is cast away here. This is the
            // shared entity itself: a change made through it reaches every other user of the
            // template.
            load.root = const_cast<Entity*>(loaded);
            return;
        }
        const std::optional<json> document = session.ReadDocument(*normal, "template", nullptr);
        if (document) {
            load.root = const_cast<Entity*>(session.TemplateFromDocument(*normal, *document, nullptr));
        }
    });
    load.problems = std::move(session.Problems());
    // A template that came with problems is withheld, so a non-null root implies an empty problem
    // list.
    if (!load.problems.Empty()) {
        load.root = nullptr;
    }
    return load;
}

ProblemList ContentLibrary::Validate(std::string_view path) {
    detail::LoadSession session(*this);
    session.Guarded(std::string(path), [&] {
        const std::optional<std::string> normal = session.CallerPath(path);
        // An already loaded template ends the check here without a reread, so later edits to its
        // file are not looked at.
        if (!normal || !session.SettleLayers() || FindTemplate(*normal)) {
            return;
        }
        const std::optional<json> document = session.ReadDocument(*normal, "content", nullptr);
        if (!document) {
            return;
        }
        // Only an object is asked for its kind. An array or a number gets a null kind, which
        // equals none of the names below and so ends in the scene branch.
        const json kind = document->is_object() ? document->value("kind", json()) : json();
        if (kind == "template") {
            (void)session.TemplateFromDocument(*normal, *document, nullptr);
        } else if (kind == "layers") {
            (void)LayerNames::FromJson(*document, session.Display(*normal), session.Problems());
        } else if (kind == "asset") {
            // What an asset must hold depends on the field that names it.
            session.Problems().Add(
                session.Display(*normal), "/kind",
                "an asset is checked where a field uses it: validate the scene or template "
                "that names it");
        } else {
            // Anything else is held to what a scene must be, and told so.
            session.BeginFile(*normal);
            detail::FileBuilder builder(session, {*normal, session.Display(*normal), false});
            (void)builder.BuildScene(*document);
            session.EndFile();
        }
    });
    return std::move(session.Problems());
}

const std::string* ContentLibrary::TemplateFileOf(const Entity& root) const {
    const auto it = templateFiles_.find(&root);
    return it == templateFiles_.end() ? nullptr : &it->second;
}

const std::string* ContentLibrary::AssetFileOf(const void* asset) const {
    const auto it = assetFiles_.find(asset);
    return it == assetFiles_.end() ? nullptr : &it->second;
}

const std::string* ContentLibrary::InstanceFileOf(const Entity& entity) const {
    const auto it = instanceFiles_.find(Key(entity.GetId()));
    return it == instanceFiles_.end() ? nullptr : &it->second;
}

const Entity* ContentLibrary::FindTemplate(std::string_view path) const {
    // The path is compared as given: "a/./b.json" misses a template kept as "a/b.json", so callers
    // normalise first.
    const auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second.get();
}

} // namespace sky::platform
