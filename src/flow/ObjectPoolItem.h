// ObjectPoolItem: one entry of the object pool's configuration: which template to copy, how
// many copies to make up front, and whether requests may make more. A described record, set on
// the pool's entity in the scene.
#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace sky::flow {

struct ObjectPoolItem {
    // The template copied (a template file, or an entity of the scene); its tag and its name
    // are what requests search for.
    platform::Ref<platform::Entity> objectToPool;
    // Copies made when the pool fills, before the first request. Enough for the longest level.
    int amountToPool = 0;
    // When no free copy is left, a request may make one more (the only copies made in play).
    bool shouldExpand = false;

    static void Describe(platform::TypeInfo<ObjectPoolItem>& t) {
        t.Field("objectToPool", &ObjectPoolItem::objectToPool);
        t.Field("amountToPool", &ObjectPoolItem::amountToPool, {0, 500});
        t.Field("shouldExpand", &ObjectPoolItem::shouldExpand);
    }
};

} // namespace sky::flow
