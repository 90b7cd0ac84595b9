#include "platform/kit/PointsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sky::platform {

void PointsManager::OnEnable() {
    Subscribe<PointsEvent>(*this);
}

void PointsManager::OnEvent(const PointsEvent& event) {
    switch (event.type) {
    case PointsMethod::Add:
        // Held at the ends of int rather than wrapping round to a negative total.
        points_ = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{points_} + event.Points,
                                                            std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()));
        break;
    case PointsMethod::Set:
        points_ = event.Points;
        break;
    case PointsMethod::AddCoin:
        break;
    }
}

} // namespace sky::platform
