// Cloning: World::Instantiate builds a copy of an entity tree through the reflection registry,
// then lets the copy wake up as a whole.
#include "platform/core/CloneName.h"
#include "platform/core/Component.h"
#include "platform/core/FieldValues.h"
#include "platform/core/World.h"

namespace sky::platform {

// The structure first (entities, transforms, default-made components), so that every reference
// inside the subtree has somewhere to point before any field is copied. The copy belongs to no
// world yet, so nothing in it wakes while it is half-built.
std::unique_ptr<Entity> World::CopyStructure(const Entity& original, ObjectRemap& remap,
                                             std::vector<CopiedComponent>& components) {
    std::unique_ptr<Entity> copy(new Entity(original.name_));
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    const Transform& from = original.transform_;
    Transform& to = copy->transform_;
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    remap.Add(original, *copy);
    remap.Add(from, to);

    for (const auto& component : original.components_) {
        Component& added = copy->AddComponent(component->GetType());
        added.enabled_ = component->enabled_;
        remap.Add(*component, added);
        components.push_back({component.get(), &added});
    }
    for (const auto& child : original.children_) {
        std::unique_ptr<Entity> childCopy = CopyStructure(*child, remap, components);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

std::unique_ptr<Entity> World::Clone(const Entity& original) {
    ObjectRemap remap;
    std::vector<CopiedComponent> components;
    std::unique_ptr<Entity> copy = CopyStructure(original, remap, components);
    for (const CopiedComponent& copied : components) {
        CopyDescribedFields(*copied.original, *copied.copy, remap);
    }
    copy->name_ += CloneSuffix;
    return copy;
}

Entity& World::Instantiate(const Entity& original, Transform* parent) {
    return Place(Clone(original), parent, nullptr, nullptr);
}

Entity& World::Instantiate(const Entity& original, glm::vec3 position, glm::quat rotation,
                           Transform* parent) {
    return Place(Clone(original), parent, &position, &rotation);
}

void World::AddRoots(std::vector<std::unique_ptr<Entity>> roots) {
    std::vector<Entity*> added;
    added.reserve(roots.size());
    for (std::unique_ptr<Entity>& root : roots) {
        assert(root && root->parent_ == nullptr && root->world_ == nullptr &&
               "only detached trees are added");
        added.push_back(root.get());
        Adopt(std::move(root), nullptr);
    }
    for (Entity* root : added) {
        RefreshActivation(*root);
    }
}

Entity& World::Place(std::unique_ptr<Entity> copy, Transform* parent, const glm::vec3* position,
                     const glm::quat* rotation) {
    Entity& instance = *copy;
    Adopt(std::move(copy), parent ? &parent->GetEntity() : nullptr);
    if (position) {
        instance.transform_.SetPositionAndRotation(*position, *rotation);
    }
    RefreshActivation(instance);
    return instance;
}

} // namespace sky::platform
