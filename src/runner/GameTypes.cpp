// Each folder registers its own types; this only calls them all, engine first.
#include "runner/GameTypes.h"

#include "flow/FlowTypes.h"
#include "platform/scenefile/EngineTypes.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::runner {

void RegisterGameTypes() {
    platform::RegisterEngineTypes();
    flow::RegisterFlowTypes();
    ui::RegisterPresentationTypes();
    targets::RegisterTargetsTypes();
    throwing::RegisterThrowingTypes();
}

} // namespace sky::runner
