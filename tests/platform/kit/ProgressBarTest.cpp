// Progress bars: the share of the range a value fills (empty, reversed and overfull ranges),
// the straight bar's image and slider, its smoothing, and the radial bar's ring.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/BarFill.h"
#include "platform/kit/ProgressBar.h"
#include "platform/kit/RadialProgressBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Checks first the plain function that turns a value and a range into a fill from 0 to 1, then the
// two bar components that show such a fill. UpdateBar sets a straight bar's image and slider at
// once, or, with smoothing on, sets a target that the displayed fill approaches as the world
// steps. The radial bar drives a single ring image, its own or one it is given.
TEST(BarFillTest, ValueBecomesItsShareOfTheRange) {
    struct Row {
        float current, min, max, fill;
    };
    // The share is (current - min) / (max - min), held between 0 and 1. A reversed range works the
    // same way: 4 from 5 to 1 is -1 / -4 = 0.25. An empty range, a NaN or an infinite end gives 0,
    // so no such value reaches a widget.
    const Row rows[] = {
        {3, 0, 5, 0.6f}, {0, 0, 5, 0.0f},  {5, 0, 5, 1.0f}, {6, 0, 5, 1.0f},   {-1, 0, 5, 0.0f},
        {3, 1, 5, 0.5f}, {4, 5, 1, 0.25f}, {2, 2, 2, 0.0f}, {NAN, 0, 5, 0.0f}, {3, 0, INFINITY, 0.0f},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(BarFill(row.current, row.min, row.max), row.fill)
            << row.current << " between " << row.min << " and " << row.max;
    }
}

class ProgressBarTest : public testing::TestWorld {
protected:
    ProgressBarTest() {
        bar.ForegroundBar = fill;
        bar.BarSlider = slider;
        bar.PlayerID = "Player1";
    }

    // Members are built in this order, so the root must stay first; the constructor body joins the
    // bar to its widgets once all of them exist.
    Entity& root = world.CreateEntity("HealthBar");
    Image& fill = root.CreateChild("Foreground").AddComponent<Image>();
    Slider& slider = root.CreateChild("Slider").AddComponent<Slider>();
    ProgressBar& bar = root.AddComponent<ProgressBar>();
};

TEST_F(ProgressBarTest, ShowsCurrentOfMaximumOnImageAndSliderAtOnce) {
    bar.UpdateBar(3.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.6f);
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), 0.6f);
    EXPECT_EQ(bar.GetCurrent(), 3.0f);
    EXPECT_EQ(bar.GetMaximum(), 5.0f);

    // A second bar of the level: 1 of 4 sections.
    bar.UpdateBar(1.0f, 0.0f, 4.0f);
    // The range comes with each call, so the earlier maximum of 5 plays no part: 1 of 4 is 0.25.
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.25f);
}

TEST_F(ProgressBarTest, SmoothedFillEasesToEachNewValueFromWhereItHasGot) {
    bar.SmoothFill = true;
    bar.SmoothTime = 0.2f;
    bar.UpdateBar(0.0f, 0.0f, 1.0f);
    // Settles the bar at 0, which gives the rise below a known starting point.
    world.Step();
    ASSERT_FLOAT_EQ(fill.GetFillAmount(), 0.0f);

    bar.UpdateBar(1.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(bar.GetTargetFill(), 1.0f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f) << "nothing moves before the tweens run";
    // Half of the 12 frames that 0.2 s takes. The wide limits below ask only that the fill is
    // under way, not which curve it follows.
    StepFrames(6);
    const float halfway = fill.GetFillAmount();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    EXPECT_FLOAT_EQ(slider.GetValue(), halfway);

    // Turned back midway: it heads down from where it is, not from full.
    bar.UpdateBar(0.0f, 0.0f, 1.0f);
    world.Step();
    EXPECT_LE(fill.GetFillAmount(), halfway);
    // With the step above this makes 13 frames, enough for the full 0.2 s of the new movement.
    StepFrames(12);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(bar.GetDisplayedFill(), 0.0f);
}

TEST_F(ProgressBarTest, StartsFromTheFillTheSceneGaveAndWorksWithoutWidgets) {
    Entity& other = world.CreateEntity("Other");
    // Kept off until the image holds 0.3 and is assigned, because the bar takes its first
    // displayed fill from the image as it wakes.
    other.SetActive(false);
    auto& image = other.AddComponent<Image>();
    image.SetFillAmount(0.3f);
    auto& loose = other.AddComponent<ProgressBar>();
    loose.ForegroundBar = image;
    other.SetActive(true);
    EXPECT_FLOAT_EQ(loose.GetDisplayedFill(), 0.3f);

    auto& bare = world.CreateEntity("Bare").AddComponent<ProgressBar>();
    // With neither image nor slider set, the bar still keeps its own displayed fill: 2 of 4 is
    // 0.5.
    bare.UpdateBar(2.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(bare.GetDisplayedFill(), 0.5f);
}

using RadialProgressBarTest = testing::TestWorld;

TEST_F(RadialProgressBarTest, FillsTheRingOfItsOwnEntityOrTheOneSet) {
    Entity& gauge = world.CreateEntity("FeverGauge");
    gauge.SetActive(false);
    Image& ring = gauge.AddComponent<Image>();
    // RadialImage stays unset here, so the bar falls back on the Image of its own entity.
    RadialProgressBar& own = gauge.AddComponent<RadialProgressBar>();
    gauge.SetActive(true);
    EXPECT_EQ(ring.fillMethod, FillMethod::Radial360) << "a radial bar draws as a ring";

    own.UpdateBar(2.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(ring.GetFillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(own.GetFill(), 0.4f);
    own.UpdateBar(5.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(ring.GetFillAmount(), 1.0f);

    Image& elsewhere = world.CreateEntity("Ring").AddComponent<Image>();
    Entity& holder = world.CreateEntity("Holder");
    holder.SetActive(false);
    auto& set = holder.AddComponent<RadialProgressBar>();
    // Set before the holder is switched on, so that the bar wakes with this ring; its own entity
    // has no Image to fall back on.
    set.RadialImage = elsewhere;
    holder.SetActive(true);
    set.UpdateBar(1.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(elsewhere.GetFillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(ring.GetFillAmount(), 1.0f) << "the other ring is untouched";
}

} // namespace
} // namespace sky::platform
