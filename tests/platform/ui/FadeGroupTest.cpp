// Fade groups: one opacity for a whole subtree, nested groups multiplying; and which widgets
// are shown at all.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// The members build one tree: the HUD canvas holds the screen and the outside text, the screen
// holds the label and the panel, and the panel holds the icon. So the icon sits under two groups,
// the label under one and the outside text under none.
class Fades : public TestWorld {
protected:
    // The member initialisers have already run when this body starts, so both group references are
    // bound. Every test begins with both groups at half.
    Fades() {
        screenGroup.alpha = 0.5f;
        panelGroup.alpha = 0.5f;
    }

    Entity& hud = world.CreateEntity("HUD");
    Canvas& canvas = hud.AddComponent<Canvas>();
    Entity& screen = hud.CreateChild("LevelPassed");
    FadeGroup& screenGroup = screen.AddComponent<FadeGroup>();
    Entity& panel = screen.CreateChild("Panel");
    FadeGroup& panelGroup = panel.AddComponent<FadeGroup>();
    Image& icon = panel.CreateChild("Icon").AddComponent<Image>();
    Text& label = screen.CreateChild("Label").AddComponent<Text>();
    Text& outside = hud.CreateChild("Coins").AddComponent<Text>();
};

TEST_F(Fades, AGroupsOpacityAppliesToItsSubtreeAndNestedGroupsMultiply) {
    // The icon gets screen times panel, 0.5 * 0.5 = 0.25, while the label gets the screen's value
    // alone. In the last row 1.5 counts as 1 and -1 as 0 before multiplying, so the icon reads 0
    // rather than -1.5.
    const struct {
        const char* name;
        float screenAlpha, panelAlpha;
        float icon, label, outside;
    } rows[] = {
        {"both half", 0.5f, 0.5f, 0.25f, 0.5f, 1.0f},
        {"screen hidden hides all below", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {"panel fading in", 1.0f, 0.25f, 0.25f, 1.0f, 1.0f},
        {"out of range is clamped", 1.5f, -1.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        screenGroup.alpha = row.screenAlpha;
        panelGroup.alpha = row.panelAlpha;
        EXPECT_FLOAT_EQ(EffectiveOpacity(icon.GetEntity()), row.icon);
        EXPECT_FLOAT_EQ(EffectiveOpacity(label.GetEntity()), row.label);
        EXPECT_FLOAT_EQ(EffectiveOpacity(outside.GetEntity()), row.outside);
    }
}

TEST_F(Fades, ADisabledGroupNoLongerApplies) {
    screenGroup.SetEnabled(false);
    // Only the panel's 0.5 is left; with both groups on this would be 0.25.
    EXPECT_FLOAT_EQ(EffectiveOpacity(icon.GetEntity()), 0.5f);
    EXPECT_FLOAT_EQ(EffectiveOpacity(label.GetEntity()), 1.0f);
}

TEST_F(Fades, AWidgetIsShownOnlyWhenItAndEveryCanvasAboveItAreOn) {
    EXPECT_TRUE(IsShown(icon));
    screenGroup.alpha = 0.0f;
    EXPECT_TRUE(IsShown(icon)) << "a faded widget is still drawn, at opacity 0";

    canvas.SetEnabled(false);
    EXPECT_FALSE(IsShown(icon)) << "switching the canvas off hides its screens";
    EXPECT_TRUE(screen.IsActiveInHierarchy()) << "while the screens stay active";
    canvas.SetEnabled(true);

    icon.SetEnabled(false);
    EXPECT_FALSE(IsShown(icon));
    panel.SetActive(false);
    EXPECT_FALSE(IsShown(icon));
    // The label hangs from the screen, not the panel, and the screen's alpha is still 0 here, so a
    // fade does not count as hidden.
    EXPECT_TRUE(IsShown(label));

    Image& stray = world.CreateEntity("Stray").AddComponent<Image>();
    EXPECT_FALSE(IsShown(stray)) << "nothing draws an image outside every canvas";

    // A nested canvas is hidden by the one above it as well.
    Canvas& boss = screen.AddComponent<Canvas>();
    EXPECT_FALSE(boss.IsRootCanvas());
    EXPECT_TRUE(canvas.IsRootCanvas());
    // The nested canvas stays enabled; only the outer one goes off, and that is enough to hide the
    // label.
    canvas.SetEnabled(false);
    EXPECT_FALSE(IsShown(label));
}

} // namespace
} // namespace sky::platform
