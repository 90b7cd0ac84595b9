// Colours from hue, saturation and value: the corners of the colour wheel, the wrap at hue 1,
// greys and the blend between two corners.
#include <gtest/gtest.h>

#include "platform/core/Color.h"

namespace sky::platform {
namespace {

// A table of hue, saturation and value triples is converted by Color::FromHSV and compared channel
// by channel with the expected colour. A last check covers the optional alpha argument.
TEST(ColorFromHSV, GivesTheWheelsCornersGreysAndWrapsAtOne) {
    struct Row {
        float hue, saturation, value;
        Color expected;
        const char* what;
    };
    // Hue 0.75 is 4.5 sixths of a turn, midway between blue at 4 and magenta at 5, hence red 0.5.
    // At value 0.8 and saturation 0.5 the lowest channel is 0.8 * (1 - 0.5) = 0.4. For -1e-9 the
    // wrapped hue rounds to exactly 1 in a float, so wrapping alone does not keep it below 1.
    const Row rows[] = {
        {0.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}, "red"},
        {1.0f / 6.0f, 1.0f, 1.0f, {1.0f, 1.0f, 0.0f, 1.0f}, "yellow"},
        {1.0f / 3.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f}, "green"},
        {0.5f, 1.0f, 1.0f, {0.0f, 1.0f, 1.0f, 1.0f}, "cyan"},
        {2.0f / 3.0f, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}, "blue"},
        {5.0f / 6.0f, 1.0f, 1.0f, {1.0f, 0.0f, 1.0f, 1.0f}, "magenta"},
        {1.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}, "hue 1 is red again"},
        {-1e-9f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}, "a hair below 0 wraps round to red, not magenta"},
        {-0.5f, 1.0f, 1.0f, {0.0f, 1.0f, 1.0f, 1.0f}, "whole turns wrap"},
        {0.75f, 1.0f, 1.0f, {0.5f, 0.0f, 1.0f, 1.0f}, "violet, halfway from blue to magenta"},
        {0.75f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f, 1.0f}, "no saturation: a grey of the value"},
        {0.25f, 1.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, "no value: black"},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1.0f}, "half-saturated cyan"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Color c = Color::FromHSV(row.hue, row.saturation, row.value);
        // Hues such as 1/3 have no exact float form, so the channels get a tolerance; alpha is not
        // computed from them and is compared exactly.
        EXPECT_NEAR(c.r, row.expected.r, 1e-5f);
        EXPECT_NEAR(c.g, row.expected.g, 1e-5f);
        EXPECT_NEAR(c.b, row.expected.b, 1e-5f);
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(Color::FromHSV(0.0f, 1.0f, 1.0f, 0.25f).a, 0.25f);
}

} // namespace
} // namespace sky::platform
