// The background colourer: both gradient colours fade together through slot 0's block, land on
// their targets, and nothing happens without a renderer to fade.
#include <gtest/gtest.h>

#include <memory>

#include "flow/ChangeColor.h"
#include "platform/core/Action.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "support/Colors.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using platform::Color;
using platform::Material;
using platform::MaterialPropertyBlock;
using platform::MeshRenderer;

using sky::testing::Black;
using sky::testing::White;
// Red, green and blue lie strictly between 0 and 1, so a check for White or Black can't pass on a
// colour nobody changed.
constexpr Color Dusk{0.3f, 0.1f, 0.4f, 1.0f};

// A quad with one gradient material and the colourer on the same entity. No property block is set
// here, so a test that needs a known start calls PaintInverted first.
class ChangeColorTest : public testing::TestWorld {
protected:
    ChangeColorTest() {
        sky->name = "Sky";
        sky->shader = "Gradient";
        sky->SetColor(ChangeColor::IDColorTop, Dusk);
        sky->SetColor(ChangeColor::IDColorBottom, Dusk);
        renderer.mesh = platform::PrimitiveMesh::Quad;
        renderer.sharedMaterials = {sky};
    }

    // The gradient as the block holds it now: the top turned black, the bottom white.
    void PaintInverted() {
        // The block starts empty and goes to slot 0 in one call. BaseColor takes no part in the
        // fade; it is there so a test can see that the fade keeps what else the block holds.
        MaterialPropertyBlock block;
        block.SetColor(ChangeColor::IDColorTop, Black);
        block.SetColor(ChangeColor::IDColorBottom, White);
        block.SetColor(Material::BaseColor, Dusk);
        renderer.SetPropertyBlock(block, 0);
    }

    Color Top() const { return renderer.GetDrawColor(0, ChangeColor::IDColorTop); }
    Color Bottom() const { return renderer.GetDrawColor(0, ChangeColor::IDColorBottom); }

    // Each member is initialised from one above it, so the order of these four declarations
    // matters.
    std::shared_ptr<Material> sky = std::make_shared<Material>();
    platform::Entity& background = world.CreateEntity("Background");
    MeshRenderer& renderer = background.AddComponent<MeshRenderer>();
    ChangeColor& colours = background.AddComponent<ChangeColor>();
};

TEST_F(ChangeColorTest, BothGradientColoursFadeTogetherAndLandOnWhiteOverBlack) {
    EXPECT_EQ(ChangeColor::Instance(), &colours);
    EXPECT_EQ(colours.Color1, White);
    EXPECT_EQ(colours.Color2, Black);
    PaintInverted();

    // The call applies the first step itself: 0.2 s is 12 steps of 1/60 s, one here and 11 from
    // world.Step().
    colours.DoChangeColor(0.2f);
    // One fraction for both in every step: they stay mirror images of each other.
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        // At step 3, for example, the top's red is 3/12 = 0.25 and the bottom's 0.75.
        EXPECT_NEAR(Top().r + Bottom().r, 1.0f, 1e-5f);
        EXPECT_EQ(Top().a, 1.0f);
        if (step < 12) {
            EXPECT_LT(Top().r, 1.0f);
            EXPECT_GT(Top().r, 0.0f);
            world.Step();
        }
    }
    EXPECT_EQ(Top(), White);
    EXPECT_EQ(Bottom(), Black);
    // The material was never given a base colour of Dusk, so this value can come only from the
    // block.
    EXPECT_EQ(renderer.GetDrawColor(0), Dusk) << "the block's other colours are kept";
    EXPECT_EQ(sky->GetColor(ChangeColor::IDColorTop), Dusk) << "the shared material is left alone";
    StepFrames(2);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(ChangeColorTest, AFirstFadeStartsFromTheUntouchedBlocksClearBlackAndZeroTimeWritesNothing) {
    colours.DoChangeColor(0.0f);
    EXPECT_FALSE(renderer.HasPropertyBlock(0));
    EXPECT_EQ(world.Routines().Count(), 0u);

    // Through the registry, as a scene binding calls it.
    platform::ActionArgument halfSecond;
    halfSecond.kind = platform::ArgumentKind::Float;
    halfSecond.floatValue = 0.5f;
    ASSERT_TRUE(platform::InvokeOperation(colours, "DoChangeColor", halfSecond));
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, 0);
    // Starting from Dusk, red would be 0.3 + 0.7/30, about 0.32, and alpha would stay at 1.
    const Color top = block.GetColor(ChangeColor::IDColorTop);
    EXPECT_NEAR(top.r, 1.0f / 30.0f, 1e-6f) << "a thirtieth of the way from (0, 0, 0, 0), not from Dusk";
    EXPECT_NEAR(top.a, 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(block.GetColor(ChangeColor::IDColorBottom).a, 1.0f / 30.0f, 1e-6f);
    // With the step taken by the call this makes 30 steps of 1/60 s, the whole half second.
    StepFrames(29);
    EXPECT_EQ(Top(), White);
    EXPECT_EQ(Bottom(), Black);
}

TEST_F(ChangeColorTest, WithoutARendererWithAMaterialOrWhenSwitchedOffNothingHappens) {
    renderer.sharedMaterials.clear();
    colours.DoChangeColor(0.5f);
    EXPECT_EQ(world.Routines().Count(), 0u);

    auto& bare = world.CreateEntity("Backdrop").AddComponent<ChangeColor>();
    EXPECT_EQ(ChangeColor::Instance(), &bare) << "the later one replaces the earlier";
    bare.DoChangeColor(0.5f);
    EXPECT_EQ(world.Routines().Count(), 0u);

    // The material is back, so the switched-off entity is the one reason left for nothing to
    // happen.
    renderer.sharedMaterials = {sky};
    background.SetActive(false);
    colours.DoChangeColor(0.5f);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_FALSE(renderer.HasPropertyBlock(0));
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

} // namespace
} // namespace sky::flow
