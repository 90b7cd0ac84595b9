/*
 * Loads a scene in steps driven by the end of each frame. A request fills current_ and build_;
 * EndFrame steps the build until its roots move into built_, and a later call hands them to the
 * world. A failed build frees the slot without touching the world's scene.
 */
#include "platform/services/SceneLoading.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/SceneBuild.h"

namespace sky::platform {

SceneLoading& SceneLoading::Of(World& world) {
    if (SceneLoading* loading = world.GetSystem<SceneLoading>()) {
        return *loading;
    }
    return world.AddSystem<SceneLoading>(world);
}

SceneLoading::SceneLoading(World& world) : world_(world) {}

// Defined here because deleting the unique_ptr members needs the complete SceneBuild and Entity.
SceneLoading::~SceneLoading() = default;

std::string SceneLoading::ScenePath(std::string_view sceneName) {
    std::string path = "scenes/";
    path.append(sceneName).append(".json");
    return path;
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(std::string_view sceneName) {
    if (current_) {
        Log::Warning("SCENES: scene " + Quoted(sceneName) + " not loaded: scene " +
                     Quoted(current_->SceneName()) + " is still loading (one scene loads at a time)");
        return Refused(sceneName);
    }
    // NOTE: systems stay as long as their world, so the build may keep the library.
    ContentLibrary* library = world_.GetSystem<ContentLibrary>();
    if (library == nullptr) {
        Log::Error("SCENES: scene " + Quoted(sceneName) +
                   " not loaded: this world has no ContentLibrary (world.AddSystem<ContentLibrary>(...))");
        return Refused(sceneName);
    }
    current_ = std::make_shared<SceneLoadOperation>(std::string(sceneName), ScenePath(sceneName));
    build_ = std::make_unique<SceneBuild>(*library, current_->Path());
    return current_;
}

std::shared_ptr<SceneLoadOperation> SceneLoading::Refused(std::string_view sceneName) {
    auto operation = std::make_shared<SceneLoadOperation>(std::string(sceneName), ScenePath(sceneName));
    operation->done_ = true;
    operation->failed_ = true;
    return operation;
}

void SceneLoading::EndFrame() {
    if (!current_) {
        return;
    }
    // A load without build_ is built and waiting: Build() resets it once the roots are taken.
    if (build_) {
        Build();
    } else if (current_->allowSceneActivation) {
        Activate();
    }
}

void SceneLoading::Build() {
    // Clamped before the cast, since -1 would become the largest std::size_t and lift the
    // per-frame bound.
    build_->Step(static_cast<std::size_t>(std::max(entitiesPerFrame, 1)));
    // Half the work done reads 0.45.
    current_->progress_ = SceneLoadOperation::ReadyProgress * build_->Fraction();
    if (build_->IsFailed()) {
        Fail(build_->Problems());
    } else if (build_->IsReady()) {
        built_ = build_->TakeRoots();
        build_.reset();
        // Set outright, so that comparing with the constant holds whatever Fraction() rounds to.
        current_->progress_ = SceneLoadOperation::ReadyProgress;
    }
}

void SceneLoading::Activate() {
    // The slot is free before the new scene wakes, so that its Awake may ask for the next load.
    const std::shared_ptr<SceneLoadOperation> operation = std::exchange(current_, nullptr);
    // built_ is emptied before the call, so a load started inside it finds no old roots there.
    world_.ReplaceScene(std::exchange(built_, {}));
    // Code running inside ReplaceScene still sees ReadyProgress and an operation that is not done.
    operation->progress_ = 1.0f;
    operation->done_ = true;
}

void SceneLoading::Fail(const ProblemList& problems) {
    // The local pointer keeps the operation alive if the caller has dropped theirs.
    const std::shared_ptr<SceneLoadOperation> operation = std::exchange(current_, nullptr);
    // Copied before build_.reset(), as `problems` may refer into the build; the log loop below
    // reads the copy.
    operation->problems_ = problems;
    operation->done_ = true;
    operation->failed_ = true;
    build_.reset();
    Log::Error("SCENES: scene " + Quoted(operation->SceneName()) +
               " did not load; the current scene stays. Problems:");
    for (const std::string& line : operation->Problems().Lines()) {
        Log::Error(line);
    }
}

} // namespace sky::platform
