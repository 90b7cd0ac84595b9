// The point total: Add and Set notices change it, coin notices do not, and only while the
// keeper is active.
#include <gtest/gtest.h>

#include "platform/kit/PointsManager.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Sends point notices through the world's events and reads the total from the keeper right after
// each one, with no step between. Each test starts from a fresh keeper at 0.
class PointsManagerTest : public testing::TestWorld {
protected:
    void Raise(PointsMethod method, int points) { world.Events().Raise(PointsEvent{method, points}); }

    Entity& keeperEntity = world.CreateEntity("GameManager");
    PointsManager& keeper = keeperEntity.AddComponent<PointsManager>();
};

TEST_F(PointsManagerTest, AddAndSetChangeTheTotalAndCoinsLeaveItAlone) {
    struct Row {
        PointsMethod method;
        int points;
        int total;
    };
    // The rows build on each other, so their order matters: 5, then 5 + 3 = 8, then Set drops it
    // to 2, and 2 - 4 = -2 shows that a total may go below 0.
    const Row rows[] = {
        {PointsMethod::Add, 5, 5},      {PointsMethod::Add, 3, 8},   {PointsMethod::AddCoin, 50, 8},
        {PointsMethod::Set, 2, 2},      {PointsMethod::Add, -4, -2}, {PointsMethod::Set, 0, 0},
        {PointsMethod::AddCoin, -1, 0},
    };
    for (const Row& row : rows) {
        Raise(row.method, row.points);
        EXPECT_EQ(keeper.GetPoints(), row.total)
            << "after " << static_cast<int>(row.method) << " with " << row.points;
    }
}

TEST_F(PointsManagerTest, IsTheInstanceAndHearsNothingWhileInactive) {
    EXPECT_EQ(PointsManager::Instance(), &keeper);
    keeperEntity.SetActive(false);
    Raise(PointsMethod::Add, 5);
    EXPECT_EQ(keeper.GetPoints(), 0);
    keeperEntity.SetActive(true);
    // The total is 5 and not 10: the notice raised while the keeper was off is lost, not saved up
    // for later.
    Raise(PointsMethod::Add, 5);
    EXPECT_EQ(keeper.GetPoints(), 5);
}

TEST_F(PointsManagerTest, TotalHoldsAtTheEndsOfIntInsteadOfWrapping) {
    Raise(PointsMethod::Set, 2147483600);
    // The sum would be 2147484600, which is 953 past the largest int, so the total stops at that
    // limit.
    Raise(PointsMethod::Add, 1000);
    EXPECT_EQ(keeper.GetPoints(), 2147483647);
}

} // namespace
} // namespace sky::platform
