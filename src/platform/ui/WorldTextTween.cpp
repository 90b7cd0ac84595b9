/*
 * Starts a text tween from two callbacks, one reading the text's current letters and one writing
 * each frame's letters back.
 */
#include "platform/ui/WorldTextTween.h"

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/WorldText.h"

namespace sky::platform {

TweenSetup TweenWorldText(WorldText& text, std::string_view to, float seconds, ScrambleMode scramble,
                          std::string_view scrambleChars) {
    // The callbacks outlive this call, so they hold a Ref and look the text up each time.
    const Ref<WorldText> target = text;
    const auto shown = [target]() -> std::string_view {
        const WorldText* live = target.Get();
        return live != nullptr ? std::string_view(live->text) : std::string_view();
    };
    const auto show = [target](std::string_view frame) {
        if (WorldText* live = target.Get()) {
            live->text.assign(frame);
        }
    };
    TweenSystem& tweens = TweenSystem::Of(text.GetWorld());
    // This must come before the new tween starts, as both are tied to the same text.
    tweens.KillTweensOf(text);
    return tweens.Text(text, shown, show, to, seconds, scramble, scrambleChars);
}

} // namespace sky::platform
