// A sink that passes reports on to another only while a switch says so: the player's stored
// choice to share play statistics, asked at every report so that turning it off takes effect at
// once. Depends on the sink interface only.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/services/AnalyticsSink.h"

namespace sky::platform {

class SwitchedAnalytics final : public AnalyticsSink {
public:
    // `isOn` is asked before each report; while it says no, `inner` hears nothing (a file sink
    // then never creates its file).
    SwitchedAnalytics(std::unique_ptr<AnalyticsSink> inner, std::function<bool()> isOn)
        : inner_(std::move(inner)), isOn_(std::move(isOn)) {}

    void LevelStart(int level) override {
        if (isOn_()) {
            inner_->LevelStart(level);
        }
    }
    void LevelFinish(bool won, float score) override {
        if (isOn_()) {
            inner_->LevelFinish(won, score);
        }
    }

    [[nodiscard]] AnalyticsSink& Inner() const { return *inner_; }

private:
    std::unique_ptr<AnalyticsSink> inner_;
    std::function<bool()> isOn_;
};

} // namespace sky::platform
