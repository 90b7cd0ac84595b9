/*
 * Joins the world's list of live world texts on enable and leaves it on disable.
 */
#include "platform/ui/WorldText.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

void WorldText::OnEnable() {
    UiSystem::Of(GetWorld()).WorldTexts().Add(*this);
}

void WorldText::OnDisable() {
    // Find instead of Of: switching a text off must not add an interface system to a world that
    // has none.
    if (UiSystem* system = UiSystem::Find(GetWorld())) {
        system->WorldTexts().Remove(*this);
    }
}

void WorldText::Describe(TypeInfo<WorldText>& t) {
    t.Field("text", &WorldText::text);
    t.Field("color", &WorldText::color);
    t.Field("size", &WorldText::size);
    t.Field("alignment", &WorldText::alignment);
    t.Field("background", &WorldText::background);
}

} // namespace sky::platform
