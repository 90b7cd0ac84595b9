// SceneLoading: the world's scene loader, reached as SceneLoading::Of(world). It loads one scene
// at a time by name from the world's ContentLibrary, builds it a bounded number of entities per
// frame, and once it is built and allowed in, replaces the current scene with it.
// Depends on the scene files (scenefile/SceneBuild.h) and World::ReplaceScene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/services/SceneLoadOperation.h"

namespace sky::platform {

class Entity;
class SceneBuild;
class World;

// Every piece of its work happens in EndFrame, after the frame's destroys: the scene being built
// is out of sight of the frame anyway, the swap needs a moment when nothing of the old scene is
// running, and doing both there means the whole frame's code sees one state of the operation (its
// progress is what the end of the previous frame left).
//
// A load takes these frames' ends: the first reads and checks the file; each next one builds up
// to `entitiesPerFrame` entities, the progress rising towards 0.9; one more points the file's
// references and the progress reads 0.9. From the following end of frame on, the scene replaces
// the current one as soon as activation is allowed: progress 1, done.
// NOTE: the frame whose end finishes the build never also activates, so a loading screen sees
// 0.9 (its full bar) for at least one frame even when activation is allowed from the start.
class SceneLoading final : public FrameSystem {
public:
    // The world's loader, added on first use.
    [[nodiscard]] static SceneLoading& Of(World& world);

    explicit SceneLoading(World& world);
    ~SceneLoading() override;
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    /* SETTINGS */
    // Entities built per frame, template instances counted in full (at least 1). Usually 32: a
    // 300-entity scene builds in about ten frames, a sixth of a second, at a fraction of a
    // millisecond per frame.
    int entitiesPerFrame = 32;

    /* LOADING */
    // Starts loading the scene named `sceneName` from ScenePath(sceneName); the file is read at
    // the end of this frame. Only one scene loads at a time: while another load runs (building,
    // or built and held), or when the world has no ContentLibrary, the request is refused with a
    // log line and the operation handed back is already done and failed. A file with problems
    // ends the load as failed, with every problem in the log; the current scene stays as it was.
    [[nodiscard]] std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view sceneName);
    // The load in progress (building, or built and held), or null.
    [[nodiscard]] const std::shared_ptr<SceneLoadOperation>& Current() const { return current_; }
    // Where a scene's file is, as a content path: "SampleScene" is "scenes/SampleScene.json"
    // (and "Levels/Boss" is "scenes/Levels/Boss.json").
    [[nodiscard]] static std::string ScenePath(std::string_view sceneName);

    /* FRAME */
    void EndFrame() override;
    [[nodiscard]] SystemOrder Order() const override { return SystemOrder::Scenes; }

private:
    // Already done and failed: what a refused request hands back.
    [[nodiscard]] static std::shared_ptr<SceneLoadOperation> Refused(std::string_view sceneName);
    void Build();
    void Activate();
    void Fail(const ProblemList& problems);

    World& world_;
    std::shared_ptr<SceneLoadOperation> current_;
    // While the current load is being built.
    std::unique_ptr<SceneBuild> build_;
    // The current load's roots once built, waiting to be let in.
    std::vector<std::unique_ptr<Entity>> built_;
};

} // namespace sky::platform
