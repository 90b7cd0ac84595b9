// ShownForTag: shows one part of a template's copy only on the copy whose root carries a tag,
// such as the marker at the feet of the player's thrower, which every thrower's template holds
// and only the one tagged "Player" shows. Decided once, when the copy wakes. Depends on the
// object model only.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::ui {

class ShownForTag final : public platform::Component {
public:
    /* SETTINGS */
    // The part shown or hidden.
    platform::Ref<platform::Entity> target;
    // The tag the root of this entity's hierarchy must carry for the part to show. Usually
    // "Player".
    std::string tag = "Player";

    void Awake() override;

    static void Describe(platform::TypeInfo<ShownForTag>& t);
};

} // namespace sky::ui
