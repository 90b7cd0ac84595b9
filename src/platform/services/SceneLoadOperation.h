// SceneLoadOperation: one asynchronous scene load as seen by whoever asked for it: how far it has
// come, whether it is done or failed, and whether the loaded scene may replace the current one.
// SceneLoading (SceneLoading.h) runs it; callers keep the shared pointer it hands out.
#pragma once

#include <string>
#include <utility>

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

class SceneLoadOperation {
public:
    // The progress of a scene that is built and waits for activation.
    // NOTE: a float, exactly 0.9f: compare progress with this constant (or another float 0.9f),
    // never with the double 0.9, which is larger.
    static constexpr float ReadyProgress = 0.9f;

    SceneLoadOperation(std::string sceneName, std::string path)
        : sceneName_(std::move(sceneName)), path_(std::move(path)) {}

    // Whether the scene may replace the current one as soon as it is built. While false, a built
    // scene waits at ReadyProgress; setting it true lets it in at the end of that frame. Usually
    // true; loading screens that wait for a key set it false right after starting the load.
    bool allowSceneActivation = true;

    // 0 when asked for, rising with the work done up to ReadyProgress once the scene is built,
    // and 1 only once it has replaced the current scene. A failed load keeps what it reached.
    [[nodiscard]] float Progress() const { return progress_; }
    // The new scene has replaced the current one, or the load has failed.
    [[nodiscard]] bool IsDone() const { return done_; }
    // Done without a new scene: the current scene is as it was. The log says why, and for a
    // file with problems, so does Problems().
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const std::string& SceneName() const { return sceneName_; }
    // The content path the scene is read from ("scenes/SampleScene.json").
    [[nodiscard]] const std::string& Path() const { return path_; }
    // What was wrong with the scene's files, one entry per problem.
    [[nodiscard]] const ProblemList& Problems() const { return problems_; }

private:
    friend class SceneLoading;

    std::string sceneName_;
    std::string path_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    ProblemList problems_;
};

} // namespace sky::platform
