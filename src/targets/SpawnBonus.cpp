/*
 * A contact passes two gates, a set template and the "Ground" tag, before anything happens. The
 * feedback then plays, the pool is asked for a bonus by the template's name, and the bonus is
 * placed, turned and switched on.
 */
#include "targets/SpawnBonus.h"

#include <string_view>

#include "flow/CountPoints.h"
#include "flow/ObjectPooler.h"
#include "flow/ZoneType.h"
#include "platform/core/Entity.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/Collision.h"

namespace sky::targets {

namespace {

constexpr std::string_view GroundTag = "Ground";

} // namespace

void SpawnBonus::Awake() {
    platform::InitializeIfSet(CollisionFeedback, GetEntity());
}

void SpawnBonus::OnCollisionEnter(const platform::Collision& collision) {
    const platform::Entity& ground = collision.GetEntity();
    const platform::Entity* bonusItem = bonusTemplate.Get();
    if (bonusItem == nullptr || ground.GetTag() != GroundTag) {
        return;
    }
    const auto* zone = ground.GetComponent<flow::CountPoints>();
    const glm::vec3 own = GetTransform().GetPosition();
    // Comes before the pool is asked, so a landing still gets its feedback when there is no pool
    // or it yields no bonus.
    platform::PlayIfSet(CollisionFeedback, own, 1.0f);
    flow::ObjectPooler* pool = flow::ObjectPooler::SharedInstance();
    platform::Entity* bonus = pool != nullptr ? pool->GetPooledObjectByName(bonusItem->GetName()) : nullptr;
    if (bonus == nullptr) {
        return;
    }
    // Faces the player across an opponent's section, down the course otherwise.
    const float yaw = zone != nullptr && zone->curZone == flow::ZoneType::ENEMY ? 180.0f : 0.0f;
    // Only x and z come from the body: one that lands at (3, 0.8, 12) leaves its bonus at (3, 0.5,
    // 12).
    bonus->GetTransform().SetPosition({own.x, BonusHeight, own.z});
    bonus->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    // Activated last, so the bonus is already in place and turned when it comes on.
    bonus->SetActive(true);
}

void SpawnBonus::Describe(platform::TypeInfo<SpawnBonus>& t) {
    t.Field("bonusTemplate", &SpawnBonus::bonusTemplate);
    t.Field("CollisionFeedback", &SpawnBonus::CollisionFeedback);
}

} // namespace sky::targets
