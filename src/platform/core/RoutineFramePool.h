// RoutineFramePool: where routines' coroutine frames live. Game code starts routines from events
// all through play (a ranking check per checkpoint, a fade per screen), and every start would
// otherwise take its frame from the heap: frames are kept in lists by size for the next routine of
// that size instead. The pool only grows, to the most frames of each size alive at once; frames
// larger than it serves go to the heap and back. One thread, like the game.
#pragma once

#include <cstddef>

namespace sky::platform {

[[nodiscard]] void* AllocateRoutineFrame(std::size_t size);
// `size` is the size the frame was allocated with.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

} // namespace sky::platform
