// PageState: what the page's script (and the browser test) can read of the running game, kept in
// window.skythrowTestState and refreshed after every frame: the frame, whether the start menu is
// shown and where its PLAY button is (CSS pixels from the page's top-left), the level index, the
// player's throws and the fastest a thrown weapon has flown, the sections the player passed, the
// time spent in each phase of the step (window.skythrowTestState.profile), and every event as the headless
// trace writes it (window.skythrowTrace, one JSON text a line).
#pragma once

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/StepProfile.h"
#include "platform/physics/StepProfiling.h"

namespace sky::platform {
class World;
}
namespace sky::runner {
class EventTrace;
}

namespace sky::app {

class PageState {
public:
    explicit PageState(platform::World& world);
    ~PageState();
    PageState(const PageState&) = delete;
    PageState& operator=(const PageState&) = delete;

    // Reads the frame just stepped and hands it to the page.
    void Publish();
    // The centre of a shown button that runs `operation`, as fractions of the screen from the
    // top-left (what window.skythrowLocate gives the page), or (-1, -1) when none is shown.
    [[nodiscard]] glm::vec2 Locate(std::string_view operation) const;

private:
    platform::World& world_;
    std::ostringstream traceText_;
    std::unique_ptr<runner::EventTrace> trace_;
    platform::StepProfile profile_;
    platform::StepProfiling profiling_{world_, profile_};
    std::array<double, platform::StepProfile::PhaseCount> phaseMs_{};
    double fastestWeapon_ = 0.0;
};

} // namespace sky::app
