#include "flow/ObjectPooler.h"

#include <algorithm>
#include <string>

#include "platform/core/CloneName.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky::flow {

using platform::Entity;
using platform::Ref;
using platform::Transform;

namespace {

Ref<ObjectPooler> sharedInstance;

} // namespace

ObjectPooler* ObjectPooler::SharedInstance() {
    return sharedInstance.Get();
}

/* LOOKUPS */

Entity* ObjectPooler::GetPooledObjectByTag(std::string_view tag) {
    return Lookup([tag](const Entity& entity) { return entity.CompareTag(tag); });
}

Entity* ObjectPooler::GetPooledObjectByName(std::string_view name) {
    return Lookup([name](const Entity& entity) { return StringsMatch(entity.GetName(), name); });
}

Entity* ObjectPooler::GetPooledObject(SearchPoolTag search, std::string_view key) {
    return search == SearchPoolTag::Name ? GetPooledObjectByName(key) : GetPooledObjectByTag(key);
}

// Two passes with one test: a free copy that matches, else a new copy of the first expandable
// entry whose template matches. Neither pass allocates unless it expands.
template <class Matches> Entity* ObjectPooler::Lookup(Matches&& matches) {
    FillOnce();
    for (const Ref<Entity>& pooled : pooledObjects_.View()) {
        Entity* entity = pooled.Get();
        // NOTE: a copy whose destroy is due at the end of this frame still exists, but handing
        // it out would give the requester something that vanishes under it: it counts as taken.
        // (Checked last, as it walks up the parents.)
        if (entity && !entity->IsActiveInHierarchy() && matches(*entity) && !entity->IsDestroyRequested()) {
            return entity;
        }
    }
    for (const ObjectPoolItem& item : itemsToPool) {
        const Entity* original = item.objectToPool.Get();
        if (item.shouldExpand && original && matches(*original)) {
            Entity& copy = MakeCopy(*original);
            pooledObjects_.Add(Ref<Entity>(copy));
            return &copy;
        }
    }
    return nullptr;
}

bool ObjectPooler::StringsMatch(std::optional<std::string_view> candidate,
                                std::optional<std::string_view> wanted) {
    if (!candidate) {
        return !wanted;
    }
    if (!wanted) {
        return false;
    }
    return platform::NamesMatchWithoutCloneSuffix(*candidate, *wanted);
}

/* RETURNS */

void ObjectPooler::ReturnToPool(Entity& entity) {
    if (DestroyOnReturn) {
        Forget(entity);
        GetWorld().Destroy(entity);
        return;
    }
    Transform* parent = parentPooledObj.Get();
    if (entity.GetTransform().GetParent() != parent) {
        entity.GetTransform().SetParent(parent, true);
    }
    entity.SetActive(false);
}

void ObjectPooler::DisableAll() {
    // A copy's OnDisable may return (and so forget) or request copies meanwhile.
    pooledObjects_.ForEach([](const Ref<Entity>& pooled) {
        if (Entity* entity = pooled.Get()) {
            entity->SetActive(false);
        }
    });
}

void ObjectPooler::Forget(const Entity& entity) {
    // PooledObjects shows every slot: outside DisableAll the gap closes at once.
    if (pooledObjects_.Remove(&entity)) {
        pooledObjects_.CloseGaps();
    }
}

/* FILLING */

void ObjectPooler::FillOnce() {
    if (filled_) {
        return;
    }
    // Set first: a copy that asks the pool while it wakes finds what has been made so far.
    filled_ = true;
    std::size_t planned = pooledObjects_.Slots();
    for (const ObjectPoolItem& item : itemsToPool) {
        planned += static_cast<std::size_t>(std::max(item.amountToPool, 0));
    }
    pooledObjects_.Reserve(planned);

    const std::size_t entries = itemsToPool.size();
    for (std::size_t i = 0; i < entries; ++i) {
        const Entity* original = itemsToPool[i].objectToPool.Get();
        const int amount = itemsToPool[i].amountToPool;
        const platform::LogTag pool{"POOL", GetName()};
        if (original == nullptr) {
            platform::Log::Error(pool, "itemsToPool[", i,
                                 "] has no objectToPool; nothing is made or found for it");
            continue;
        }
        if (amount < 0) {
            platform::Log::Error(pool, "itemsToPool[", i, "] asks for ", amount, " copies of [",
                                 original->GetName(), "]; none made");
            continue;
        }
        for (int n = 0; n < amount; ++n) {
            pooledObjects_.Add(Ref<Entity>(MakeCopy(*original)));
        }
    }
}

Entity& ObjectPooler::MakeCopy(const Entity& original) {
    // Instantiated as the template is, then switched off: a copy of an active template wakes
    // once here (Awake, OnEnable, OnDisable) and starts when it is first placed.
    Entity& copy = GetWorld().Instantiate(original, parentPooledObj.Get());
    copy.SetActive(false);
    return copy;
}

/* LIFECYCLE */

void ObjectPooler::Awake() {
    sharedInstance = this;
}

void ObjectPooler::Start() {
    FillOnce();
}

void ObjectPooler::OnDestroy() {
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

void ObjectPooler::Describe(platform::TypeInfo<ObjectPooler>& t) {
    t.Field("parentPooledObj", &ObjectPooler::parentPooledObj);
    t.Field("itemsToPool", &ObjectPooler::itemsToPool);
    t.Field("DestroyOnReturn", &ObjectPooler::DestroyOnReturn);
    t.Operation("DisableAll", &ObjectPooler::DisableAll);
}

} // namespace sky::flow
