// Program-wide values (the current level index, for one) register how to reset themselves, so
// that a test fixture can start every test as a freshly started program would.
#pragma once

namespace sky::platform::ProgramStatics {

// Returns true so that it can initialise a static flag next to the value it resets.
bool RegisterReset(void (*reset)());
void ResetAll();

} // namespace sky::platform::ProgramStatics
