// SceneBuild: one scene file built into detached entities step by step, so that a scene can load
// over several frames while the current one keeps running. ContentLibrary::LoadScene takes the
// same steps in one go. Depends on the content library (files, templates, assets).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

class ContentLibrary;
class Entity;

class SceneBuild {
public:
    // A budget no file reaches: Step builds everything that is left.
    static constexpr std::size_t Unbounded = static_cast<std::size_t>(-1);

    // Nothing is read yet. The library must outlive the build (a world's library and its scene
    // loader live and die with the world).
    SceneBuild(ContentLibrary& library, std::string_view path);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    /* WORK */
    // The next piece of work, in this order: read and check the file; build its entities, at
    // most `entityBudget` per step (a template instance counts its whole tree, and every step
    // builds at least one entry); point the file's references. Does nothing once finished.
    void Step(std::size_t entityBudget);
    // Every step at once.
    void Run();

    /* STATE */
    // Built without a single problem: the roots are waiting in TakeRoots.
    [[nodiscard]] bool IsReady() const { return stage_ == Stage::Ready; }
    // The file had problems (Problems says which); nothing built is kept.
    [[nodiscard]] bool IsFailed() const { return stage_ == Stage::Failed; }
    [[nodiscard]] bool IsFinished() const { return IsReady() || IsFailed(); }
    // The share of the work done, from 0 before the file is read to 1 once ready: reading is one
    // unit, each entity entry of the file one, pointing the references one. It never falls back,
    // and a failed build keeps the share it reached.
    [[nodiscard]] float Fraction() const { return fraction_; }
    // The path as it was given.
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] const ProblemList& Problems() const;

    // Once ready, the scene's roots, ready for World::AddRoots or World::ReplaceScene; the
    // library learns then which of them are template instances. Only once.
    [[nodiscard]] std::vector<std::unique_ptr<Entity>> TakeRoots();

private:
    enum class Stage { Reading, Building, Linking, Ready, Failed };
    // The load session, the file's document and its builder, alive while the build runs.
    struct Work;

    void Read();
    void Build(std::size_t entityBudget);
    void Link();
    void Fail();
    void UpdateFraction();

    std::string path_;
    std::unique_ptr<Work> work_;
    Stage stage_ = Stage::Reading;
    float fraction_ = 0.0f;
    std::vector<std::unique_ptr<Entity>> roots_;
};

} // namespace sky::platform
