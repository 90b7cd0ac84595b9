// SpawnBonus: a falling body that leaves a bonus item where it lands. Every contact with the
// "Ground" takes a bonus of the template's name from the object pool and stands it there, turned
// towards the player's side of the section. Depends on physics contacts, the object pool and the
// scoring zones (CountPoints).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class FeedbackSet;
}

namespace sky::targets {

class SpawnBonus final : public platform::Component {
public:
    // Height the bonus stands at, world units.
    static constexpr float BonusHeight = 0.5f;

    /* SETTINGS */
    // The bonus item; its name is the pool entry asked for. Unset: nothing is placed.
    platform::Ref<platform::Entity> bonusTemplate;
    // Played at the body's position on each landing; optional.
    platform::Ref<platform::FeedbackSet> CollisionFeedback;

    /* CONTACTS */
    // NOTE: every new contact with the ground places another bonus, bounces included.
    void OnCollisionEnter(const platform::Collision& collision) override;
    void Awake() override;

    static void Describe(platform::TypeInfo<SpawnBonus>& t);
};

} // namespace sky::targets
