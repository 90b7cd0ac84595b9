#include "platform/backend/ReplayScreen.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

void ReplayScreen::DrawFrame(World& world) {
    Screen& screen = RenderSystem::Of(world).GetScreen();
    (void)screen.TakeRequest();
    Apply(screen, world.GetTime().FrameCount(), ScreenChangeAt::Drawn);
}

void ReplayScreen::Apply(Screen& screen, std::int64_t frame, ScreenChangeAt at) {
    // The changes are in frame order, and within a frame the one before the step comes first.
    while (next_ < record_.screens.size()) {
        const RecordedScreen& change = record_.screens[next_];
        if (change.frame > frame || (change.frame == frame && change.at != at)) {
            return;
        }
        screen.SetSize(change.size.width, change.size.height, change.size.mode);
        ++next_;
    }
}

} // namespace sky::platform
