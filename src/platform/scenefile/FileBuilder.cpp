/*
 * Turns the JSON of a scene or template into entity trees that the builder owns until it hands
 * them out. Entries wait on the stack lined_: BuildNext takes the top one, makes its entity, hangs
 * it under its parent or in roots_, and its children go on the stack in turn, so ContinueScene can
 * stop between two entries and go on later. References are only noted in links_ on the way and
 * pointed in Finish, once their targets have had their chance to be built. Bad input is reported
 * to the session and passed over; Finish compares problem counts to decide whether anything is
 * handed out.
 */
#include "platform/scenefile/FileBuilder.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/LayerNames.h"
#include "platform/scenefile/LoadSession.h"

namespace sky::platform::detail {

using json = ContentJson;

namespace {

// Each table holds the keys one kind of object may have, in the order CheckKeys prints them.
// Another key is reported, which fails the whole file, so a key newly read below must be added
// here as well.
constexpr std::string_view EntityKeys[] = {"name",      "tag",        "layer",   "active",
                                           "transform", "components", "children"};
// An instance takes its components and children from the template, so those two keys count as
// unknown here; changes to components go under "overrides".
constexpr std::string_view InstanceKeys[] = {"template", "name",      "tag",      "layer",
                                             "active",   "transform", "overrides"};
constexpr std::string_view ComponentKeys[] = {"type", "enabled", "fields"};
constexpr std::string_view TransformKeys[] = {"position", "rotation", "scale"};

// A budget no file reaches: build everything in one step.
constexpr std::size_t AllAtOnce = std::numeric_limits<std::size_t>::max();

// Entity entries in a list and below it, the way BuildEntity lines them up (a template
// instance's tree comes from its template, so the instance counts one).
std::size_t CountEntries(const json& list) {
    // Every item counts, even one that is no object, because BuildNext takes it off the stack and
    // counts it too. Two entities, the first with three childless children, give 2 + 3 = 5.
    std::size_t count = list.size();
    for (const json& entry : list) {
        // BuildInstance never lines up "children", so whatever an instance has under that key must
        // stay out of the total.
        if (!entry.is_object() || entry.contains("template")) {
            continue;
        }
        if (const auto children = entry.find("children"); children != entry.end() && children->is_array()) {
            count += CountEntries(*children);
        }
    }
    return count;
}

} // namespace

// values_ is constructed from file_ and links_, so the class has to go on declaring both before
// it. The parameter `file` is already moved from by then; only the member may be used.
FileBuilder::FileBuilder(LoadSession& session, ReadingFile file)
    : session_(session), file_(std::move(file)), values_(session, file_, links_) {}

void FileBuilder::Problem(const std::string& pointer, std::string message) {
    session_.Problems().Add(file_.display, pointer, std::move(message));
}

// The result is empty both for a missing key and for a wrong kind of value. Callers then leave the
// flag as it was, and only the reported problem tells the two apart.
std::optional<bool> FileBuilder::ReadFlag(const ContentJson& entry, const char* key,
                                          const std::string& pointer) {
    const auto value = entry.find(key);
    if (value == entry.end()) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        Problem(JsonPointer::Join(pointer, key), "expected true or false, got " + DescribeJson(*value));
        return std::nullopt;
    }
    return value->get<bool>();
}

// Each unknown key gets its own problem and the check goes on. A stray "name" at the top of a
// scene is reported at "/name" as "unknown scene file key (kind, entities)".
void FileBuilder::CheckKeys(const json& entry, std::span<const std::string_view> allowed,
                            std::string_view what, const std::string& pointer) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string list;
            for (const std::string_view name : allowed) {
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            Problem(JsonPointer::Join(pointer, key), "unknown " + std::string(what) + " key (" + list + ")");
        }
    }
}

// False means there is nothing to build from. Unknown keys alone still return true, so the rest of
// the file is checked as well, but the problem they add makes Finish refuse the result.
bool FileBuilder::CheckDocument(const json& document, std::string_view kind, std::string_view body) {
    if (!document.is_object()) {
        Problem("/", "expected one JSON object, got " + DescribeJson(document));
        return false;
    }
    const auto given = document.find("kind");
    if (given == document.end()) {
        Problem("/kind", "missing; a content file says whether it is a \"scene\" or a \"template\"");
        return false;
    }
    // The JSON value is compared with the text directly, so a kind that is not a string is simply
    // unequal and is reported here too.
    if (*given != kind) {
        Problem("/kind", "expected " + Quoted(kind) + ", got " + DescribeJson(*given));
        return false;
    }
    const std::string_view keys[] = {"kind", body};
    CheckKeys(document, keys, std::string(kind) + " file", "");
    return true;
}

std::optional<std::vector<std::unique_ptr<Entity>>> FileBuilder::BuildScene(const json& document) {
    if (!BeginScene(document)) {
        return std::nullopt;
    }
    // The call stays outside the assert because NDEBUG removes the whole asserted expression, and
    // the scene would then not be built.
    const bool built = ContinueScene(AllAtOnce);
    assert(built && "an unbounded step builds everything");
    (void)built;
    return FinishScene();
}

bool FileBuilder::BeginScene(const json& document) {
    // Taken before the first check, so that what CheckDocument reports counts against the file in
    // FinishScene.
    problemsBefore_ = session_.Problems().Count();
    if (!CheckDocument(document, "scene", "entities")) {
        return false;
    }
    const auto entities = document.find("entities");
    // A scene without "entities" is valid and empty. A wrong kind of value also returns true, but
    // its problem makes FinishScene return nothing.
    if (entities == document.end()) {
        return true;
    }
    if (!entities->is_array()) {
        Problem("/entities", "expected an array of entities, got " + DescribeJson(*entities));
        return true;
    }
    entriesTotal_ = CountEntries(*entities);
    roots_.reserve(entities->size());
    lined_.reserve(entities->size());
    // Counts an unsigned index down: size 3 visits 2, 1, 0, and an empty array visits none. Entry
    // 0 is pushed last and so is built first.
    for (std::size_t i = entities->size(); i-- > 0;) {
        lined_.push_back({&(*entities)[i], JsonPointer::Join("/entities", i), nullptr});
    }
    return true;
}

bool FileBuilder::ContinueScene(std::size_t entityBudget) {
    // A budget of 0 is raised to 1; otherwise a caller that repeats the call until it returns true
    // would never finish.
    const std::size_t budget = std::max<std::size_t>(entityBudget, 1);
    std::size_t spent = 0;
    while (!lined_.empty() && spent < budget) {
        // An entry that made nothing still costs 1, so a long run of broken entries is spread over
        // several steps too. The budget is checked only between entries: with a budget of 3, a
        // plain entity (1) followed by an instance of five entities ends at 6.
        spent += std::max<std::size_t>(BuildNext(), 1);
    }
    return lined_.empty();
}

std::optional<std::vector<std::unique_ptr<Entity>>> FileBuilder::FinishScene() {
    assert(lined_.empty() && "a scene is finished once everything in it is built");
    // These pointers are only for looking up names. roots_ keeps the ownership while Finish runs,
    // and after a failure the entities stay there until the builder is destroyed.
    std::vector<Entity*> namespaceRoots;
    namespaceRoots.reserve(roots_.size());
    for (const auto& root : roots_) {
        namespaceRoots.push_back(root.get());
    }
    if (!Finish(namespaceRoots, problemsBefore_)) {
        return std::nullopt;
    }
    // The move must be written out: roots_ is a member, which a return does not move by itself,
    // and a vector of unique_ptr cannot be copied.
    return std::move(roots_);
}

// Goes through the same stack as a scene with "entity" as its single root, so that entity may
// itself be an instance of another template.
std::unique_ptr<Entity> FileBuilder::BuildTemplate(const json& document) {
    const std::size_t before = session_.Problems().Count();
    if (!CheckDocument(document, "template", "entity")) {
        return nullptr;
    }
    const auto entry = document.find("entity");
    if (entry == document.end()) {
        Problem("/entity", "missing; a template file holds one entity");
        return nullptr;
    }
    lined_.push_back({&*entry, "/entity", nullptr});
    while (!lined_.empty()) {
        (void)BuildNext();
    }
    std::unique_ptr<Entity> root = roots_.empty() ? nullptr : std::move(roots_.front());
    // Finish stands first so that it runs even without a root. The root is tested as well because
    // BuildEntity returns null without a report of its own once the session has given up, and the
    // problem count alone would not show that.
    if (!Finish({root.get()}, before) || !root) {
        return nullptr;
    }
    return root;
}

std::size_t FileBuilder::BuildNext() {
    // Moved out before anything is built: BuildEntity pushes children onto lined_, which can reuse
    // the popped slot or reallocate the whole vector.
    const LinedUp next = std::move(lined_.back());
    lined_.pop_back();
    ++entriesBuilt_;
    const std::size_t spentBefore = session_.EntitiesSpent();
    std::unique_ptr<Entity> entity = BuildEntity(*next.entry, next.pointer);
    // The parent is already in its place, since it was built before its children were reached. An
    // entry that gave no entity lined up no children, so none is left waiting for it.
    if (entity && next.parent) {
        next.parent->AddChild(std::move(entity));
    } else if (entity) {
        roots_.push_back(std::move(entity));
    }
    // A difference and not a fixed 1, because an instance spends the size of its whole template.
    return session_.EntitiesSpent() - spentBefore;
}

// Compares with an earlier count instead of asking for an empty list, so problems reported before
// this file was begun do not fail it. Null roots are filtered out first; BuildTemplate passes one
// when its entity could not be built.
bool FileBuilder::Finish(const std::vector<Entity*>& roots, std::size_t problemsBefore) {
    std::vector<Entity*> present;
    std::copy_if(roots.begin(), roots.end(), std::back_inserter(present),
                 [](Entity* e) { return e != nullptr; });
    // Pointed even after earlier problems, so that one pass reports every dangling reference.
    ResolveLinks(links_, present, file_.display, session_.Problems());
    return session_.Problems().Count() == problemsBefore;
}

// Every return of null comes before the children are lined up. This order must stay: the waiting
// entries hold this entity's address as their parent, and dropping the entity afterwards would
// leave them pointing at freed memory.
std::unique_ptr<Entity> FileBuilder::BuildEntity(const json& entry, const std::string& pointer) {
    if (!entry.is_object()) {
        Problem(pointer, "expected an entity object, got " + DescribeJson(entry));
        return nullptr;
    }
    // Once the session has given up, the entries still waiting are popped without being built.
    // Their children are never lined up, so EntriesBuilt can end below EntriesTotal.
    if (session_.GaveUp()) {
        return nullptr;
    }
    if (entry.contains("template")) {
        return BuildInstance(entry, pointer);
    }
    if (!session_.SpendEntities(1, {file_.display, pointer})) {
        return nullptr;
    }
    CheckKeys(entry, EntityKeys, "entity", pointer);
    std::unique_ptr<Entity> entity = Entity::CreateTemplate(ReadName(entry, pointer).value_or("Entity"));
    ReadIdentity(*entity, entry, pointer);
    if (const auto components = entry.find("components"); components != entry.end()) {
        ReadComponents(*entity, *components, JsonPointer::Join(pointer, "components"));
    }
    if (const auto children = entry.find("children"); children != entry.end()) {
        LineUpChildren(*entity, *children, JsonPointer::Join(pointer, "children"));
    }
    return entity;
}

// The entry's own name, if it gives a usable one; a bad one is reported and reads as none.
std::optional<std::string> FileBuilder::ReadName(const json& entry, const std::string& pointer) {
    const auto given = entry.find("name");
    if (given == entry.end()) {
        return std::nullopt;
    }
    // The kind is tested first because get_ref throws when the value is not a string.
    if (!given->is_string() || !IsUsableEntityName(given->get_ref<const std::string&>())) {
        Problem(JsonPointer::Join(pointer, "name"),
                "expected a name without '/' or ':' (they separate reference paths), got " +
                    DescribeJson(*given));
        return std::nullopt;
    }
    return given->get<std::string>();
}

// The entry must have a "template" key, as BuildEntity has checked: on a const object, operator[]
// does not add a missing key and may not be used for one.
std::unique_ptr<Entity> FileBuilder::BuildInstance(const json& entry, const std::string& pointer) {
    CheckKeys(entry, InstanceKeys, "template instance", pointer);
    const json& file = entry["template"];
    const std::string at = JsonPointer::Join(pointer, "template");
    if (!file.is_string()) {
        Problem(at, "expected the template's file, got " + DescribeJson(file));
        return nullptr;
    }
    const Entity* original = session_.Template(file.get_ref<const std::string&>(), {file_.display, at});
    // The template's whole tree is charged before the clone is made, so an instance that exceeds
    // the session's allowance is never copied.
    if (original == nullptr ||
        !session_.SpendEntities(session_.TemplateSize(*original), {file_.display, pointer})) {
        return nullptr;
    }
    // Part of the scene as written, not a run-time copy: it keeps the template's own name.
    std::unique_ptr<Entity> instance = World::Clone(*original);
    instance->SetName(ReadName(entry, pointer).value_or(original->GetName()));
    ReadIdentity(*instance, entry, pointer);
    if (const auto overrides = entry.find("overrides"); overrides != entry.end()) {
        ReadOverrides(*instance, *overrides, JsonPointer::Join(pointer, "overrides"));
    }
    session_.NoteInstance(*instance, *original);
    return instance;
}

// Shared by plain entities and instances. A key that is not given leaves the entity as it is,
// which for an instance means the value cloned from its template.
void FileBuilder::ReadIdentity(Entity& entity, const json& entry, const std::string& pointer) {
    if (const auto tag = entry.find("tag"); tag != entry.end()) {
        if (!tag->is_string() || tag->get_ref<const std::string&>().empty()) {
            Problem(JsonPointer::Join(pointer, "tag"), "expected a tag, got " + DescribeJson(*tag));
        } else {
            entity.SetTag(tag->get<std::string>());
        }
    }
    if (const auto layer = entry.find("layer"); layer != entry.end()) {
        const std::string at = JsonPointer::Join(pointer, "layer");
        // A number is accepted even if that layer has no name. The range is checked in 64 bits
        // before narrowing, since 4294967296 would become 0 as a 32-bit int. A value written as
        // 3.0 is a float in JSON terms and is refused.
        if (layer->is_string()) {
            const std::optional<int> found = session_.Layers().Find(layer->get_ref<const std::string&>());
            if (found) {
                entity.SetLayer(*found);
            } else {
                Problem(at, "unknown layer " + Quoted(layer->get<std::string>()) +
                                " (layers: " + session_.Layers().List() + ")");
            }
        } else if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 &&
                   layer->get<std::int64_t>() < LayerNames::Count) {
            entity.SetLayer(layer->get<int>());
        } else {
            Problem(at, "expected a layer name or a layer number from 0 to 31, got " + DescribeJson(*layer));
        }
    }
    if (const std::optional<bool> active = ReadFlag(entry, "active", pointer)) {
        entity.SetActive(*active);
    }
    if (const auto transform = entry.find("transform"); transform != entry.end()) {
        ReadTransform(entity.GetTransform(), *transform, JsonPointer::Join(pointer, "transform"));
    }
}

void FileBuilder::ReadTransform(Transform& transform, const json& value, const std::string& pointer) {
    if (!value.is_object()) {
        Problem(pointer, "expected an object of position, rotation (Euler degrees) and scale, got " +
                             DescribeJson(value));
        return;
    }
    CheckKeys(value, TransformKeys, "transform", pointer);
    const FieldType& vector = FieldTypeOf<glm::vec3>();
    if (const auto position = value.find("position"); position != value.end()) {
        // Starts from the current position, so that whatever the reader leaves untouched is
        // written back unchanged; the scale below is handled the same way.
        glm::vec3 read = transform.GetLocalPosition();
        values_.ReadValue(vector, *position, &read, JsonPointer::Join(pointer, "position"));
        transform.SetLocalPosition(read);
    }
    if (const auto rotation = value.find("rotation"); rotation != value.end()) {
        // The angles start at zero and not at the current rotation, so they are applied only when
        // reading them added no problem. Otherwise a bad value would reset the rotation an
        // instance got from its template.
        glm::vec3 degrees{0.0f};
        const std::size_t before = session_.Problems().Count();
        values_.ReadValue(vector, *rotation, &degrees, JsonPointer::Join(pointer, "rotation"));
        if (session_.Problems().Count() == before) {
            transform.SetLocalEulerAngles(degrees);
        }
    }
    if (const auto scale = value.find("scale"); scale != value.end()) {
        glm::vec3 read = transform.GetLocalScale();
        values_.ReadValue(vector, *scale, &read, JsonPointer::Join(pointer, "scale"));
        transform.SetLocalScale(read);
    }
}

// A faulty entry is reported and skipped, so one pass shows the problems of the whole list.
void FileBuilder::ReadComponents(Entity& entity, const json& list, const std::string& pointer) {
    if (!list.is_array()) {
        Problem(pointer, "expected an array of components, got " + DescribeJson(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = JsonPointer::Join(pointer, i);
        if (!entry.is_object()) {
            Problem(at, "expected a component object {\"type\": ..., \"fields\": {...}}, got " +
                            DescribeJson(entry));
            continue;
        }
        CheckKeys(entry, ComponentKeys, "component", at);
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            Problem(JsonPointer::Join(at, "type"),
                    "expected the component's type name, got " +
                        (type == entry.end() ? "nothing" : DescribeJson(*type)));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        // Finds only types registered beforehand, so RegisterEngineTypes or the folder's own call
        // must have run before any file is built.
        const TypeDescriptor* descriptor = TypeRegistry::Global().Find(typeName);
        if (descriptor == nullptr) {
            Problem(JsonPointer::Join(at, "type"), "unknown component type " + Quoted(typeName));
            continue;
        }
        // Both conditions have to hold before AddComponent, which creates the object from the
        // descriptor alone.
        if (!descriptor->IsComponent() || !descriptor->CanCreate()) {
            Problem(JsonPointer::Join(at, "type"),
                    typeName + (descriptor->IsComponent()
                                    ? " cannot be made from a file (no default constructor)"
                                    : " is a record, not a component"));
            continue;
        }
        Component& component = entity.AddComponent(*descriptor);
        if (const std::optional<bool> enabled = ReadFlag(entry, "enabled", at)) {
            component.SetEnabled(*enabled);
        }
        if (const auto fields = entry.find("fields"); fields != entry.end()) {
            // The address is passed without its type, so the descriptor must be the one this
            // component was created from.
            values_.ReadFields(*descriptor, *fields, static_cast<void*>(&component),
                               JsonPointer::Join(at, "fields"));
        }
    }
}

// The stored parent pointer refers to the entity itself and not to the unique_ptr holding it, so
// it stays right when BuildNext moves the ownership to a parent or to roots_.
void FileBuilder::LineUpChildren(Entity& entity, const json& list, const std::string& pointer) {
    if (!list.is_array()) {
        Problem(pointer, "expected an array of entities, got " + DescribeJson(list));
        return;
    }
    // Last first, so that the first child is built next.
    for (std::size_t i = list.size(); i-- > 0;) {
        lined_.push_back({&list[i], JsonPointer::Join(pointer, i), &entity});
    }
}

// Each key's value is the object of fields itself, with no "fields" key around it. In a problem's
// pointer the key is escaped: "Hand/Palm:Grip" ends as "/overrides/Hand~1Palm:Grip".
void FileBuilder::ReadOverrides(Entity& instance, const json& overrides, const std::string& pointer) {
    if (!overrides.is_object()) {
        Problem(pointer, "expected an object of \"Component\" or \"Child/Path:Component\" keys, got " +
                             DescribeJson(overrides));
        return;
    }
    for (const auto& [key, fields] : overrides.items()) {
        const std::string at = JsonPointer::Join(pointer, key);
        // "Grip" is the instance's own Grip, "Hand:Grip" the Grip of its child Hand.
        std::optional<ObjectPath> path = key.find(':') == std::string::npos
                                             ? std::optional<ObjectPath>(ObjectPath{"", key})
                                             : ParseObjectPath(key);
        // Transform is refused at any depth. The instance's own is set by the entry's "transform"
        // key; that of a child keeps the template's values.
        if (!path || path->component.empty() || path->component == "Transform") {
            Problem(
                at,
                "an override names a component of the instance: \"Component\" or \"Child/Path:Component\"");
            continue;
        }
        const PathLookup found = FindBelow(instance, *path);
        // The cast gives null both when nothing was found and when the object found is no
        // Component, so one test covers both.
        auto* component = dynamic_cast<Component*>(found.object);
        if (component == nullptr) {
            Problem(at, "no such component in the instance: " + found.problem);
            continue;
        }
        // The descriptor comes from the object found, because the key gives only a name and no
        // registry lookup is made here.
        values_.ReadFields(component->GetType(), fields, static_cast<void*>(component), at);
    }
}

} // namespace sky::platform::detail
