#include "flow/CountPoints.h"

#include "flow/GameTags.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/physics/Collider.h"

namespace sky::flow {

void CountPoints::OnTriggerEnter(platform::Collider& other) {
    if (other.GetEntity().GetTag() != GameTags::Bomb) {
        return;
    }
    // NOTE: nothing counts "PointEnemy"; the enemies' score on the display stays as it is.
    const std::string_view point = curZone == ZoneType::PLAYER ? PointEnemy : PointUser;
    platform::RaiseGameEvent(GetWorld().Events(), point);
}

void CountPoints::Describe(platform::TypeInfo<CountPoints>& t) {
    t.Field("curZone", &CountPoints::curZone);
}

} // namespace sky::flow
