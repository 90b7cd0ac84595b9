// ReplayTextEdits: a recorded session's typing played again: each edit goes to the field being
// edited before the step of the frame it was recorded in, as the window handed it over between
// frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend/SessionRecord.h"
#include "platform/backend/TextEdit.h"

namespace sky::platform {

class ReplayTextEdits {
public:
    // `record` must outlive this.
    explicit ReplayTextEdits(const SessionRecord& record) : record_(record) {}

    // Before stepping `frame`: the edits typed up to then.
    void BeforeStep(World& world, std::int64_t frame) {
        const auto& edits = record_.textEdits;
        for (; next_ < edits.size() && edits[next_].frame <= frame; ++next_) {
            ApplyTextEdit(world, edits[next_].edit);
        }
    }

private:
    const SessionRecord& record_;
    std::size_t next_ = 0;
};

} // namespace sky::platform
