// The one list every per-frame system, the bus and the physics world walk while their members
// come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/RemovableList.h"

namespace sky::platform {
namespace {

// Carries its own slot number, so a test can remove it by position. Join sets the number, and
// TrackSlot rewrites it when the member moves.
struct Member {
    int id = 0;
    std::uint32_t slot = 0;
};

// The list calls this with the new slot of a member that moves as gaps close. Without it the
// stored number would go stale, and a later RemoveAt could miss the member or hit another.
struct TrackSlot {
    void operator()(Member* member, std::uint32_t slot) const { member->slot = slot; }
};

using Tracked = RemovableList<Member*, TrackSlot>;

// Runs a complete walk of its own. Called after the walk under test has ended, it shows what the
// next walk sees.
std::vector<int> Walk(Tracked& list) {
    std::vector<int> seen;
    list.ForEach([&](Member* member) { seen.push_back(member->id); });
    return seen;
}

void Join(Tracked& list, Member& member) {
    member.slot = list.Add(&member);
}

TEST(RemovableListTest, ChangesDuringAWalkFollowTheRules) {
    // What each visit does to the list, and what that walk and the next one then see.
    struct Case {
        std::string name;
        std::vector<int> firstWalk;
        std::vector<int> secondWalk;
    };
    // The visit to member 2 makes the change. Removing 3 then hides it from the same walk, giving
    // 1, 2, 4. Removing 1 comes too late for that walk and shows only in the next. An added 5 also
    // waits for the next walk.
    const std::vector<Case> cases = {
        {"none", {1, 2, 3, 4}, {1, 2, 3, 4}},     {"remove later", {1, 2, 4}, {1, 2, 4}},
        {"remove self", {1, 2, 3, 4}, {1, 3, 4}}, {"remove earlier", {1, 2, 3, 4}, {2, 3, 4}},
        {"add", {1, 2, 3, 4}, {1, 2, 3, 4, 5}},   {"remove all", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Member members[5] = {{1}, {2}, {3}, {4}, {5}};
        Tracked list;
        for (int i = 0; i < 4; ++i) {
            Join(list, members[i]);
        }
        std::vector<int> seen;
        list.ForEach([&](Member* member) {
            seen.push_back(member->id);
            if (member->id != 2) {
                return;
            }
            // The names select the change, so they must match the table exactly. "none" matches no
            // branch and serves as the baseline.
            if (c.name == "remove later") {
                list.RemoveAt(members[2].slot);
            } else if (c.name == "remove self") {
                list.RemoveAt(member->slot);
            } else if (c.name == "remove earlier") {
                list.RemoveAt(members[0].slot);
            } else if (c.name == "add") {
                Join(list, members[4]);
            } else if (c.name == "remove all") {
                // This includes the member being visited. The stored slots stay right throughout
                // the loop because no gap closes during a walk.
                for (int i = 0; i < 4; ++i) {
                    list.RemoveAt(members[i].slot);
                }
            }
        });
        EXPECT_EQ(seen, c.firstWalk);
        EXPECT_EQ(Walk(list), c.secondWalk);
        // Count leaves out gaps while Slots includes them, so the two agree only when no gap is
        // open.
        EXPECT_EQ(list.Count(), c.secondWalk.size());
        // Closed up once the walk ended.
        EXPECT_EQ(list.Slots(), c.secondWalk.size());
    }
}

TEST(RemovableListTest, NestedWalksCloseTheGapsOnlyAfterTheOutermost) {
    Member members[3] = {{1}, {2}, {3}};
    Tracked list;
    for (Member& member : members) {
        Join(list, member);
    }
    std::vector<int> outer;
    std::vector<int> inner;
    list.ForEach([&](Member* member) {
        outer.push_back(member->id);
        if (member->id == 1) {
            list.ForEach([&](Member* nested) {
                inner.push_back(nested->id);
                if (nested->id == 1) {
                    // Both walks stand on member 1 here, so neither has reached member 2 yet and
                    // both go on to 3.
                    list.RemoveAt(members[1].slot);
                }
            });
            EXPECT_EQ(list.Slots(), 3u) << "a gap closed while the outer walk still runs";
        }
    });
    EXPECT_EQ(inner, (std::vector<int>{1, 3}));
    EXPECT_EQ(outer, (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Slots(), 2u);
    EXPECT_EQ(members[2].slot, 1u) << "the member that moved was told its new slot";
    // Only two slots are left, so member 3's old number, 2, would lie past the end; the removal
    // needs the updated 1.
    list.RemoveAt(members[2].slot);
    EXPECT_EQ(Walk(list), (std::vector<int>{1}));
}

TEST(RemovableListTest, AVisitThatThrowsStillEndsTheWalk) {
    Member members[2] = {{1}, {2}};
    Tracked list;
    Join(list, members[0]);
    Join(list, members[1]);
    // The first visit removes member 1 and throws, so member 2 is not reached. The gap must still
    // close, which moves member 2 from slot 1 to slot 0.
    EXPECT_THROW(list.ForEach([&](Member* member) {
        list.RemoveAt(member->slot);
        throw std::runtime_error("visit failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(list.Walking());
    EXPECT_EQ(Walk(list), (std::vector<int>{2}));
    EXPECT_EQ(members[1].slot, 0u);
}

TEST(RemovableListTest, RemovalsOutsideWalksStayCheapAndKeepTheOrder) {
    // Tearing down keeps every other slot valid: gaps close only once they outnumber the members,
    // and the survivors learn where they went.
    std::vector<Member> members(1000);
    Tracked list;
    for (int i = 0; i < 1000; ++i) {
        members[static_cast<std::size_t>(i)].id = i;
        Join(list, members[static_cast<std::size_t>(i)]);
    }
    for (std::size_t i = 0; i < members.size(); i += 2) {
        list.RemoveAt(members[i].slot);
        // The removed member keeps its old number, so this call lands on the gap it left.
        list.RemoveAt(members[i].slot); // twice does nothing
    }
    EXPECT_EQ(list.Count(), 500u);
    const std::vector<int> left = Walk(list);
    ASSERT_EQ(left.size(), 500u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i], static_cast<int>(2 * i + 1));
        // The survivors have odd ids: place 0 holds id 1 and place 499 holds id 999. With the gaps
        // closed, each slot equals the place in the walk.
        EXPECT_EQ(members[2 * i + 1].slot, i);
    }
}

TEST(RemovableListTest, UntrackedEntriesAreFoundByValue) {
    int a = 1;
    int b = 2;
    // With no slot tracker given, entries are removed by value, and Remove returns whether it
    // found one.
    RemovableList<int*> list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_TRUE(list.Contains(&b));
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
    EXPECT_FALSE(list.Contains(&a));
    std::vector<int> seen;
    list.ForEach([&](int* value) { seen.push_back(*value); });
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST(RemovableListTest, CloseGapsShowsOnlyMembersToReadersOfEverySlotExceptDuringAWalk) {
    int a = 1;
    int b = 2;
    int c = 3;
    RemovableList<int*> list;
    for (int* value : {&a, &b, &c}) {
        list.Add(value);
    }
    list.Remove(&b);
    ASSERT_EQ(list.View().size(), 3u) << "one gap among two members stays open";
    // View shows gaps as null, so a reader must expect null entries until the gaps are closed.
    EXPECT_EQ(list.View()[1], nullptr);
    list.CloseGaps();
    EXPECT_EQ(list.View().size(), 2u);
    EXPECT_EQ(list.View()[1], &c);

    list.ForEach([&](int* value) {
        if (value == &a) {
            list.Remove(&c);
            list.CloseGaps(); // waits: the walk is still on its way
            EXPECT_EQ(list.View().size(), 2u);
        }
    });
    // The end of the walk closed the gap left by c, with no further call to CloseGaps.
    EXPECT_EQ(list.View().size(), 1u);
}

} // namespace
} // namespace sky::platform
