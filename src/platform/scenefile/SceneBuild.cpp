/*
 * Builds one scene file into detached entities as a small state machine: Step runs the handler for
 * the current stage, and the handler moves the stage on or fails the build. Read opens the
 * document and starts the builder, Build feeds it entries under a budget, and Link points the
 * references and takes the roots. The session, document and builder in Work carry the state from
 * one step to the next.
 */
#include "platform/scenefile/SceneBuild.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "platform/core/Entity.h"
#include "platform/scenefile/FileBuilder.h"
#include "platform/scenefile/JsonDocument.h"
#include "platform/scenefile/LoadSession.h"

namespace sky::platform {

struct SceneBuild::Work {
    explicit Work(ContentLibrary& library) : session(library) {}

    // Declared first, so it is destroyed after the builder that was given it.
    detail::LoadSession session;
    std::string normalPath;
    std::optional<ContentJson> document;
    // Reads from the document, so it goes first.
    std::unique_ptr<detail::FileBuilder> builder;
};

SceneBuild::SceneBuild(ContentLibrary& library, std::string_view path)
    : path_(path), work_(std::make_unique<Work>(library)) {}

SceneBuild::~SceneBuild() = default;

const ProblemList& SceneBuild::Problems() const {
    return work_->session.Problems();
}

void SceneBuild::Step(std::size_t entityBudget) {
    switch (stage_) {
    case Stage::Reading:
        Read();
        break;
    case Stage::Building:
        Build(entityBudget);
        break;
    case Stage::Linking:
        Link();
        break;
    case Stage::Ready:
    case Stage::Failed:
        return;
    }
    UpdateFraction();
}

void SceneBuild::Run() {
    while (!IsFinished()) {
        Step(Unbounded);
    }
}

void SceneBuild::Read() {
    detail::LoadSession& session = work_->session;
    const bool finished = session.Guarded(path_, [&] {
        std::optional<std::string> normal = session.CallerPath(path_);
        if (!normal || !session.SettleLayers()) {
            return;
        }
        work_->document = session.ReadDocument(*normal, "scene", nullptr);
        if (!work_->document) {
            return;
        }
        work_->normalPath = std::move(*normal);
        session.BeginFile(work_->normalPath);
        work_->builder = std::make_unique<detail::FileBuilder>(
            session, detail::ReadingFile{work_->normalPath, session.Display(work_->normalPath), false});
        if (work_->builder->BeginScene(*work_->document)) {
            stage_ = Stage::Building;
        }
    });
    // The early returns in the lambda leave the stage at Reading, so a stage that has not moved on
    // counts as a failure, just like a Guarded that did not finish.
    if (!finished || stage_ != Stage::Building) {
        Fail();
    }
}

void SceneBuild::Build(std::size_t entityBudget) {
    const bool finished = work_->session.Guarded(path_, [&] {
        // Until this returns true the stage stays Building, so the next Step comes back here.
        if (work_->builder->ContinueScene(entityBudget)) {
            stage_ = Stage::Linking;
        }
    });
    if (!finished) {
        Fail();
    }
}

void SceneBuild::Link() {
    std::optional<std::vector<std::unique_ptr<Entity>>> roots;
    const bool finished = work_->session.Guarded(path_, [&] {
        roots = work_->builder->FinishScene();
        work_->session.EndFile();
    });
    if (!finished || !roots) {
        Fail();
        return;
    }
    roots_ = std::move(*roots);
    stage_ = Stage::Ready;
    work_->builder.reset();
    work_->document.reset();
}

// The session stays, so Problems can still be asked after a failure.
void SceneBuild::Fail() {
    stage_ = Stage::Failed;
    // Whatever was built goes now: no half-built scene is kept, nor the file's text.
    work_->builder.reset();
    work_->document.reset();
}

void SceneBuild::UpdateFraction() {
    if (stage_ == Stage::Ready) {
        fraction_ = 1.0f;
        return;
    }
    if (stage_ == Stage::Failed || !work_->builder) {
        return;
    }
    // Reading is done by now; pointing the references is the last unit.
    const detail::FileBuilder& builder = *work_->builder;
    // With 8 entries there are 10 units: 1/10 once the file is read, 4/10 after 3 entries, 9/10
    // after all 8, and 1 when Ready.
    const std::size_t units = builder.EntriesTotal() + 2;
    const std::size_t done = 1 + std::min(builder.EntriesBuilt(), builder.EntriesTotal());
    fraction_ = std::max(fraction_, static_cast<float>(done) / static_cast<float>(units));
}

// Moving the vector out leaves roots_ empty while the stage stays Ready, so IsReady does not tell
// whether the roots were already taken.
std::vector<std::unique_ptr<Entity>> SceneBuild::TakeRoots() {
    assert(IsReady() && "the roots are there once the build is ready");
    work_->session.CommitInstances(0);
    return std::move(roots_);
}

} // namespace sky::platform
