#include "platform/services/FileAnalytics.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/SwitchedAnalytics.h"
#include "platform/settings/Settings.h"

namespace sky::platform {

void InstallFileAnalytics(World& world, const FileAnalyticsSetup& setup) {
    JsonLinesOptions options;
    // NOTE: the sink lives in the world's analytics service, so it never outlives the world it reads.
    options.gameSeconds = [&world] { return world.GetTime().Now(); };
    options.wallClock = setup.wallClock;
    options.rotateBytes = setup.rotateBytes;
    auto file = std::make_unique<JsonLinesAnalytics>(setup.path, std::move(options));
    Analytics& analytics = Analytics::Of(world);
    if (setup.switchKey.empty()) {
        analytics.SetSink(std::move(file));
        return;
    }
    analytics.SetSink(std::make_unique<SwitchedAnalytics>(std::move(file), [&world, key = setup.switchKey] {
        return world.GetSettings().GetInt(key, 1) != 0;
    }));
}

} // namespace sky::platform
