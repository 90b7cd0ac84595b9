/*
 * Translates between paths such as "Arm/Hand:Transform" and live objects, in both directions.
 * Reading splits the text into entity names and an optional component, walks the names down with
 * Walk and lets Pick choose the object on the entity reached. Writing goes the other way: Owner
 * finds the entity and the suffix, and NamesUpTo climbs the parents to collect names. Both
 * directions demand names that are unique among siblings, so a path that was written leads back to
 * the same object while the tree is unchanged.
 */
#include "platform/scenefile/ObjectPath.h"

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/FieldValues.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

namespace {

constexpr std::string_view TransformName = "Transform";

// The one entity of `candidates` called `name`; a problem when none or several are.
template <class Candidates>
Entity* Unique(const Candidates& candidates, std::string_view name, const std::string& where,
               std::string& problem, bool* ambiguous = nullptr) {
    Entity* found = nullptr;
    for (const auto& candidate : candidates) {
        // The scan goes on after a match, because a second entity of that name makes the path
        // ambiguous. The flag lets a caller tell that case from a name that is not there.
        if (candidate->GetName() == name) {
            if (found) {
                problem = "two entities are called " + Quoted(name) + where;
                if (ambiguous) {
                    *ambiguous = true;
                }
                return nullptr;
            }
            found = &*candidate;
        }
    }
    if (found == nullptr) {
        problem = "no entity " + Quoted(name) + where;
    }
    return found;
}

std::vector<Entity*> ChildrenOf(const Entity& entity) {
    std::vector<Entity*> children;
    children.reserve(entity.GetChildCount());
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        children.push_back(&entity.GetChild(i));
    }
    return children;
}

// Walks `names` down from `start` (or from the roots when `start` is null).
Entity* Walk(const std::vector<Entity*>* roots, Entity* start, std::string_view names, std::string& problem,
             bool& ambiguous) {
    Entity* current = start;
    // Takes one name per pass: "Arm/Hand" gives "Arm" and leaves "Hand", and the next pass finds
    // no slash and empties the rest. Empty names skip the loop and return the start itself.
    while (!names.empty()) {
        const std::size_t slash = names.find('/');
        const std::string_view name = names.substr(0, slash);
        names = slash == std::string_view::npos ? std::string_view{} : names.substr(slash + 1);
        // Null only on the first pass of a walk from the roots, since a failed step returns at
        // once. A null start therefore needs a roots list.
        if (current == nullptr) {
            current = Unique(*roots, name, " at the top of the file", problem, &ambiguous);
        } else {
            current =
                Unique(ChildrenOf(*current), name, " under " + Quoted(PathOf(*current)), problem, &ambiguous);
        }
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

// Without a component the path means the entity itself. Otherwise the first component of that type
// wins, which is why Owner refuses to name a later one.
PathLookup Pick(Entity& entity, const ObjectPath& path) {
    if (path.component.empty()) {
        return {&entity, {}};
    }
    if (path.component == TransformName) {
        return {&entity.GetTransform(), {}};
    }
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        Component& component = entity.GetComponentAt(i);
        if (component.GetType().Name() == path.component) {
            return {&component, {}};
        }
    }
    return {nullptr, Quoted(PathOf(entity)) + " has no " + path.component};
}

// The entity an object belongs to, and what to append after its path.
const Entity* Owner(const Object& object, std::string& suffix, std::string& problem) {
    if (const auto* entity = dynamic_cast<const Entity*>(&object)) {
        return entity;
    }
    if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
        suffix = ":Transform";
        return &transform->GetEntity();
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        const Entity& entity = component->GetEntity();
        const std::string& type = component->GetType().Name();
        // Compares addresses within the type: if the first component with this type name is
        // another object, the path would lead Pick to that one instead, so naming fails.
        for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
            const Component& candidate = entity.GetComponentAt(i);
            if (candidate.GetType().Name() == type) {
                if (&candidate != component) {
                    problem = Quoted(PathOf(entity)) + " has more than one " + type +
                              "; a file can only point at the first";
                    return nullptr;
                }
                break;
            }
        }
        suffix = ":" + type;
        return &entity;
    }
    problem = "only entities, transforms and components can be named in a file";
    return nullptr;
}

// Names from `entity` up to (not including) `stop`, each checked to be unique among its siblings.
bool NamesUpTo(const Entity& entity, const Entity* stop, const std::vector<Entity*>* roots, std::string& path,
               std::string& problem) {
    // Climbs from the entity and leaves out the stop. When the entity is the stop, nothing is
    // collected and the path stays empty, which FindBelow reads back as its starting entity. A
    // null stop makes the climb end above the root.
    for (const Entity* e = &entity; e != stop; e = e->GetParent()) {
        // Reached only with a stop given: the climb passed the top without meeting it, so the
        // entity does not lie below it.
        if (e == nullptr) {
            problem = Quoted(PathOf(entity)) + " is not part of what is written";
            return false;
        }
        const Entity* parent = e->GetParent();
        // A parentless entity must be one of the listed roots, otherwise a lookup among those
        // roots could not find it.
        if (parent == nullptr && stop == nullptr && roots) {
            bool listed = false;
            for (const Entity* root : *roots) {
                listed = listed || root == e;
            }
            if (!listed) {
                problem = Quoted(PathOf(entity)) + " is not part of what is written";
                return false;
            }
        }
        std::string shared;
        // Unique serves only as a test here, and its message is thrown away. It returns null when
        // a sibling has the same name. Without a parent or a roots list there is nothing to
        // compare, so the entity passes.
        const Entity* unique = parent ? Unique(ChildrenOf(*parent), e->GetName(), "", shared)
                                      : (roots ? Unique(*roots, e->GetName(), "", shared) : e);
        if (unique != e) {
            problem = Quoted(PathOf(*e)) + " shares its name with a sibling, so no path names it";
            return false;
        }
        // Names are found from the bottom up and so go in front: "Hand" first, then "Arm/Hand".
        path = path.empty() ? e->GetName() : e->GetName() + "/" + path;
    }
    return true;
}

} // namespace

// Checks only the form, not whether anything exists. "Arm:Transform" splits at the colon, and
// ":Transform" is accepted with an empty entity part. "Arm:", "A:B:C", "/Arm" and "Arm//Hand" give
// nothing.
std::optional<ObjectPath> ParseObjectPath(std::string_view text) {
    ObjectPath path;
    const std::size_t colon = text.find(':');
    std::string_view names = text.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view component = text.substr(colon + 1);
        if (component.empty() || component.find(':') != std::string_view::npos ||
            component.find('/') != std::string_view::npos) {
            return std::nullopt;
        }
        path.component = component;
    }
    if (!names.empty()) {
        if (names.front() == '/' || names.back() == '/' || names.find("//") != std::string_view::npos) {
            return std::nullopt;
        }
    }
    path.entity = names;
    return path;
}

// A name holding a separator would be split by ParseObjectPath, and an empty one is refused there
// between slashes.
bool IsUsableEntityName(std::string_view name) {
    return !name.empty() && name.find_first_of("/:") == std::string_view::npos;
}

PathLookup FindByPath(const std::vector<Entity*>& roots, const ObjectPath& path) {
    PathLookup lookup;
    // From the roots there is no starting entity for an empty path to mean, unlike in FindBelow,
    // where it stands for the entity given.
    if (path.entity.empty()) {
        lookup.problem = "no entity named before the ':'";
        return lookup;
    }
    Entity* entity = Walk(&roots, nullptr, path.entity, lookup.problem, lookup.ambiguous);
    return entity ? Pick(*entity, path) : lookup;
}

PathLookup FindBelow(Entity& from, const ObjectPath& path) {
    PathLookup lookup;
    Entity* entity = Walk(nullptr, &from, path.entity, lookup.problem, lookup.ambiguous);
    return entity ? Pick(*entity, path) : lookup;
}

PathNaming NameByPath(const Object& object, const std::vector<Entity*>& roots) {
    PathNaming naming;
    std::string suffix;
    const Entity* entity = Owner(object, suffix, naming.problem);
    if (entity && NamesUpTo(*entity, nullptr, &roots, naming.path, naming.problem)) {
        naming.path += suffix;
    } else {
        // NamesUpTo may have collected some names before it failed; clearing them keeps a partial
        // path from being taken for a result.
        naming.path.clear();
    }
    return naming;
}

PathNaming NameBelow(const Object& object, const Entity& from) {
    PathNaming naming;
    std::string suffix;
    const Entity* entity = Owner(object, suffix, naming.problem);
    if (entity && NamesUpTo(*entity, &from, nullptr, naming.path, naming.problem)) {
        naming.path += suffix;
    } else {
        naming.path.clear();
    }
    return naming;
}

} // namespace sky::platform
