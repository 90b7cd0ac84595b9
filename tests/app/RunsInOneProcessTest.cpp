// A headless run started after another in the same process (the balancing report's single-job
// case, a test playing several runs) plays the course a freshly started program plays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GameBinary.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {
namespace {

std::string PlayInProcess(std::uint64_t seed, int levels) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.seed = seed;
    options.levels = levels;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
    return out.str();
}

TEST(RunsInOneProcess, ASecondRunPlaysTheCourseOfAFreshProgram) {
    // The first run destroys hundreds of objects in its own order; the second must not care.
    PlayInProcess(1, 2);
    const std::string second = PlayInProcess(2, 3);
    const testing::Outcome fresh = testing::RunGame("", "--headless --levels 3 --seed 2");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(second, fresh.out);
}

} // namespace
} // namespace sky::runner
