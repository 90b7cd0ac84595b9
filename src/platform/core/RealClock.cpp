#include "platform/core/RealClock.h"

#include <chrono>
#include <thread>

namespace sky::platform {

namespace {

class SteadyRealClock final : public RealClock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void Sleep(double seconds) override {
        if (seconds > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    }
};

} // namespace

RealClock& RealClock::Steady() {
    // Holds no state, so one instance serves every world and needs no reset between runs.
    static SteadyRealClock steady;
    return steady;
}

} // namespace sky::platform
