// Where input comes from: the platform layer (SDL on device), a script in tests and tools.
// Input polls its backend once at the start of each frame. Depends on InputEventBuffer.
#pragma once

#include <cstdint>

#include "platform/input/InputEventBuffer.h"

namespace sky::platform {

class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Appends, in the order they happened, the events since the previous poll. `frame` is the
    // frame being started (1 for the first). Must not allocate: it runs every frame.
    virtual void Poll(std::int64_t frame, InputEventBuffer& out) = 0;
};

} // namespace sky::platform
