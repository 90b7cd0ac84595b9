/*
 * Turns live entities into the JSON text of a scene or template file. WriteScene and WriteTemplate
 * run through Guarded, which settles the layer names, lets a ContentWriter build an ordered JSON
 * tree and prints it with Text. An entity becomes a short template entry when it still matches the
 * template it came from, otherwise a full entry with its components and children. Values go
 * through a ValueWriter, which is given a ReferenceNamer for references: PathNamer for what the
 * file holds, RelativeNamer for comparing an instance with its template.
 */
#include "platform/scenefile/SceneWriter.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/core/TypeDescriptor.h"
#include "platform/core/World.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/ObjectPath.h"
#include "platform/scenefile/ValueWriter.h"

namespace sky::platform {

namespace {

using detail::OrderedJson;
using detail::ReferenceNamer;
using detail::ValueWriter;

// The entity an object belongs to: itself, or the one its transform or component sits on. Null for
// another kind of object, which both namers then treat as lying outside the trees.
const Entity* OwnerOf(const Object& object) {
    if (const auto* entity = dynamic_cast<const Entity*>(&object)) {
        return entity;
    }
    if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
        return &transform->GetEntity();
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        return &component->GetEntity();
    }
    return nullptr;
}

// Walks up the parents starting with `entity` itself, so a root counts as within itself. The cost
// follows the depth of the entity, not the size of the tree.
bool IsWithin(const Entity& entity, const Entity& root) {
    for (const Entity* e = &entity; e; e = e->GetParent()) {
        if (e == &root) {
            return true;
        }
    }
    return false;
}

// A braced list whose elements are pairs starting with a string becomes a JSON object, so this
// gives {"template": "templates/Axe.json"} and not a nested array.
OrderedJson TemplateReference(const std::string& file) {
    return {{"template", file}};
}

// References as the file will hold them: paths from the roots being written, templates by file.
class PathNamer final : public ReferenceNamer {
public:
    PathNamer(ValueWriter& writer, std::vector<Entity*> roots) : writer_(writer), roots_(std::move(roots)) {}

    OrderedJson Name(const Object& object, const std::string& pointer) override {
        // A template is named by its file, except inside the template being written.
        const Entity* owner = OwnerOf(object);
        const bool written = owner && std::any_of(roots_.begin(), roots_.end(), [&](const Entity* root) {
                                 return IsWithin(*owner, *root);
                             });
        // Only an entity can be named by a template file. A component or transform of an outside
        // template has no such form and goes on to NameByPath, which looks among the roots being
        // written.
        if (const auto* entity = dynamic_cast<const Entity*>(&object); entity && !written) {
            if (const std::string* file = writer_.Library().TemplateFileOf(*entity)) {
                return TemplateReference(*file);
            }
        }
        const PathNaming naming = NameByPath(object, roots_);
        // The problem is recorded at the field's own pointer and null takes the place of the
        // reference, so writing goes on and one pass can report several bad references.
        if (naming.path.empty()) {
            writer_.Problem(pointer, "this reference cannot be written: " + naming.problem);
            return nullptr;
        }
        return naming.path;
    }

private:
    ValueWriter& writer_;
    std::vector<Entity*> roots_;
};

// For telling whether an instance still holds what its template holds: objects inside `root`
// by their path below it (so the instance's and the template's compare equal), templates by
// file, anything else by identity. Never reports; `Failed` says a path could not be formed.
class RelativeNamer final : public ReferenceNamer {
public:
    RelativeNamer(const ContentLibrary& library, const Entity& root) : library_(library), root_(root) {}

    OrderedJson Name(const Object& object, const std::string&) override {
        const Entity* owner = OwnerOf(object);
        if (owner && IsWithin(*owner, root_)) {
            // When an instance points at its own Hand and the template at its own, both become
            // {"below": "Hand"} and compare equal, although they are two different objects.
            const PathNaming naming = NameBelow(object, root_);
            // Once set this stays set, so a later reference that can be named does not hide an
            // earlier one that could not, for example in an array of references.
            failed_ = failed_ || !naming.problem.empty();
            return {{"below", naming.path}};
        }
        if (const auto* entity = dynamic_cast<const Entity*>(&object)) {
            if (const std::string* file = library_.TemplateFileOf(*entity)) {
                return TemplateReference(*file);
            }
        }
        // This form is only compared and does not reach the file. The keys "below", "template" and
        // "object" keep the three sorts of target apart, so a path cannot compare equal to a file
        // or an id.
        return {{"object", {object.GetId().index, object.GetId().generation}}};
    }

    [[nodiscard]] bool Failed() const { return failed_; }

private:
    const ContentLibrary& library_;
    const Entity& root_;
    bool failed_ = false;
};

// Builds the JSON tree of one file. Members are initialised in the order of their declarations, so
// that order matters: problems_ stands before values_, which is given it, and values_ stands
// before namer_, which keeps a reference to it.
class ContentWriter {
public:
    ContentWriter(const ContentLibrary& library, const std::string& file, std::vector<Entity*> roots)
        : library_(library), values_(library, problems_, file), namer_(values_, std::move(roots)) {}

    // Tries the short form first. An entity that has no instance file, whose template cannot be
    // found, or that no longer matches its template is written in full. That fallback is not
    // reported, but the entry then no longer mentions the template.
    OrderedJson Entity(const sky::platform::Entity& entity, const std::string& pointer) {
        if (const std::string* file = library_.InstanceFileOf(entity)) {
            if (const sky::platform::Entity* original = library_.FindTemplate(*file)) {
                if (std::optional<OrderedJson> instance = Instance(entity, *original, *file, pointer)) {
                    return std::move(*instance);
                }
            }
        }
        return Expanded(entity, pointer);
    }

    ProblemList problems_;

private:
    OrderedJson Expanded(const sky::platform::Entity& entity, const std::string& pointer) {
        OrderedJson written = OrderedJson::object();
        written["name"] = entity.GetName();
        Identity(written, entity, nullptr);
        if (entity.GetComponentCount() > 0) {
            OrderedJson components = OrderedJson::array();
            // The pointer grows along with the tree, for example to /entities/2/components/0, so
            // that a problem found deeper down names its place in the resulting file.
            const std::string at = JsonPointer::Join(pointer, "components");
            for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
                components.push_back(Component(entity.GetComponentAt(i), JsonPointer::Join(at, i)));
            }
            written["components"] = std::move(components);
        }
        if (entity.GetChildCount() > 0) {
            OrderedJson children = OrderedJson::array();
            const std::string at = JsonPointer::Join(pointer, "children");
            for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
                // Goes back through Entity rather than Expanded, so a template instance below an
                // expanded entity can still get the short form.
                children.push_back(Entity(entity.GetChild(i), JsonPointer::Join(at, i)));
            }
            written["children"] = std::move(children);
        }
        return written;
    }

    OrderedJson Component(const sky::platform::Component& component, const std::string& pointer) {
        const TypeDescriptor& type = component.GetType();
        OrderedJson written = OrderedJson::object();
        written["type"] = type.Name();
        if (!component.IsEnabled()) {
            written["enabled"] = false;
        }
        OrderedJson fields = values_.Fields(type, static_cast<const void*>(&component), namer_,
                                            JsonPointer::Join(pointer, "fields"), DefaultOf(type));
        if (!fields.empty()) {
            written["fields"] = std::move(fields);
        }
        return written;
    }

    // An instance entry when the entity has kept its template's shape (same children, same
    // components): its own name, tag, layer, flag and pose, and the fields that differ.
    std::optional<OrderedJson> Instance(const sky::platform::Entity& entity,
                                        const sky::platform::Entity& original, const std::string& file,
                                        const std::string& pointer) {
        // Has to come before Overrides, which walks both trees with the same indices and relies on
        // equal counts and equal component types.
        if (!SameShape(entity, original, true)) {
            return std::nullopt;
        }
        OrderedJson overrides = OrderedJson::object();
        // One difference without a usable key is enough to give up the instance form. The
        // overrides gathered so far are dropped and the caller expands the entity.
        if (!Overrides(entity, original, entity, original, JsonPointer::Join(pointer, "overrides"),
                       overrides)) {
            return std::nullopt;
        }
        OrderedJson written = OrderedJson::object();
        written["template"] = file;
        if (entity.GetName() != original.GetName()) {
            written["name"] = entity.GetName();
        }
        Identity(written, entity, &original);
        if (!overrides.empty()) {
            written["overrides"] = std::move(overrides);
        }
        return written;
    }

    // Whether two trees agree in everything an instance entry has no place for. The root may
    // differ in name, tag, layer, flag and pose, because Instance writes those itself; a
    // descendant may not. Components must match in type and enabled flag at every level, the root
    // included. Field values are left to Overrides. Children are compared by position, so swapping
    // two differently named children counts as a change of shape.
    static bool SameShape(const sky::platform::Entity& a, const sky::platform::Entity& b, bool isRoot) {
        if (!isRoot) {
            const Transform& ta = a.GetTransform();
            const Transform& tb = b.GetTransform();
            // The pose is compared exactly, without a tolerance, so even a tiny move of a child
            // makes the whole instance expand.
            if (a.GetName() != b.GetName() || a.GetTag() != b.GetTag() || a.GetLayer() != b.GetLayer() ||
                a.IsActiveSelf() != b.IsActiveSelf() || ta.GetLocalPosition() != tb.GetLocalPosition() ||
                ta.GetLocalRotation() != tb.GetLocalRotation() || ta.GetLocalScale() != tb.GetLocalScale()) {
                return false;
            }
        }
        if (a.GetComponentCount() != b.GetComponentCount() || a.GetChildCount() != b.GetChildCount()) {
            return false;
        }
        for (std::size_t i = 0; i < a.GetComponentCount(); ++i) {
            const sky::platform::Component& ca = a.GetComponentAt(i);
            const sky::platform::Component& cb = b.GetComponentAt(i);
            // The same descriptor on both sides is what lets Overrides read the two components
            // through one Field.
            if (&ca.GetType() != &cb.GetType() || ca.IsEnabled() != cb.IsEnabled()) {
                return false;
            }
        }
        for (std::size_t i = 0; i < a.GetChildCount(); ++i) {
            if (!SameShape(a.GetChild(i), b.GetChild(i), false)) {
                return false;
            }
        }
        return true;
    }

    // The fields of `a` (inside instance `rootA`) that differ from those of `b` (inside its
    // template `rootB`), keyed "Type" or "Child/Path:Type"; false when some difference cannot be
    // written that way.
    bool Overrides(const sky::platform::Entity& a, const sky::platform::Entity& b,
                   const sky::platform::Entity& rootA, const sky::platform::Entity& rootB,
                   const std::string& pointer, OrderedJson& overrides) {
        for (std::size_t i = 0; i < a.GetComponentCount(); ++i) {
            const sky::platform::Component& ca = a.GetComponentAt(i);
            const sky::platform::Component& cb = b.GetComponentAt(i);
            // Asked for each component, but a problem with the key matters only if a field turns
            // out to differ. An unchanged second component of one type therefore does not stop the
            // instance form.
            const PathNaming key = NameBelow(ca, rootA);
            OrderedJson changed = OrderedJson::object();
            for (const Field& field : ca.GetType().Fields()) {
                // Each side is written with paths relative to its own root and the two results are
                // compared as JSON. Their problems go to a throwaway list, because these values
                // are not the ones that reach the file.
                RelativeNamer inInstance(library_, rootA);
                RelativeNamer inTemplate(library_, rootB);
                ProblemList ignored;
                ValueWriter quiet(library_, ignored, "");
                const OrderedJson mine = quiet.Value(*field.type, field.In(ca), inInstance, "");
                const OrderedJson theirs = quiet.Value(*field.type, field.In(cb), inTemplate, "");
                // A reference without a path could look the same as a different one and hide a
                // change, so the comparison is not relied on and the instance is expanded.
                if (inInstance.Failed() || inTemplate.Failed()) {
                    return false;
                }
                if (mine != theirs) {
                    // Only the field's name is noted here, with null in place of the value. The
                    // loop further down fills it in once the key is known to be usable, since the
                    // pointer for problems needs that key.
                    changed[field.name] = OrderedJson();
                }
            }
            if (changed.empty()) {
                continue;
            }
            // A second component of one type, or a name two siblings share, has no key.
            if (!key.problem.empty()) {
                return false;
            }
            // A component on the instance's own root has no entity part in its path, so ":Grip"
            // becomes "Grip", while "Hand:Grip" is kept as it is.
            const std::string name = key.path.front() == ':' ? key.path.substr(1) : key.path;
            const std::string at = JsonPointer::Join(pointer, name);
            for (auto& [fieldName, value] : changed.items()) {
                const Field* field = ca.GetType().FindField(fieldName);
                // Written again with namer_, because the comparison used paths relative to the
                // instance while the file needs paths from the roots being written.
                value = values_.Value(*field->type, field->In(ca), namer_, JsonPointer::Join(at, fieldName));
            }
            overrides[name] = std::move(changed);
        }
        for (std::size_t i = 0; i < a.GetChildCount(); ++i) {
            // Descendants add to the same flat object. Their keys hold the path from rootA, which
            // is why both roots are passed down unchanged.
            if (!Overrides(a.GetChild(i), b.GetChild(i), rootA, rootB, pointer, overrides)) {
                return false;
            }
        }
        return true;
    }

    // Tag, layer, active flag and pose, each only where it differs from `like` (an instance's
    // template) or, without one, from a new entity's.
    void Identity(OrderedJson& written, const sky::platform::Entity& entity,
                  const sky::platform::Entity* like) {
        // Mixing a string with a literal makes the conditional yield a temporary string, which the
        // const reference keeps alive to the end of the function.
        const std::string& tag = like ? like->GetTag() : "Untagged";
        if (entity.GetTag() != tag) {
            written["tag"] = entity.GetTag();
        }
        if (entity.GetLayer() != (like ? like->GetLayer() : 0)) {
            const std::string& name = library_.Layers().NameOf(entity.GetLayer());
            // A layer that has a name is written by it; layer 7 without one is written as the
            // number 7.
            written["layer"] = name.empty() ? OrderedJson(entity.GetLayer()) : OrderedJson(name);
        }
        if (entity.IsActiveSelf() != (like ? like->IsActiveSelf() : true)) {
            written["active"] = entity.IsActiveSelf();
        }
        const Transform& pose = entity.GetTransform();
        const glm::vec3 position = like ? like->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
        const glm::quat rotation =
            like ? like->GetTransform().GetLocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const glm::vec3 scale = like ? like->GetTransform().GetLocalScale() : glm::vec3(1.0f);
        OrderedJson transform = OrderedJson::object();
        if (pose.GetLocalPosition() != position) {
            transform["position"] = Vector(pose.GetLocalPosition());
        }
        // Compared as quaternions but written as three Euler angles. A quaternion and its negation
        // turn the same way yet compare as different, so such a pose is written although nothing
        // has visibly turned.
        if (pose.GetLocalRotation() != rotation) {
            transform["rotation"] = Vector(pose.GetLocalEulerAngles());
        }
        if (pose.GetLocalScale() != scale) {
            transform["scale"] = Vector(pose.GetLocalScale());
        }
        if (!transform.empty()) {
            written["transform"] = std::move(transform);
        }
    }

    static OrderedJson Vector(glm::vec3 v) {
        return {detail::JsonFloat(v.x), detail::JsonFloat(v.y), detail::JsonFloat(v.z)};
    }

    // A default-made component of the type, to leave out fields that were never changed.
    const void* DefaultOf(const TypeDescriptor& type) {
        // try_emplace adds a slot only for a type not met before, so Create runs once per type and
        // writer, and an empty result is remembered as well. The component belongs to defaults_,
        // so the returned pointer stays valid as long as the writer.
        auto [it, added] = defaults_.try_emplace(&type);
        if (added) {
            it->second = type.Create();
        }
        return it->second ? static_cast<const void*>(it->second.get()) : nullptr;
    }

    const ContentLibrary& library_;
    ValueWriter values_;
    PathNamer namer_;
    std::map<const TypeDescriptor*, std::unique_ptr<sky::platform::Component>> defaults_;
};

// Short lists of plain values ([0.0, 1.0, 0.0]) and small objects of plain values
// ({"template": "templates/Axe.json"}) stay on one line; everything else is one entry a line.
constexpr std::size_t InlineWidth = 72;

std::string Scalar(const OrderedJson& value) {
    // Texts that are not UTF-8 are written with replacement characters rather than throwing.
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// The one-line form of a value, or nothing when it has to be broken up. A non-empty array or
// object inside ends the attempt; empty ones become [] and {}. A plain value is returned however
// long it is, so Print goes on to its loop only with arrays and objects that have entries.
std::optional<std::string> Inline(const OrderedJson& value) {
    if (!value.is_structured()) {
        return Scalar(value);
    }
    std::string text = value.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it->is_structured() && !it->empty()) {
            return std::nullopt;
        }
        text += first ? "" : ", ";
        if (value.is_object()) {
            text += Scalar(it.key()) + ": ";
        }
        text += it->is_structured() ? (it->is_array() ? "[]" : "{}") : Scalar(*it);
        first = false;
        // Measures the text without its closing bracket, its indentation or the key before it, so
        // a finished line can be somewhat wider than InlineWidth.
        if (text.size() > InlineWidth) {
            return std::nullopt;
        }
    }
    return text + (value.is_array() ? "]" : "}");
}

void Print(const OrderedJson& value, int depth, std::string& out) {
    if (std::optional<std::string> line = Inline(value)) {
        out += *line;
        return;
    }
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        out += first ? "" : ",\n";
        // Entries sit two spaces deeper than the bracket that closes them: at depth 1 they get 2 *
        // (1 + 1) = 4 spaces and the closing bracket gets 2.
        out.append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
        if (value.is_object()) {
            out += Scalar(it.key()) + ": ";
        }
        Print(*it, depth + 1, out);
        first = false;
    }
    out += '\n';
    out.append(static_cast<std::size_t>(2 * depth), ' ');
    out += value.is_array() ? ']' : '}';
}

std::string Text(const OrderedJson& document) {
    std::string out;
    Print(document, 0, out);
    return out + "\n";
}

// The frame both writers share. Layer names are settled first, as Identity needs them, and a
// problem there returns without any text. An exception thrown while the tree is built or printed
// becomes a problem at "/" instead of reaching the caller.
template <class Write>
WrittenContent Guarded(ContentLibrary& library, const std::string& file, std::vector<Entity*> roots,
                       Write&& write) {
    WrittenContent written;
    written.problems = library.SettleLayerNames();
    if (!written.problems.Empty()) {
        return written;
    }
    try {
        ContentWriter writer(library, file, std::move(roots));
        written.text = Text(write(writer));
        // Taken only after `write` has run, as that is what fills the list. Nothing is lost by
        // replacing written.problems, which is known to be empty here.
        written.problems = std::move(writer.problems_);
    } catch (const std::exception& error) {
        written.problems.Add(file, "/", std::string("internal error while writing: ") + error.what());
    }
    return written;
}

} // namespace

WrittenContent WriteScene(const World& world, ContentLibrary& library, const std::string& file) {
    std::vector<Entity*> roots;
    roots.reserve(world.GetRootCount());
    for (std::size_t i = 0; i < world.GetRootCount(); ++i) {
        roots.push_back(&world.GetRoot(i));
    }
    // Guarded gets a copy of the list and may move it on into the writer, while the lambda goes on
    // reading this one, so it must not be moved in here.
    return Guarded(library, file, roots, [&](ContentWriter& writer) {
        OrderedJson entities = OrderedJson::array();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            entities.push_back(writer.Entity(*roots[i], JsonPointer::Join("/entities", i)));
        }
        return OrderedJson{{"kind", "scene"}, {"entities", std::move(entities)}};
    });
}

WrittenContent WriteTemplate(const Entity& root, ContentLibrary& library, const std::string& file) {
    // The cast only lets the root into the list of Entity* that NameByPath takes; ContentWriter
    // itself reads entities through const references.
    return Guarded(library, file, {const_cast<Entity*>(&root)}, [&](ContentWriter& writer) {
        return OrderedJson{{"kind", "template"}, {"entity", writer.Entity(root, "/entity")}};
    });
}

} // namespace sky::platform
