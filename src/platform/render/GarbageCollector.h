// GarbageCollector: the game asks for a full collection at calm moments (a level just won).
// C++ frees as it goes, so there is nothing to collect; the call stays so the game reads as it
// was designed, and counts itself so tests can see when it was asked.
#pragma once

namespace sky::platform::GarbageCollector {

// Nothing to free: only counted.
void Collect();
// Calls since the program started (test fixtures reset it).
[[nodiscard]] int CollectCount();

} // namespace sky::platform::GarbageCollector
