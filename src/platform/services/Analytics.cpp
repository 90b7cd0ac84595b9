/*
 * Finds or creates the world's analytics service and swaps the sink behind it.
 */
#include "platform/services/Analytics.h"

#include "platform/core/World.h"

namespace sky::platform {

Analytics& Analytics::Of(World& world) {
    if (Analytics* analytics = world.GetSystem<Analytics>()) {
        return *analytics;
    }
    return world.AddSystem<Analytics>();
}

Analytics::Analytics() : sink_(std::make_unique<NullAnalytics>()) {}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    // sink_ must never be null: LevelStart and LevelFinish dereference it unchecked.
    sink_ = sink ? std::move(sink) : std::make_unique<NullAnalytics>();
}

} // namespace sky::platform
