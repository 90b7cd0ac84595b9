// Every component type the game's scenes name, engine and game alike, registered in one call so
// that the window, the headless runner, the tools, the tests and the benchmarks all load the
// same files the same way. Depends on each folder's Register<Folder>Types().
#pragma once

namespace sky::runner {

// Makes every engine and game component findable by its class name; calling it again is harmless.
void RegisterGameTypes();

} // namespace sky::runner
