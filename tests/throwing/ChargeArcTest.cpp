// The charge on screen: while the player holds, the aim dots lie along the flight the weapon then
// takes, longer as the charge grows, laid without touching the heap; otherwise they are folded
// away.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "ThrowingRange.h"
#include "platform/core/Transform.h"
#include "support/AllocationCounter.h"
#include "throwing/ChargeArc.h"

namespace sky::throwing {
namespace {

using platform::Entity;
using platform::Transform;

class ChargeArcTest : public ThrowingRange {
protected:
    // World positions of the thrower's shown dots (scale above zero), in order.
    static std::vector<glm::vec3> ShownDots(const ThrowController& thrower) {
        std::vector<glm::vec3> shown;
        for (const auto& ref : thrower.WeaponCycle().pooledDots) {
            const Transform* dot = ref.Get();
            if (dot != nullptr && dot->GetLocalScale().x > 0.0f) {
                shown.push_back(dot->GetPosition());
            }
        }
        return shown;
    }
};

TEST_F(ChargeArcTest, WhileHoldingTheDotsLieAlongTheFlightTheWeaponThenTakes) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    auto& arc = *player.GetComponent<ChargeArc>();
    EXPECT_TRUE(ShownDots(player).empty()) << "folded away before any hold";

    HoldAndRelease(30);
    StepFrames(10);
    const std::vector<glm::vec3> early = ShownDots(player);
    StepFrames(19);
    // The last held frame: what it shows is what the release launches.
    const std::vector<glm::vec3> dots = ShownDots(player);
    ASSERT_EQ(static_cast<int>(dots.size()), player.NUM_DOTS_TO_SHOW);
    EXPECT_EQ(arc.ShownDots(), player.NUM_DOTS_TO_SHOW);
    ASSERT_FALSE(early.empty());
    EXPECT_GT(dots.back().z - dots.front().z, early.back().z - early.front().z + 1.0f)
        << "a longer charge shows a longer throw";

    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    EXPECT_TRUE(ShownDots(player).empty()) << "folded away once the weapon has left";
    // The weapon's path, step by step, until it comes down to the thrower's feet.
    std::vector<glm::vec3> path{launched->GetTransform().GetPosition()};
    for (int frame = 0; frame < 180 && path.back().y > player.GetTransform().GetPosition().y + 0.2f;
         ++frame) {
        StepFrames(1);
        path.push_back(launched->GetTransform().GetPosition());
    }
    for (std::size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(i);
        float nearest = std::numeric_limits<float>::max();
        for (const glm::vec3& point : path) {
            nearest = std::min(nearest, glm::distance(point, dots[i]));
        }
        // Frames are about 0.2 apart at this power, and the push in the weapon's own axes, which
        // are a degree off the world's, takes the knife up to half a unit off by the far end.
        EXPECT_LT(nearest, 0.5f);
    }
}

TEST_F(ChargeArcTest, LayingTheDotsEachFrameAllocatesNothing) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    HoldAndRelease(40);
    StepFrames(10);
    auto& arc = *player.GetComponent<ChargeArc>();
    ASSERT_GT(arc.ShownDots(), 0);

    const testing::AllocationScope heap;
    arc.LateUpdate();
    arc.LateUpdate();
    EXPECT_EQ(heap.Count(), 0u);
    EXPECT_GT(arc.ShownDots(), 0);
}

} // namespace
} // namespace sky::throwing
