/*
 * Keeps the entity tree: each entity owns its children and components through unique_ptr, and
 * children point back to their parent. With a world, changes to the tree go through Adopt and
 * Release and are followed by RefreshActivation; without one, as in a template, the child lists
 * are edited directly and nothing wakes.
 */
#include "platform/core/Entity.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky::platform {

Entity::Entity(std::string name) : name_(std::move(name)), transform_(*this) {}

// Defined here because deleting the owned components needs the complete Component type.
Entity::~Entity() = default;

std::unique_ptr<Entity> Entity::CreateTemplate(std::string name) {
    return std::unique_ptr<Entity>(new Entity(std::move(name)));
}

void Entity::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = layer;
    // Goes up on each call, even when the layer stays the same.
    ++layerChanges_;
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    if (world_) {
        world_->RefreshActivation(*this);
    }
}

// Walks down one name per turn, starting at the children. An empty path gives this entity itself.
// The first child with a matching name is taken for good: if two children are called "A" and only
// the second has a "B", "A/B" finds nothing.
Entity* Entity::Find(std::string_view path) const {
    const Entity* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Entity* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        // For "Arm/Hand" the slash is at 3, so "Hand" remains. Without a slash the rest must be
        // set to empty, since npos + 1 wraps to 0 and would give the whole path again.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(current);
}

Entity& Entity::CreateChild(std::string name) {
    std::unique_ptr<Entity> child(new Entity(std::move(name)));
    // The reference is taken before the pointer is moved away; the entity itself stays at the same
    // address.
    Entity& created = *child;
    if (world_) {
        world_->Adopt(std::move(child), this);
        world_->RefreshActivation(created);
    } else {
        created.parent_ = this;
        children_.push_back(std::move(child));
    }
    return created;
}

Entity& Entity::AddChild(std::unique_ptr<Entity> child) {
    assert(child && child->parent_ == nullptr && child->world_ == nullptr &&
           "only a detached tree is adopted");
    // Walks up from the new parent, because adopting one of its own ancestors would close the tree
    // into a loop.
    for (const Entity* e = this; e; e = e->parent_) {
        assert(e != child.get() && "an entity cannot become its own descendant");
    }
    Entity& added = *child;
    if (world_) {
        world_->Adopt(std::move(child), this);
        world_->RefreshActivation(added);
    } else {
        added.parent_ = this;
        children_.push_back(std::move(child));
    }
    return added;
}

// A request on any ancestor counts, since destroying an entity takes its subtree with it.
bool Entity::IsDestroyRequested() const {
    for (const Entity* e = this; e; e = e->parent_) {
        if (e->destroyRequested_) {
            return true;
        }
    }
    return false;
}

Component& Entity::AddComponent(const TypeDescriptor& type) {
    std::unique_ptr<Component> component = type.Create();
    assert(component && "only default-constructible component types can be added by reflection");
    Component& added = *component;
    Attach(std::move(component), type);
    return added;
}

void Entity::Attach(std::unique_ptr<Component> component, const TypeDescriptor& type) {
    // Owner and type are set before the sync below, because the component's own methods rely on
    // both.
    component->entity_ = this;
    component->type_ = &type;
    if ((type.Hooks() & HookTriggerStay) != 0) {
        ++Component::triggerStayListeners_;
    }
    Component& attached = *component;
    components_.push_back(std::move(component));
    // On an inactive entity or in a template the component is only stored.
    if (world_ && activeInHierarchy_) {
        world_->SyncComponent(attached);
    }
}

std::unique_ptr<Entity> Entity::TakeOut(std::vector<std::unique_ptr<Entity>>& siblings, Entity& entity) {
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& e) { return e.get() == &entity; });
    assert(it != siblings.end());
    std::unique_ptr<Entity> owned = std::move(*it);
    siblings.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

// Takes out all marked siblings in one pass, where repeated TakeOut calls would search and shift
// the list each time. Both groups keep their order: from A, B, C, D with B and C marked, D moves
// to slot 1, the list is cut to 2, and B and C are added to taken. Marks are cleared on the way.
void Entity::TakeOutMarked(std::vector<std::unique_ptr<Entity>>& siblings,
                           std::vector<std::unique_ptr<Entity>>& taken) {
    std::size_t kept = 0;
    for (std::unique_ptr<Entity>& sibling : siblings) {
        if (sibling->takeOutMark_) {
            sibling->takeOutMark_ = false;
            sibling->parent_ = nullptr;
            taken.push_back(std::move(sibling));
        } else {
            // Until something is taken out this moves an element onto itself, which leaves a
            // unique_ptr unchanged.
            siblings[kept++] = std::move(sibling);
        }
    }
    siblings.resize(kept);
}

void Entity::Reparent(Entity* parent) {
    if (parent == parent_) {
        return;
    }
    for (const Entity* e = parent; e; e = e->parent_) {
        assert(e != this && "an entity cannot become its own descendant");
    }
    if (world_ == nullptr) {
        // Inside a template: plain tree surgery, nothing wakes.
        assert(parent && parent->world_ == nullptr && "a template entity stays in its template");
        std::unique_ptr<Entity> owned = TakeOut(parent_->children_, *this);
        owned->parent_ = parent;
        parent->children_.push_back(std::move(owned));
        return;
    }
    assert((parent == nullptr || parent->world_ == world_) && "entities move only within their world");
    // Ownership passes straight from Release to Adopt, so the entity survives the move. Activation
    // is refreshed afterwards, as the new parent may be active where the old one was not. A null
    // parent is accepted here, unlike in a template.
    world_->Adopt(world_->Release(*this), parent);
    world_->RefreshActivation(*this);
}

} // namespace sky::platform
