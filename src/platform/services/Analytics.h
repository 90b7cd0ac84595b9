// Analytics: the world's analytics service, reached from any component as
// Analytics::Of(GetWorld()). It passes level reports to its sink: the do-nothing one until the
// game installs the file sink at start-up (tests install a RecordingAnalytics), so a reporter
// never checks whether analytics exist.
#pragma once

#include <memory>
#include <utility>

#include "platform/core/FrameSystem.h"
#include "platform/services/AnalyticsSink.h"

namespace sky::platform {

class World;

// A frame system only to live in the world's slot; it has no per-frame work.
class Analytics final : public FrameSystem {
public:
    // The world's service, added (with the do-nothing sink) on first use.
    [[nodiscard]] static Analytics& Of(World& world);

    Analytics();

    void LevelStart(int level) { sink_->LevelStart(level); }
    void LevelFinish(bool won, float score) { sink_->LevelFinish(won, score); }

    // Replaces the sink; null puts the do-nothing one back.
    void SetSink(std::unique_ptr<AnalyticsSink> sink);
    // Makes and installs a sink, handing it back for the caller to read (a test's recorder).
    template <class S, class... Args> S& Install(Args&&... args) {
        auto sink = std::make_unique<S>(std::forward<Args>(args)...);
        S& installed = *sink;
        sink_ = std::move(sink);
        return installed;
    }
    [[nodiscard]] AnalyticsSink& Sink() const { return *sink_; }

private:
    std::unique_ptr<AnalyticsSink> sink_;
};

} // namespace sky::platform
