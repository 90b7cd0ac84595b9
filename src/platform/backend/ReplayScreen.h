// ReplayScreen: the render step of a headless replay. It draws nothing and gives the game the
// screen sizes the recorded session had, at the point of the frame where they changed there:
// before the step for a window resized between frames, while drawing for a resolution request
// the window honoured. A request the game makes is taken, as the window took it; what came of it
// is in the record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend/SessionRecord.h"
#include "platform/render/RenderBackend.h"

namespace sky::platform {

class ReplayScreen final : public RenderBackend {
public:
    // `record` must outlive the backend.
    explicit ReplayScreen(const SessionRecord& record) : record_(record) {}

    // Before stepping `frame`: the sizes the window had taken by then.
    void BeforeStep(Screen& screen, std::int64_t frame) { Apply(screen, frame, ScreenChangeAt::BeforeStep); }
    void DrawFrame(World& world) override;

private:
    void Apply(Screen& screen, std::int64_t frame, ScreenChangeAt at);

    const SessionRecord& record_;
    std::size_t next_ = 0;
};

} // namespace sky::platform
