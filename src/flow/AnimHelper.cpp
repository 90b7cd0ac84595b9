#include "flow/AnimHelper.h"

#include "platform/anim/Animator.h"

namespace sky::flow {

using platform::Animator;

void AnimHelper::Start() {
    // Hashed here rather than at construction: the scene sets startAnim after that.
    if (Animator* animator = anim.Get()) {
        animator->SetTrigger(Animator::StringToHash(startAnim));
    }
}

void AnimHelper::Describe(platform::TypeInfo<AnimHelper>& t) {
    t.Field("anim", &AnimHelper::anim);
    t.Field("startAnim", &AnimHelper::startAnim);
}

} // namespace sky::flow
