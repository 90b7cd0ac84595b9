/*
 * Collects reset callbacks and runs them in registration order.
 */
#include "platform/core/ProgramStatics.h"

#include <vector>

namespace sky::platform::ProgramStatics {

namespace {
std::vector<void (*)()>& Resets() {
    // Built on first call, so static initialisers in other files can register at any point during
    // start-up.
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

bool RegisterReset(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void ResetAll() {
    // A reset must not call RegisterReset: growing the vector would invalidate this loop.
    for (void (*reset)() : Resets()) {
        reset();
    }
}

} // namespace sky::platform::ProgramStatics
