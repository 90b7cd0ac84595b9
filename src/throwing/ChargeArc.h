// ChargeArc: shows the player how far the throw being charged will go. While the thrower holds,
// it lays the thrower's aim dots along the flight the weapon would take if released now (the
// launch the thrower makes: one push of the current power, then gravity), from the hand to where
// the flight comes down to the thrower's feet; otherwise the dots fold away. Drawing only: it
// moves nothing with a body and draws nothing from the world's random, so a course plays the
// same with it or without it. Depends on the thrower, its weapon and the physics world's gravity.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::throwing {

class ThrowController;

class ChargeArc final : public platform::Component {
public:
    /* SETTINGS */
    // Longest flight the dots cover, in seconds; a flight that stays up longer is shown only
    // this far. Usually 2.
    float maxSeconds = 2.0f;
    // Scale of a shown dot, world units across. Usually 0.22.
    float dotSize = 0.22f;

    /* RUN-TIME STATE */
    // Dots laid along the arc in the last frame; 0 while folded away.
    [[nodiscard]] int ShownDots() const { return shownDots_; }

    /* LIFECYCLE */
    void Start() override;
    // After the thrower's Update has charged the power for this frame.
    void LateUpdate() override;

    static void Describe(platform::TypeInfo<ChargeArc>& t);

private:
    // Lays the dots, false (nothing moved) when the thrower holds no weapon it could launch.
    bool LayAlongFlight(const ThrowController& thrower);
    void FoldAway(const ThrowController& thrower);

    platform::Ref<ThrowController> thrower_;
    int shownDots_ = 0;
    // The dots are folded away already, so a frame without a charge touches none of them.
    bool folded_ = false;
};

} // namespace sky::throwing
