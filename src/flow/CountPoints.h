// CountPoints: a scoring zone for bombs. A bomb that lands in the enemies' zone is a point for
// the player ("PointUser"), one in the player's zone a point for the enemies ("PointEnemy").
// Depends on the trigger callbacks of the physics layer and on the event bus.
#pragma once

#include <string_view>

#include "flow/GameEvents.h"
#include "flow/ZoneType.h"
#include "platform/core/Component.h"

namespace sky::flow {

class CountPoints final : public platform::Component {
public:
    static constexpr std::string_view PointUser = GameEvents::PointUser;
    static constexpr std::string_view PointUser3 = GameEvents::PointUser3;
    static constexpr std::string_view PointEnemy = GameEvents::PointEnemy;

    /* SETTINGS */
    // Whose side this zone is on; decides who a bomb in it scores for. Usually ENEMY.
    ZoneType curZone = ZoneType::ENEMY;

    // Only entities tagged "Bomb" score; everything else passes through unnoticed.
    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeInfo<CountPoints>& t);
};

} // namespace sky::flow
