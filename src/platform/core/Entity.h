// Entity: a scene object with a name, a tag, a layer, its own active flag, a transform,
// components and children. A parent owns its children; the world owns the scene's roots; a
// template is a root that belongs to no world and is only ever cloned.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

class Component;
class World;

class Entity final : public Object {
public:
    ~Entity() override;

    // A root entity outside any world: a template to clone, or a tree built by a loader.
    [[nodiscard]] static std::unique_ptr<Entity> CreateTemplate(std::string name);

    /* IDENTITY */
    [[nodiscard]] const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31.
    [[nodiscard]] int GetLayer() const { return layer_; }
    void SetLayer(int layer);
    // How many times any entity's layer was set: whoever keeps a copy of layers (physics, each
    // step) sees at a glance that it need not look again.
    [[nodiscard]] static std::uint64_t LayerChanges() { return layerChanges_; }

    /* ACTIVATION */
    [[nodiscard]] bool IsActiveSelf() const { return activeSelf_; }
    // Own flag set and every ancestor's too, in a world. Always false in a template.
    [[nodiscard]] bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /* HIERARCHY */
    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }
    [[nodiscard]] Entity* GetParent() const { return parent_; }
    [[nodiscard]] std::size_t GetChildCount() const { return children_.size(); }
    [[nodiscard]] Entity& GetChild(std::size_t index) const { return *children_[index]; }
    // A descendant by a path of names separated by '/', or null.
    [[nodiscard]] Entity* Find(std::string_view path) const;
    // A new child at the local origin; active, so it wakes at once under an active parent.
    Entity& CreateChild(std::string name);
    // Takes over a detached tree (made by CreateTemplate or World::Clone, never in a world) as
    // the last child. Under a parent in a world the tree enters that world and wakes as a whole.
    Entity& AddChild(std::unique_ptr<Entity> child);
    // The world this entity lives in; null in a template.
    [[nodiscard]] World* GetWorld() const { return world_; }
    // Whether it or an ancestor goes at the end of this frame; it is still there until then.
    [[nodiscard]] bool IsDestroyRequested() const;

    /* COMPONENTS */
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // By reflection: a default-constructed component of a described type.
    Component& AddComponent(const TypeDescriptor& type);
    [[nodiscard]] std::size_t GetComponentCount() const { return components_.size(); }
    [[nodiscard]] Component& GetComponentAt(std::size_t index) const { return *components_[index]; }

    template <class T> [[nodiscard]] T* GetComponent() const;
    // Own components first, then the subtree depth first.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] T* GetComponentInParent() const;

private:
    friend class Transform;
    friend class World;

    explicit Entity(std::string name);

    void Attach(std::unique_ptr<Component> component, const TypeDescriptor& type);
    // Moves ownership under a new parent (null: the world's roots) and refreshes activation.
    void Reparent(Entity* parent);
    // Takes `entity` out of `siblings` (its parent's children or the world's roots), which
    // must hold it, and hands back its ownership; its parent link is cleared.
    static std::unique_ptr<Entity> TakeOut(std::vector<std::unique_ptr<Entity>>& siblings, Entity& entity);
    // Moves every entity of `siblings` marked with takeOutMark_ to the end of `taken`, in their
    // order, clearing the mark and the parent link, and closes the gaps in one pass: taking k of
    // n siblings out costs n, where k calls of TakeOut would cost k * n.
    static void TakeOutMarked(std::vector<std::unique_ptr<Entity>>& siblings,
                              std::vector<std::unique_ptr<Entity>>& taken);
    // Visits matches depth first until `visit` returns false; returns false once stopped.
    template <class T, class Visit> bool ForEachInChildren(bool includeInactive, Visit&& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    // Set by the world on the tops of the trees it is about to take out together.
    bool takeOutMark_ = false;
    Transform transform_;
    Entity* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T& Entity::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "only components attach to entities");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), TypeInfo<T>::Descriptor());
    return added;
}

template <class T> T* Entity::GetComponent() const {
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T, class Visit> bool Entity::ForEachInChildren(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return true;
    }
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            if (!visit(*match)) {
                return false;
            }
        }
    }
    for (const auto& child : children_) {
        if (!child->ForEachInChildren<T>(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T> T* Entity::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren<T>(includeInactive, [&found](T& match) {
        found = &match;
        return false;
    });
    return found;
}

template <class T> std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInChildren<T>(includeInactive, [&found](T& match) {
        found.push_back(&match);
        return true;
    });
    return found;
}

template <class T> T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_) {
        if (T* match = e->GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

} // namespace sky::platform
