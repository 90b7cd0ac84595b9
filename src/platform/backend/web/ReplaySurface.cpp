// The changes are walked in the record's order, as the headless replay walks them.
#include "platform/backend/web/ReplaySurface.h"

#include "platform/backend/web/CanvasSurface.h"
#include "platform/core/World.h"

namespace sky::platform {

ReplaySurface::ReplaySurface(CanvasSurface& canvas, const SessionRecord& record, const World& world)
    : canvas_(canvas), record_(record), world_(world), size_(record.header.screen) {
    canvas_.Pin({size_.width, size_.height});
}

void ReplaySurface::Resize(int width, int height, FullScreenMode mode) {
    (void)width;
    (void)height;
    (void)mode;
    Apply(world_.GetTime().FrameCount(), ScreenChangeAt::Drawn);
}

void ReplaySurface::BeforeStep(Screen& screen, std::int64_t frame) {
    Apply(frame, ScreenChangeAt::BeforeStep);
    if (screen.GetWidth() != size_.width || screen.GetHeight() != size_.height ||
        screen.GetMode() != size_.mode) {
        screen.SetSize(size_.width, size_.height, size_.mode);
    }
}

void ReplaySurface::Apply(std::int64_t frame, ScreenChangeAt at) {
    // Within a frame the change before the step comes first.
    while (next_ < record_.screens.size()) {
        const RecordedScreen& change = record_.screens[next_];
        if (change.frame > frame || (change.frame == frame && change.at != at)) {
            break;
        }
        size_ = change.size;
        ++next_;
    }
    canvas_.Pin({size_.width, size_.height});
}

} // namespace sky::platform
