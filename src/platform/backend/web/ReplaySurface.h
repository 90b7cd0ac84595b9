// ReplaySurface: the canvas as a recorded session saw its screen. The renderer draws into the
// canvas, but the sizes and the mode it reports are the ones the session had, changed at the
// point of the frame where they changed there (before the step for a screen resized between
// frames, while drawing for a resolution request that was honoured), so the game lays out and
// aims exactly as it did when the session was played, whatever size this page has; the picture
// is stretched to the page. The game's own resolution requests are taken and answered from the
// record, the way the headless replay answers them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend/SessionRecord.h"
#include "platform/backend/gl/RenderSurface.h"

namespace sky::platform {

class CanvasSurface;
class World;

class ReplaySurface final : public RenderSurface {
public:
    // All three must outlive the surface. Sizes the canvas to the session's first screen.
    ReplaySurface(CanvasSurface& canvas, const SessionRecord& record, const World& world);

    [[nodiscard]] glm::ivec2 DrawableSize() const override { return {size_.width, size_.height}; }
    [[nodiscard]] FullScreenMode Mode() const override { return size_.mode; }
    // A request the game makes while drawing: the record says what came of it in this frame.
    void Resize(int width, int height, FullScreenMode mode) override;
    [[nodiscard]] int QueryGraphicsMemory() const override { return record_.header.graphicsMemory; }

    // Before stepping `frame`: the sizes the session's screen had taken by then, given to the
    // game's screen too.
    void BeforeStep(Screen& screen, std::int64_t frame);

private:
    void Apply(std::int64_t frame, ScreenChangeAt at);

    CanvasSurface& canvas_;
    const SessionRecord& record_;
    const World& world_;
    ScreenSize size_;
    std::size_t next_ = 0;
};

} // namespace sky::platform
