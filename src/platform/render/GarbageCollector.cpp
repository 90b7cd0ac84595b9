/*
 * Counts calls to Collect and frees nothing; the reset registered during static initialisation
 * sets the count back to zero.
 */
#include "platform/render/GarbageCollector.h"

#include "platform/core/ProgramStatics.h"

namespace sky::platform::GarbageCollector {

namespace {
int collectCount = 0;
[[maybe_unused]] const bool registered = ProgramStatics::RegisterReset([] { collectCount = 0; });
} // namespace

void Collect() {
    ++collectCount;
}

int CollectCount() {
    return collectCount;
}

} // namespace sky::platform::GarbageCollector
