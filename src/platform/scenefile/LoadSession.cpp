/*
 * Carries one load through the content library, turning content paths into templates, assets and
 * layer names. A request is normalised, looked up among what the library already holds, checked by
 * MayOpen, then read, parsed and built; building can ask the session for further files, so these
 * methods recurse. The stack of open files, the failed paths, the entity budget and the noted
 * instances are shared by the whole recursion. Results go into the library only once their own
 * file has loaded, while problems gather in one list. BeginFile and EndFile must stay paired
 * around the building of a file.
 */
#include "platform/scenefile/LoadSession.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/TypeDescriptor.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentPath.h"
#include "platform/scenefile/FileBuilder.h"
#include "platform/scenefile/JsonDocument.h"
#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/ValueReader.h"

namespace sky::platform::detail {

using json = ContentJson;

namespace {

constexpr const char* LayersFile = "layers.json";

std::string DidNotLoad(std::string_view what, const std::string& path) {
    return std::string(what) + " " + Quoted(path) + " did not load (its problems are listed)";
}

} // namespace

LoadSession::LoadSession(ContentLibrary& library)
    : library_(library), entitiesLeft_(library.limits_.maxEntities) {}

const LoadLimits& LoadSession::Limits() const {
    return library_.limits_;
}

const LayerNames& LoadSession::Layers() const {
    return library_.layers_;
}

std::string LoadSession::Display(const std::string& path) const {
    return library_.source_->DisplayName(path);
}

// Layers count as settled when the file is absent or its table is good. A broken file leaves the
// flag unset, so a later call reads it again and reports its problems again.
bool LoadSession::SettleLayers() {
    if (library_.layersSettled_) {
        return true;
    }
    const std::size_t before = problems_.Count();
    bool missing = false;
    // Passing no site but a missing flag keeps ReadDocument silent about an absent file, which is
    // allowed here.
    std::optional<json> document = ReadDocument(LayersFile, "layer names", nullptr, &missing);
    if (missing) {
        // No table: only "Default" has a name, every other layer is given by number.
        library_.layersSettled_ = true;
        return true;
    }
    if (document) {
        if (std::optional<LayerNames> table =
                LayerNames::FromJson(*document, Display(LayersFile), problems_)) {
            library_.layers_ = std::move(*table);
            library_.layersSettled_ = true;
        }
    }
    return problems_.Count() == before;
}

std::optional<std::string> LoadSession::CallerPath(std::string_view path) {
    std::optional<std::string> normal = NormaliseContentPath(path);
    if (!normal) {
        problems_.Add(std::string(path), "/",
                      "not a content path (relative to the content root, '/' between folders, never "
                      "above the root)");
    }
    return normal;
}

std::optional<json> LoadSession::ReadDocument(const std::string& path, std::string_view what,
                                              const Site* site, bool* missing) {
    // The byte limit goes to the source with the read, so an oversized file comes back as TooLarge
    // and never reaches the parser.
    const ContentFile file = library_.source_->Read(path, library_.limits_.maxFileBytes);
    if (missing) {
        *missing = file.status == ContentFile::Status::Missing;
    }
    switch (file.status) {
    case ContentFile::Status::Ok:
        break;
    case ContentFile::Status::Missing:
        if (site) {
            problems_.Add(site->file, site->pointer,
                          "missing " + std::string(what) + " file " + Quoted(path));
        } else if (missing == nullptr) {
            problems_.Add(Display(path), "/", "no such " + std::string(what) + " file");
        }
        return std::nullopt;
    case ContentFile::Status::TooLarge:
        problems_.Add(Display(path), "/",
                      "larger than " + std::to_string(library_.limits_.maxFileBytes) +
                          " bytes; not a content file");
        return std::nullopt;
    case ContentFile::Status::Unreadable:
        problems_.Add(Display(path), "/", "cannot be read");
        return std::nullopt;
    }
    return ParseJsonDocument(file.text, Display(path), {library_.limits_.maxJsonDepth}, problems_);
}

std::optional<std::string> LoadSession::Normalise(std::string_view written, std::string_view what,
                                                  const Site& site) {
    std::optional<std::string> path = NormaliseContentPath(written);
    if (!path) {
        std::string message = "\"";
        message.append(written).append("\" is not a ").append(what);
        message += " file path (relative to the content root, '/' between folders, never above the root)";
        problems_.Add(site.file, site.pointer, std::move(message));
    }
    return path;
}

// Runs after the library lookup and before any read. The order matters for the message: a file
// still open is reported as a cycle, with its chain, before the other checks. A path in failed_
// repeats its stored message at the new site without reading the file again.
bool LoadSession::MayOpen(const std::string& path, std::string_view kind, const Site& site) {
    if (IsLoading(path)) {
        problems_.Add(site.file, site.pointer, std::string(kind) + " cycle: " + CycleText(path));
        return false;
    }
    if (const auto failed = failed_.find(path); failed != failed_.end()) {
        problems_.Add(site.file, site.pointer, failed->second);
        return false;
    }
    // Nesting counts the files open now, templates and assets together. With a limit of 16, a file
    // asked for while 16 are open is refused. The refusal is not stored in failed_ for that path,
    // because the same file may still fit when named from a shallower place.
    if (Nesting() >= library_.limits_.maxNesting) {
        problems_.Add(site.file, site.pointer,
                      std::string(kind) + "s nested more than " +
                          std::to_string(library_.limits_.maxNesting) + " deep");
        return false;
    }
    return true;
}

// Starts at the first occurrence of the path, leaving out the files that merely led to the cycle.
// With A, B and C open and B asked for again, the text is "B -> C -> B".
std::string LoadSession::CycleText(const std::string& path) const {
    std::string text;
    const auto first = std::find(loading_.begin(), loading_.end(), path);
    for (auto it = first; it != loading_.end(); ++it) {
        text += *it + " -> ";
    }
    return text + path;
}

bool LoadSession::IsLoading(const std::string& path) const {
    return std::find(loading_.begin(), loading_.end(), path) != loading_.end();
}

const Entity* LoadSession::Template(std::string_view written, const Site& site) {
    if (GaveUp()) {
        return nullptr;
    }
    const std::optional<std::string> path = Normalise(written, "template", site);
    if (!path) {
        return nullptr;
    }
    // A template is put in the library only after its build has finished, so one that is still
    // being built goes on to MayOpen, where the cycle is caught.
    if (const Entity* loaded = library_.FindTemplate(*path)) {
        return loaded;
    }
    if (!MayOpen(*path, "template", site)) {
        return nullptr;
    }
    bool missing = false;
    std::optional<json> document = ReadDocument(*path, "template", &site, &missing);
    if (!document) {
        // A missing file is reported where it is named; anything else at the file, and here.
        const std::string message =
            missing ? "missing template file " + Quoted(*path) : DidNotLoad("template", *path);
        // Remembered for this session, so the next place that names the file gets this message
        // from MayOpen.
        failed_.emplace(*path, message);
        if (!missing) {
            problems_.Add(site.file, site.pointer, message);
        }
        return nullptr;
    }
    return TemplateFromDocument(*path, *document, &site);
}

const Entity* LoadSession::TemplateFromDocument(const std::string& path, const json& document,
                                                const Site* site) {
    // Marks nest like the files do. A template built inside this one takes a later mark and
    // commits or drops only the entries above it, so the outer file's entries stay in place until
    // its own result is known.
    const std::size_t mark = InstanceMark();
    BeginFile(path);
    FileBuilder builder(*this, {path, Display(path), true});
    std::unique_ptr<Entity> root = builder.BuildTemplate(document);
    EndFile();
    if (!root) {
        failed_.emplace(path, DidNotLoad("template", path));
        // The entries are raw pointers into a tree that was not kept. They must go before an outer
        // file commits, since CommitInstances dereferences the instances.
        DropInstances(mark);
        // Once the budget is spent, its single message stands for the whole load, so no follow-up
        // is added for each enclosing file.
        if (site && !GaveUp()) {
            problems_.Add(site->file, site->pointer, DidNotLoad("template", path));
        }
        return nullptr;
    }
    // The address is taken before ownership moves to the library. Moving the unique_ptr leaves the
    // entity where it is, so the pointer stays good as a map key and as the result.
    const Entity* kept = root.get();
    library_.templateFiles_[kept] = path;
    library_.templates_.emplace(path, std::move(root));
    CommitInstances(mark);
    return kept;
}

// Fields naming the same file share one object, because a later request gets the shared_ptr kept
// in the library. The pointer is untyped, so the record stored beside it is what shows whether the
// object fits the field.
std::shared_ptr<void> LoadSession::Asset(std::string_view written, const FieldType& type, const Site& site) {
    if (GaveUp()) {
        return nullptr;
    }
    const std::optional<std::string> path = Normalise(written, "asset", site);
    if (!path) {
        return nullptr;
    }
    if (const auto loaded = library_.assets_.find(*path); loaded != library_.assets_.end()) {
        // Records are compared by address, not by name. Without this check a field could receive
        // an object of another type through the void pointer.
        if (loaded->second.record != &type.record()) {
            problems_.Add(site.file, site.pointer,
                          "asset " + Quoted(*path) + " is a " + loaded->second.record->Name() +
                              "; this field holds a " + type.record().Name());
            return nullptr;
        }
        return loaded->second.value;
    }
    if (!MayOpen(*path, "asset", site)) {
        return nullptr;
    }
    bool missing = false;
    std::optional<json> document = ReadDocument(*path, "asset", &site, &missing);
    std::shared_ptr<void> asset = document ? AssetFromDocument(*path, *document, type, site) : nullptr;
    if (asset == nullptr) {
        // A missing file is reported where it is named; anything else at the file, and here.
        const std::string message =
            missing ? "missing asset file " + Quoted(*path) : DidNotLoad("asset", *path);
        failed_.emplace(*path, message);
        if (!missing) {
            problems_.Add(site.file, site.pointer, message);
        }
        return nullptr;
    }
    // The raw address serves as a key for finding the file again; the shared_ptr stored on the
    // next line keeps the object alive, so the address is not reused.
    library_.assetFiles_[asset.get()] = *path;
    library_.assets_.emplace(*path, ContentLibrary::LoadedAsset{&type.record(), asset});
    return asset;
}

// Reads on past unknown keys and a wrong kind, so that one load reports as much as possible, but
// returns an asset only if no problem was added on the way. That includes problems from assets its
// fields name.
std::shared_ptr<void> LoadSession::AssetFromDocument(const std::string& path, const json& document,
                                                     const FieldType& type, const Site& site) {
    const std::string display = Display(path);
    const TypeDescriptor& record = type.record();
    if (!document.is_object()) {
        problems_.Add(display, "/", "expected one JSON object, got " + DescribeJson(document));
        return nullptr;
    }
    // Count, unlike the kept list, goes on rising past the cap, so the comparison at the end still
    // notices a problem whose text was dropped.
    const std::size_t before = problems_.Count();
    for (const auto& [key, value] : document.items()) {
        if (key != "kind" && key != "type" && key != "fields") {
            problems_.Add(display, JsonPointer::Join("", key), "unknown asset file key (kind, type, fields)");
        }
    }
    // A missing key yields a null value, which differs from "asset", so absent and wrong kinds
    // take the same path.
    if (document.value("kind", json()) != "asset") {
        problems_.Add(display, "/kind", "expected \"asset\"");
    }
    const json typeName = document.value("type", json());
    if (typeName != record.Name()) {
        // Its fields would only be measured against the wrong record: stop here.
        problems_.Add(display, "/type",
                      "expected " + Quoted(record.Name()) + " (the field at " + site.file + ": " +
                          site.pointer + " holds one), got " + DescribeJson(typeName));
        return nullptr;
    }
    std::shared_ptr<void> asset = type.makeAsset();
    if (const auto fields = document.find("fields"); fields != document.end()) {
        const ReadingFile file{path, display, false};
        PendingLinks links;
        ValueReader reader(*this, file, links, ValueReader::Scope::Asset);
        BeginFile(path);
        reader.ReadFields(record, *fields, asset.get(), "/fields");
        EndFile();
        // Links wait until all fields are read. Resolving them before the final comparison lets a
        // bad link fail the asset as well.
        ResolveLinks(links, {}, display, problems_);
    }
    return problems_.Count() == before ? asset : nullptr;
}

std::size_t LoadSession::EntitiesSpent() const {
    return library_.limits_.maxEntities - entitiesLeft_;
}

// A request is granted whole or not at all: with 10 left, asking for 12 returns false and leaves
// 10. A later request for 5 would still be granted, so callers check GaveUp, which stays set, to
// learn that the load is over. Only the first refusal adds a problem.
bool LoadSession::SpendEntities(std::size_t count, const Site& site) {
    if (count <= entitiesLeft_) {
        entitiesLeft_ -= count;
        return true;
    }
    if (!gaveUp_) {
        gaveUp_ = true;
        problems_.Add(site.file, site.pointer,
                      "more than " + std::to_string(library_.limits_.maxEntities) + " entities in one load");
    }
    return false;
}

// Stores addresses only, so both entities must stay alive until the entry is committed or dropped.
void LoadSession::NoteInstance(const Entity& instance, const Entity& original) {
    instances_.emplace_back(&instance, &original);
}

// Files each noted instance under its own id with the path of its template. An original without an
// entry in templateFiles_ is skipped. The processed entries are then removed, leaving those before
// the mark to the enclosing file.
void LoadSession::CommitInstances(std::size_t mark) {
    for (std::size_t i = mark; i < instances_.size(); ++i) {
        const auto [instance, original] = instances_[i];
        const auto file = library_.templateFiles_.find(original);
        if (file != library_.templateFiles_.end()) {
            library_.instanceFiles_[ContentLibrary::Key(instance->GetId())] = file->second;
        }
    }
    DropInstances(mark);
}

// Counts the root itself plus its whole subtree. A root with two children, one of which has a
// child of its own, gives 4.
std::size_t LoadSession::TemplateSize(const Entity& root) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        count += TemplateSize(root.GetChild(i));
    }
    return count;
}

} // namespace sky::platform::detail
