// ObjectPooler: the scene's pool of inactive copies of templates (sections, bombs, bonuses),
// made before the first request so that play does not instantiate. Requesters take a free copy
// by tag or by name, activate and place it, and give it back with ReturnToPool. Everyone
// reaches the pool through SharedInstance(). Depends on the core (cloning, activation,
// re-parenting) and the log.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flow/ObjectPoolItem.h"
#include "flow/SearchPoolTag.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/RemovableList.h"
#include "platform/core/Transform.h"

namespace sky::flow {

class ObjectPooler final : public platform::Component {
public:
    /* SETTINGS */
    // Parent of every copy the pool makes and of every entity returned to it; without one they
    // sit at the scene root.
    platform::Ref<platform::Transform> parentPooledObj;
    // What to copy, in order: the order copies are made in and expansion looks in.
    std::vector<ObjectPoolItem> itemsToPool;
    // Returned entities are destroyed instead of kept. Usually false.
    bool DestroyOnReturn = false;

    /* STATE */
    // Every copy the pool owns, in creation order: made by the fill, grown by expansion, shrunk
    // only by returns that destroy. Copies destroyed by someone else read null and are skipped
    // (and so does a slot given up during DisableAll, until the walk ends).
    [[nodiscard]] std::span<const platform::Ref<platform::Entity>> PooledObjects() const {
        return pooledObjects_.View();
    }

    // The pool every requester uses: the last one created, null once that one is destroyed.
    [[nodiscard]] static ObjectPooler* SharedInstance();

    /* LOOKUPS — a free copy (one that still exists, is not active in the hierarchy and is not
       due to be destroyed), or null. The copy comes inactive; the requester activates and places it. The
       first lookup fills the pool if its Start has not run yet. */
    // The first free copy carrying the tag; else a new copy of the first expandable entry whose
    // template carries it (entries that do not expand are passed over).
    [[nodiscard]] platform::Entity* GetPooledObjectByTag(std::string_view tag);
    // As by tag, matching names with StringsMatch: a template's name finds its copies.
    [[nodiscard]] platform::Entity* GetPooledObjectByName(std::string_view name);
    // The lookup a requester's SearchPoolTag setting names, with the tag or the name as `key`.
    [[nodiscard]] platform::Entity* GetPooledObject(SearchPoolTag search, std::string_view key);

    // The name comparison of the name lookup. Absent stands for a name that is gone with its
    // entity: two absent names match, an absent candidate matches nothing. Otherwise every
    // "(Clone)" is taken out of `candidate` (copies are named after their template with it
    // appended) and the rest must equal `wanted` exactly; `wanted` is used as it is, so a
    // copy's full name finds nothing.
    [[nodiscard]] static bool StringsMatch(std::optional<std::string_view> candidate,
                                           std::optional<std::string_view> wanted);

    /* RETURNS */
    // Gives an entity back: re-parented under parentPooledObj (keeping its world pose) and
    // deactivated, or, with DestroyOnReturn, dropped from the pool and destroyed.
    void ReturnToPool(platform::Entity& entity);
    // Deactivates every copy, wherever it is parented; parents stay as they are.
    void DisableAll();

    /* LIFECYCLE */
    // Becomes the shared instance.
    void Awake() override;
    // Fills the pool, unless a request already did.
    void Start() override;
    void OnDestroy() override;

    static void Describe(platform::TypeInfo<ObjectPooler>& t);

private:
    // Makes every entry's planned copies, once, whichever of Start and the first request
    // comes first.
    void FillOnce();
    // One inactive copy under parentPooledObj.
    platform::Entity& MakeCopy(const platform::Entity& original);
    void Forget(const platform::Entity& entity);
    template <class Matches> platform::Entity* Lookup(Matches&& matches);

    bool filled_ = false;
    // A copy's OnDisable may return or request copies while DisableAll walks them.
    platform::RemovableList<platform::Ref<platform::Entity>> pooledObjects_;
};

} // namespace sky::flow
