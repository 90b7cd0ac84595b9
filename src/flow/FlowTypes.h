// Registers the game-flow components with the reflection registry, so scene files can name them.
#pragma once

namespace sky::flow {

void RegisterFlowTypes();

} // namespace sky::flow
