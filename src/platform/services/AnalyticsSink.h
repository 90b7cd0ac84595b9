// Where level reports go: the publisher's analytics service, a file, a test's recorder, or
// nowhere. NullAnalytics is the nowhere, so callers never check for a missing service.
#pragma once

namespace sky::platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // A level began; `level` is its index counted from 0.
    virtual void LevelStart(int level) = 0;
    // A level ended; `score` as the game counts it.
    virtual void LevelFinish(bool won, float score) = 0;
};

// Accepts every report and keeps none.
class NullAnalytics final : public AnalyticsSink {
public:
    void LevelStart(int level) override { (void)level; }
    void LevelFinish(bool won, float score) override {
        (void)won;
        (void)score;
    }
};

} // namespace sky::platform
