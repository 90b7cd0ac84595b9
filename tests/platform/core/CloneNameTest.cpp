// Copies' names and the template names lookups see through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CloneName.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// The first test runs a table of names through WithoutCloneSuffix and through
// NamesMatchWithoutCloneSuffix, so the two cannot drift apart. The second ties that to real copies
// made by World::Instantiate.
TEST(CloneNameTest, TheSuffixIsTakenOutLeftToRightAndBothFormsAgree) {
    struct Case {
        std::string name;
        std::string withoutSuffix;
    };
    const std::vector<Case> cases = {
        {"Section", "Section"},
        {"Section(Clone)", "Section"},
        {"Section(Clone)(Clone)", "Section"},
        {"Sec(Clone)tion", "Section"},
        // Taking the inner one out forms another, which stays, as a text replace leaves it.
        {"(Clo(Clone)ne)", "(Clone)"},
        {"(Clone", "(Clone"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithoutCloneSuffix(c.name), c.withoutSuffix);
        EXPECT_TRUE(NamesMatchWithoutCloneSuffix(c.name, c.withoutSuffix));
        // Near misses must fail too: for "Section(Clone)" these are "Sectionx" and "ection", which
        // catches a comparison that stops early or looks at one end alone.
        EXPECT_FALSE(NamesMatchWithoutCloneSuffix(c.name, c.withoutSuffix + "x"));
        // An empty expected name has no first character to drop, and substr(1) on it would throw.
        if (!c.withoutSuffix.empty()) {
            EXPECT_FALSE(NamesMatchWithoutCloneSuffix(c.name, c.withoutSuffix.substr(1)));
        }
    }
}

class CloneNames : public testing::TestWorld {};

TEST_F(CloneNames, ACopyOfACopyCarriesTheSuffixTwiceAndStillReadsAsItsTemplate) {
    Entity& original = world.CreateEntity("Barrel");
    Entity& copy = world.Instantiate(original);
    // Instantiate appends to whatever name its source has, so copying a copy stacks a second
    // suffix.
    Entity& copyOfCopy = world.Instantiate(copy);
    EXPECT_EQ(copy.GetName(), "Barrel(Clone)");
    EXPECT_EQ(copyOfCopy.GetName(), "Barrel(Clone)(Clone)");
    EXPECT_EQ(WithoutCloneSuffix(copyOfCopy.GetName()), "Barrel");
}

} // namespace
} // namespace sky::platform
