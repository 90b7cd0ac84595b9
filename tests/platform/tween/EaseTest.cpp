// Easing curves: pinned ends, known midpoints, the shapes of the families, and names for scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/tween/Ease.h"

namespace sky::platform {
namespace {

// Samples the easing functions as plain maths, with no tween running: EaseAt takes a curve and a
// time and gives the eased progress. This array feeds the tests that must hold for the whole enum,
// while the curves with special shapes get tables or loops of their own. NameOf turns a curve into
// its scene name for failure messages, and one test also uses that name to pick out the InOut
// family. A new curve has to be added here too, because the last test compares this array's size
// with that of the name table.
constexpr Ease EVERY_EASE[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// Searches the name table by numeric value. A curve without an entry gives "unnamed ease" and its
// number, a prefix the last test looks for.
std::string NameOf(Ease ease) {
    for (const EnumValue& value : EnumNames<Ease>::values) {
        if (value.value == static_cast<int>(ease)) {
            return std::string(value.name);
        }
    }
    return "unnamed ease " + std::to_string(static_cast<int>(ease));
}

TEST(Eases, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (Ease ease : EVERY_EASE) {
        SCOPED_TRACE(NameOf(ease));
        // Exact comparison on purpose: a finished tween must land on its end value, not a rounding
        // error beside it.
        EXPECT_EQ(EaseAt(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseAt(ease, 1.0f), 1.0f);
        // Times outside the tween are held at its ends.
        EXPECT_EQ(EaseAt(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseAt(ease, 1.5f), 1.0f);
    }
}

TEST(Eases, KnownValuesPartWay) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the curve formulas. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
    // InOutCubic at 0.75 is 1 - 0.5 * 0.5^3 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        // Back dips below zero before it goes (about 9 % at its lowest).
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.ease) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseAt(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Eases, InOutCurvesPassTheMiddleAtHalfTimeAndMirrorAroundIt) {
    for (Ease ease : EVERY_EASE) {
        // rfind with position 0 can match at the start only, so this means "begins with InOut". A
        // curve missing from the name table would be skipped here, but the last test fails for it.
        if (NameOf(ease).rfind("InOut", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(NameOf(ease));
        EXPECT_NEAR(EaseAt(ease, 0.5f), 0.5f, 1e-6f);
        for (float t : {0.1f, 0.2f, 0.3f, 0.4f}) {
            // Mirrored times must add up to 1. InOutQuad gives 0.08 at 0.2 and 0.92 at 0.8.
            EXPECT_NEAR(EaseAt(ease, t) + EaseAt(ease, 1.0f - t), 1.0f, 1e-5f) << "at " << t;
        }
    }
}

TEST(Eases, OutCurvesAreTheirInCurvesPlayedBackwards) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(NameOf(out));
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            // OutQuad at 0.25 is 0.4375; InQuad at 0.75 is 0.5625, and 1 - 0.5625 gives the same.
            EXPECT_NEAR(EaseAt(out, t), 1.0f - EaseAt(in, 1.0f - t), 1e-5f) << "at " << t;
        }
    }
}

TEST(Eases, PlainCurvesNeverTurnBackAndStayBetweenTheirEnds) {
    // Back, Elastic and Bounce are left out, since they dip below zero, overshoot or turn back by
    // design.
    const Ease plain[] = {
        Ease::Linear,     Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,  Ease::OutQuad,
        Ease::InOutQuad,  Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart, Ease::OutQuart,
        Ease::InOutQuart, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,  Ease::OutExpo,
        Ease::InOutExpo,  Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc};
    for (Ease ease : plain) {
        SCOPED_TRACE(NameOf(ease));
        // Starting from 0 makes the first comparison also check that the curve does not begin
        // below zero.
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float value = EaseAt(ease, static_cast<float>(i) / 200.0f);
            // Equal neighbours are allowed, because a steep curve can be flat to float precision
            // near an end.
            ASSERT_GE(value, previous) << "step " << i;
            ASSERT_LE(value, 1.0f) << "step " << i;
            previous = value;
        }
    }
}

TEST(Eases, ElasticAndBounceRingAroundTheirEnd) {
    // Elastic overshoots past 1 on its way out; bounce touches 1 between bounces but never
    // passes it.
    float elasticMax = 0.0f;
    float bounceMax = 0.0f;
    int bounceTouches = 0;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        elasticMax = std::max(elasticMax, EaseAt(Ease::OutElastic, t));
        const float bounce = EaseAt(Ease::OutBounce, t);
        bounceMax = std::max(bounceMax, bounce);
        // Counts samples close to 1, since steps of 0.001 need not hit the exact moment of a
        // touch.
        bounceTouches += bounce > 0.999f ? 1 : 0;
    }
    EXPECT_GT(elasticMax, 1.05f);
    EXPECT_LE(bounceMax, 1.0f);
    EXPECT_GT(bounceTouches, 0);
}

TEST(Eases, EveryCurveHasItsOwnNameForScenes) {
    std::set<std::string> names;
    for (Ease ease : EVERY_EASE) {
        const std::string name = NameOf(ease);
        EXPECT_EQ(name.rfind("unnamed", 0), std::string::npos) << name;
        names.insert(name);
    }
    // The set drops duplicates, so equal sizes prove that no two curves share a name.
    EXPECT_EQ(names.size(), std::size(EVERY_EASE));
    // Catches the opposite slip: a name in the table whose curve is not in the array above.
    EXPECT_EQ(std::size(EnumNames<Ease>::values), std::size(EVERY_EASE));
    EXPECT_EQ(NameOf(DefaultEase), "OutQuad");
}

} // namespace
} // namespace sky::platform
