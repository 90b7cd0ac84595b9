// RecordingInput: an input backend that passes on another backend's events unchanged and writes
// each one, with its frame, to a session recorder. It sees the events exactly as the world's
// Input applies them (after the frame buffer's capacity), so a replay of them is the same input.
#pragma once

#include "platform/backend/SessionRecorder.h"
#include "platform/input/InputBackend.h"

namespace sky::platform {

class RecordingInput final : public InputBackend {
public:
    // Both must outlive this backend.
    RecordingInput(InputBackend& source, SessionRecorder& recorder) : source_(source), recorder_(recorder) {}

    void Poll(std::int64_t frame, InputEventBuffer& out) override {
        const int before = out.Size();
        source_.Poll(frame, out);
        for (int i = before; i < out.Size(); ++i) {
            recorder_.Input(frame, out[i]);
        }
    }

private:
    InputBackend& source_;
    SessionRecorder& recorder_;
};

} // namespace sky::platform
