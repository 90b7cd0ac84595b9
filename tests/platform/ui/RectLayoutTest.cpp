// Where widgets land on screens of different sizes: anchors, pivots and sizes in reference
// pixels of the canvas, the canvas's scale, and the transform's moves and scales on top.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiLayout.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// The reference size, and a taller phone whose width is 1.5 times the reference: matching the
// width, its canvas is 720 x 1560 reference pixels at 1.5 pixels each.
constexpr glm::vec2 Reference{720.0f, 1280.0f};
constexpr glm::vec2 TallPhone{1080.0f, 2340.0f};

// Compares within a thousandth of a pixel, since scaling and anchoring in floats need not land on
// the exact value. A rectangle's x and y are its lower-left corner, with y growing upwards.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class Layout : public TestWorld {
protected:
    // The size is added to the span between the two anchors. With equal anchors that span is zero
    // and the size is the widget's own; with anchors at 0 and 1 it is the difference from the
    // parent's size, so a negative value makes an inset.
    RectLayout& AddWidget(Entity& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto& layout = parent.CreateChild(name).AddComponent<RectLayout>();
        layout.anchorMin = anchorMin;
        layout.anchorMax = anchorMax;
        layout.pivot = pivot;
        layout.anchoredPosition = position;
        layout.sizeDelta = size;
        return layout;
    }

    Entity& hud = world.CreateEntity("HUD");
    Canvas& canvas = hud.AddComponent<Canvas>();
};

TEST_F(Layout, AnchorsPivotsAndSizesGiveTheExpectedRectanglesOnTwoScreens) {
    // The centred box has its pivot at (360, 640), and taking off half its size gives (310, 615).
    // On the tall phone the pivot is at (360, 780) reference pixels, so the corner is (310, 755),
    // times 1.5 = (465, 1132.5). For the top-left corner the pivot is the widget's top edge: 1280
    // - 10 - 40 = 1230. The stretched row is 720 - 20 = 700 wide, with the centred pivot splitting
    // the 20 into 10 on either side.
    const struct {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect onReference, onTallPhone;
    } rows[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.0f, 0.0f},
         {100.0f, 50.0f},
         {310.0f, 615.0f, 100.0f, 50.0f},
         {465.0f, 1132.5f, 150.0f, 75.0f}},
        {"stretched with a 10 pixel inset",
         {0.0f, 0.0f},
         {1.0f, 1.0f},
         {0.5f, 0.5f},
         {0.0f, 0.0f},
         {-20.0f, -20.0f},
         {10.0f, 10.0f, 700.0f, 1260.0f},
         {15.0f, 15.0f, 1050.0f, 2310.0f}},
        {"top-left corner",
         {0.0f, 1.0f},
         {0.0f, 1.0f},
         {0.0f, 1.0f},
         {10.0f, -10.0f},
         {100.0f, 40.0f},
         {10.0f, 1230.0f, 100.0f, 40.0f},
         {15.0f, 2265.0f, 150.0f, 60.0f}},
        {"bottom-right corner",
         {1.0f, 0.0f},
         {1.0f, 0.0f},
         {1.0f, 0.0f},
         {-5.0f, 5.0f},
         {50.0f, 50.0f},
         {665.0f, 5.0f, 50.0f, 50.0f},
         {997.5f, 7.5f, 75.0f, 75.0f}},
        {"bar across the top",
         {0.0f, 1.0f},
         {1.0f, 1.0f},
         {0.5f, 1.0f},
         {0.0f, 0.0f},
         {0.0f, 120.0f},
         {0.0f, 1160.0f, 720.0f, 120.0f},
         {0.0f, 2160.0f, 1080.0f, 180.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The widgets of earlier rows stay in the canvas as siblings. They do not disturb the
        // later ones, because a rectangle follows from the parent and not from its neighbours.
        RectLayout& widget =
            AddWidget(hud, row.name, row.anchorMin, row.anchorMax, row.pivot, row.position, row.size);
        // The screen size is an argument, so one widget can be measured on two screens without
        // resizing the world's own.
        ExpectRect(ComputeScreenRect(widget.GetEntity(), Reference), row.onReference);
        ExpectRect(ComputeScreenRect(widget.GetEntity(), TallPhone), row.onTallPhone);
    }
}

TEST_F(Layout, ChildrenAreLaidOutInTheirParentsRectangle) {
    // The panel's lower-left corner is (360 - 100, 640 - 100) = (260, 540), and the icon sits 10
    // further in both ways, at (270, 550). On the tall phone the panel's corner is (260, 680), so
    // the icon is at (270, 690), times 1.5 = (405, 1035).
    RectLayout& panel =
        AddWidget(hud, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200.0f, 200.0f});
    RectLayout& icon = AddWidget(panel.GetEntity(), "Icon", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                 {10.0f, 10.0f}, {50.0f, 50.0f});
    Entity& fill = icon.GetEntity().CreateChild("Fill");

    ExpectRect(ComputeScreenRect(icon.GetEntity(), Reference), {270.0f, 550.0f, 50.0f, 50.0f});
    ExpectRect(ComputeScreenRect(icon.GetEntity(), TallPhone), {405.0f, 1035.0f, 75.0f, 75.0f});
    // Without a layout of its own an entity covers its parent's rectangle.
    ExpectRect(ComputeScreenRect(fill, Reference), {270.0f, 550.0f, 50.0f, 50.0f});
    // The canvas itself covers the screen.
    ExpectRect(ComputeScreenRect(hud, TallPhone), {0.0f, 0.0f, 1080.0f, 2340.0f});
}

TEST_F(Layout, TheScaleFactorMatchesWidthHeightOrABlend) {
    RectLayout& box = AddWidget(hud, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 50.0f});
    // Width alone gives 1080 / 720 = 1.5 and height alone 2340 / 1280, about 1.828. Halfway
    // between them is the geometric mean, about 1.656, not the arithmetic one of about 1.664.
    const struct {
        float match;
        float factor;
    } rows[] = {
        {0.0f, 1.5f},
        {1.0f, 2340.0f / 1280.0f},
        {0.5f, std::sqrt(1.5f * 2340.0f / 1280.0f)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.match);
        canvas.matchWidthOrHeight = row.match;
        EXPECT_NEAR(canvas.GetScaleFactor(TallPhone), row.factor, 1e-5f);
        const ScreenPlacement placed = PlaceOnScreen(box.GetEntity(), TallPhone);
        EXPECT_NEAR(placed.rect.width, 100.0f * row.factor, 1e-3f);
        EXPECT_NEAR(placed.rect.height, 50.0f * row.factor, 1e-3f);
        // The pivot is half the screen, 1080 / 2 and 2340 / 2, whatever the factor; only the size
        // around it changes.
        EXPECT_NEAR(placed.pivot.x, 540.0f, 1e-3f) << "a centred box stays centred";
        EXPECT_NEAR(placed.pivot.y, 1170.0f, 1e-3f);
        EXPECT_NEAR(placed.scale.x, row.factor, 1e-5f);
    }
}

TEST_F(Layout, TheTransformMovesAndScalesAboutThePivotAndCarriesTheChildren) {
    RectLayout& score =
        AddWidget(hud, "Score", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 50.0f});
    Transform& transform = score.GetEntity().GetTransform();
    transform.SetLocalScale({2.0f, 2.0f, 1.0f});
    // Unscaled, the box is (310, 615, 100, 50) with its pivot at (360, 640). Doubling it about
    // that point puts the corner at (360 - 100, 640 - 50) = (260, 590).
    ExpectRect(ComputeScreenRect(score.GetEntity(), Reference), {260.0f, 590.0f, 200.0f, 100.0f});
    // The move is not multiplied by the widget's own scale of 2: the corner goes from (260, 590)
    // to (290, 570). On the tall phone the pivot is then at (390, 760), times 1.5 = (585, 1140),
    // and taking off half of 300 x 150 gives (435, 1065).
    transform.SetLocalPosition({30.0f, -20.0f, 0.0f});
    ExpectRect(ComputeScreenRect(score.GetEntity(), Reference), {290.0f, 570.0f, 200.0f, 100.0f});
    // Moves are in reference pixels, so they grow with the canvas scale.
    ExpectRect(ComputeScreenRect(score.GetEntity(), TallPhone), {435.0f, 1065.0f, 300.0f, 150.0f});

    RectLayout& mark = AddWidget(score.GetEntity(), "Mark", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                 {10.0f, 10.0f}, {20.0f, 20.0f});
    // The parent's scale applies to the child's offset as well as its size: from the parent's
    // corner (290, 570), 10 becomes 20 and 20 becomes 40.
    ExpectRect(ComputeScreenRect(mark.GetEntity(), Reference), {310.0f, 590.0f, 40.0f, 40.0f});
}

TEST_F(Layout, AWidgetMovedToAScreenPointPutsItsPivotThere) {
    // With anchors at the corners and no size difference the panel covers the canvas, and it is
    // then doubled about its centre. One reference pixel of the reticle therefore covers 1.5 * 2 =
    // 3 screen pixels, which the move has to allow for, along with the reticle's own anchor and
    // offset.
    RectLayout& panel = AddWidget(hud, "Panel", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {});
    panel.GetEntity().GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    RectLayout& reticle = AddWidget(panel.GetEntity(), "Reticle", {1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                    {-40.0f, -40.0f}, {32.0f, 32.0f});
    // The second target starts from where the first move left the reticle, so a move must not
    // depend on the transform being at zero.
    for (const glm::vec2 target : {glm::vec2{100.0f, 200.0f}, glm::vec2{1000.0f, 2000.0f}}) {
        MoveToScreenPoint(reticle.GetEntity(), target, TallPhone);
        const ScreenPlacement placed = PlaceOnScreen(reticle.GetEntity(), TallPhone);
        EXPECT_NEAR(placed.pivot.x, target.x, 1e-3f);
        EXPECT_NEAR(placed.pivot.y, target.y, 1e-3f);
        EXPECT_NEAR(placed.rect.width, 32.0f * 1.5f * 2.0f, 1e-3f) << "moving keeps the size";
    }
}

TEST_F(Layout, WithoutACanvasTheScreenIsTheParentAtOnePixelEach) {
    Entity& loose = world.CreateEntity("Loose");
    auto& layout = loose.AddComponent<RectLayout>();
    layout.sizeDelta = {10.0f, 20.0f};
    // Only the size was set, so the default anchors and pivot are in the centre: 540 - 5 = 535 and
    // 1170 - 10 = 1160. No 1.5 comes in, as that factor belongs to a canvas.
    ExpectRect(ComputeScreenRect(loose, TallPhone), {535.0f, 1160.0f, 10.0f, 20.0f});
}

} // namespace
} // namespace sky::platform
