// ReplayTextEdits: a recorded session's typing played again: each edit goes to the field being
// edited before the step of the frame it was recorded in, as the window handed it over between
// frames. A replay that is itself recorded writes each edit again at the frame it reached the
// field, so the new session types what the old one did.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend/SessionRecord.h"
#include "platform/backend/SessionRecorder.h"
#include "platform/backend/TextEdit.h"

namespace sky::platform {

class ReplayTextEdits {
public:
    // `record` must outlive this.
    explicit ReplayTextEdits(const SessionRecord& record) : record_(record) {}

    // Before stepping `frame`: the edits typed up to then, each written to `recorder` if any.
    void BeforeStep(World& world, std::int64_t frame, SessionRecorder* recorder = nullptr) {
        const auto& edits = record_.textEdits;
        for (; next_ < edits.size() && edits[next_].frame <= frame; ++next_) {
            ApplyTextEdit(world, edits[next_].edit);
            if (recorder != nullptr) {
                recorder->Text(frame, edits[next_].edit);
            }
        }
    }

private:
    const SessionRecord& record_;
    std::size_t next_ = 0;
};

} // namespace sky::platform
