// One call into the content library: its problems, the chain of files being loaded (for
// cycles), the entity budget, and the way to other files (templates and assets load through it
// and what loads well is kept in the library). Internal to the scene file readers.
#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

class ContentLibrary;
class Entity;
class LayerNames;
struct FieldType;
struct LoadLimits;

namespace detail {

// Where in which file something was asked for: the place a problem about it is reported.
struct Site {
    const std::string& file;
    const std::string& pointer;
};

class LoadSession {
public:
    explicit LoadSession(ContentLibrary& library);

    [[nodiscard]] ProblemList& Problems() { return problems_; }
    [[nodiscard]] const LoadLimits& Limits() const;
    [[nodiscard]] const LayerNames& Layers() const;
    // How messages name a content path.
    [[nodiscard]] std::string Display(const std::string& path) const;

    // Reads the project's layer names unless settled already; false when layers.json is broken.
    bool SettleLayers();
    // A path a caller gave (not one written in a file), normalised; nothing, with a problem,
    // when it is no content path.
    [[nodiscard]] std::optional<std::string> CallerPath(std::string_view path);
    // Runs one piece of a public call so that nothing it throws (a failed allocation, a library
    // error) ever leaves the loader: it becomes one more problem, at `file`. False if it threw.
    template <class Work> bool Guarded(const std::string& file, Work&& work);

    // A file's document, or nothing with the problems added (missing, too large, not JSON).
    // `what` names the file's role for the missing-file message: "template", "asset", "scene".
    // A missing file is reported at `site` when there is one; `missing` tells the caller so
    // (and with no site, leaves the reporting to the caller).
    [[nodiscard]] std::optional<ContentJson> ReadDocument(const std::string& path, std::string_view what,
                                                          const Site* site, bool* missing = nullptr);

    // The loaded template named as `written` in a file; null with problems added when it cannot
    // be had (bad path, missing, broken, a cycle).
    [[nodiscard]] const Entity* Template(std::string_view written, const Site& site);
    // Builds and keeps the template in an already-read document at a normalised path; `site`
    // (where it was asked for) may be null for a file loaded on its own.
    [[nodiscard]] const Entity* TemplateFromDocument(const std::string& path, const ContentJson& document,
                                                     const Site* site);
    // The shared asset in file `written`, of the asset field type `type`.
    [[nodiscard]] std::shared_ptr<void> Asset(std::string_view written, const FieldType& type,
                                              const Site& site);

    // Takes `count` entities from the budget; false (with a problem) once it is spent.
    bool SpendEntities(std::size_t count, const Site& site);
    // Entities taken from the budget so far.
    [[nodiscard]] std::size_t EntitiesSpent() const;
    // The budget is spent: the load has failed with its one message and stops building, quietly.
    [[nodiscard]] bool GaveUp() const { return gaveUp_; }

    // Files being loaded right now, outermost first.
    [[nodiscard]] bool IsLoading(const std::string& path) const;
    void BeginFile(const std::string& path) { loading_.push_back(path); }
    void EndFile() { loading_.pop_back(); }
    [[nodiscard]] int Nesting() const { return static_cast<int>(loading_.size()); }

    // Instance roots built in this call and the templates they were made from, recorded in the
    // library once the file holding them has loaded (everything noted since `mark`).
    void NoteInstance(const Entity& instance, const Entity& original);
    [[nodiscard]] std::size_t InstanceMark() const { return instances_.size(); }
    void CommitInstances(std::size_t mark);
    void DropInstances(std::size_t mark) { instances_.resize(mark); }

    // How many entities a copy of this tree adds.
    [[nodiscard]] static std::size_t TemplateSize(const Entity& root);

private:
    [[nodiscard]] std::optional<std::string> Normalise(std::string_view written, std::string_view what,
                                                       const Site& site);
    [[nodiscard]] std::string CycleText(const std::string& path) const;
    // False, with the problem reported at `site`, when the template or asset file at `path`
    // must not be opened now: it is already being loaded (a cycle), it failed before, or the
    // nesting limit is reached.
    [[nodiscard]] bool MayOpen(const std::string& path, std::string_view kind, const Site& site);
    // An asset file's record, read as the field type `type` holds it; null with problems added.
    [[nodiscard]] std::shared_ptr<void> AssetFromDocument(const std::string& path,
                                                          const ContentJson& document, const FieldType& type,
                                                          const Site& site);

    ContentLibrary& library_;
    ProblemList problems_;
    std::vector<std::string> loading_;
    // Files that failed in this call, with what to say where they are named again: each is
    // read and reported once.
    std::map<std::string, std::string, std::less<>> failed_;
    std::size_t entitiesLeft_;
    bool gaveUp_ = false;
    std::vector<std::pair<const Entity*, const Entity*>> instances_;
};

template <class Work> bool LoadSession::Guarded(const std::string& file, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        problems_.Add(file, "/", std::string("internal error while loading: ") + error.what());
    } catch (...) {
        problems_.Add(file, "/", "internal error while loading");
    }
    return false;
}

} // namespace detail
} // namespace sky::platform
