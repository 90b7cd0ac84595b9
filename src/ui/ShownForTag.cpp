/*
 * On waking, makes the target active or inactive by comparing the root's tag with the wanted one;
 * with no target set, nothing is changed.
 */
#include "ui/ShownForTag.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace sky::ui {

using namespace platform;

void ShownForTag::Awake() {
    Entity* part = target.Get();
    if (part == nullptr) {
        return;
    }
    const Entity& root = GetTransform().GetRoot().GetEntity();
    part->SetActive(root.GetTag() == tag);
}

void ShownForTag::Describe(TypeInfo<ShownForTag>& t) {
    t.Field("target", &ShownForTag::target);
    t.Field("tag", &ShownForTag::tag);
}

} // namespace sky::ui
