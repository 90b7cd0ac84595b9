// Colour pieces: what creation writes per material count, the fade that closes in faster than a
// straight line and lands on its target, two-material pieces, the shared-material fallback,
// zero-time fades, the flash, overlapping fades and the seeded random colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "flow/SetColor.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "support/Colors.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using platform::Color;
using platform::Entity;
using platform::Material;
using platform::MeshRenderer;
using testing::TestWorld;

using sky::testing::Black;
using sky::testing::White;
// No two of these colours are equal, so an exact comparison tells which write last reached a slot.
constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color Sand{0.9f, 0.8f, 0.5f, 1.0f};

using sky::testing::MakeMaterial;

// A rendered piece with its colours set before it wakes, as a scene file leaves it.
SetColor& MakePiece(platform::World& world, const char* name,
                    std::vector<std::shared_ptr<Material>> materials, Color color1, Color color2 = Black,
                    bool active = true) {
    Entity& entity = world.CreateEntity(name);
    entity.SetActive(false);
    // The length of this list is the piece's material count, which decides how creation and
    // DoChangeColor write.
    entity.AddComponent<MeshRenderer>().sharedMaterials = std::move(materials);
    auto& piece = entity.AddComponent<SetColor>();
    piece.Color1 = color1;
    piece.Color2 = color2;
    // Activation is what wakes the piece, so with active true its creation colours can already be
    // read on return, before any frame is stepped. With active false it has not woken and its
    // renderer carries no block.
    entity.SetActive(active);
    return piece;
}

class SetColorTest : public TestWorld {
protected:
    SetColor& Piece(const char* name, int materialCount, Color color1, Color color2 = Black,
                    bool active = true) {
        // Each slot starts as ground and slot 1 is then swapped for castle: a count of 3 gives
        // ground, castle, ground, and a count of 0 an empty list.
        std::vector<std::shared_ptr<Material>> materials(static_cast<std::size_t>(materialCount), ground);
        if (materialCount > 1) {
            materials[1] = castle;
        }
        return MakePiece(world, name, std::move(materials), color1, color2, active);
    }

    // Dereferences the component without a check, so the piece must have a MeshRenderer.
    static const MeshRenderer& RendererOf(const SetColor& piece) {
        return *piece.GetComponent<MeshRenderer>();
    }
    // Reads what would be drawn: the slot's own block if it has one, else the colour of the shared
    // material.
    static Color Slot(const SetColor& piece, int slot) { return RendererOf(piece).GetDrawColor(slot); }
    // Someone else's write to slot 0's block.
    static void Paint(SetColor& piece, Color color) {
        // A running fade takes this colour as the start of its next step, which lets a test
        // measure the share a single step moves.
        platform::MaterialPropertyBlock block;
        block.SetColor(Material::BaseColor, color);
        piece.GetComponent<MeshRenderer>()->SetPropertyBlock(block, 0);
    }

    // Shared by the pieces of one test, so a write that went to the material instead of a
    // renderer's block would show here as a colour other than Grey or Sand.
    std::shared_ptr<Material> ground = MakeMaterial("Ground", Grey);
    std::shared_ptr<Material> castle = MakeMaterial("Castle", Sand);
};

TEST_F(SetColorTest, CreationWritesSlotZeroWithOneMaterialAndBothSlotsWithMore) {
    struct Row {
        int materials;
        bool slot0;
        bool slot1;
    };
    // With three materials the third slot still gets no block, and with none the piece must wake
    // without logging an error.
    for (const Row row :
         {Row{0, false, false}, Row{1, true, false}, Row{2, true, true}, Row{3, true, true}}) {
        SCOPED_TRACE(row.materials);
        const SetColor& piece = Piece("Ground", row.materials, Red, Blue);
        const MeshRenderer& renderer = RendererOf(piece);
        EXPECT_EQ(renderer.HasPropertyBlock(0), row.slot0);
        EXPECT_EQ(renderer.HasPropertyBlock(1), row.slot1);
        EXPECT_FALSE(renderer.HasPropertyBlock(2));
        // Without a block the slot would read the material's colour, so the colour is compared
        // only where a block is expected.
        if (row.slot0) {
            EXPECT_EQ(Slot(piece, 0), Red);
        }
        if (row.slot1) {
            EXPECT_EQ(Slot(piece, 1), Blue);
        }
    }
    EXPECT_EQ(ground->GetColor(Material::BaseColor), Grey) << "the shared material is left alone";
    EXPECT_EQ(castle->GetColor(Material::BaseColor), Sand);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(SetColorTest, OneMaterialFadesForHalfASecondFasterThanAStraightLineAndLandsOnTheTarget) {
    SetColor& piece = Piece("Water", 1, Black);
    const Color start = Black;
    const Color target{1.0f, 0.5f, 0.25f, 1.0f};
    // Set after waking, so slot 0 still shows Black and the fade has a distance to cover.
    piece.Color1 = target;

    // The first of 30 steps (0.5 s at 60 per second) is taken in the call's own frame.
    piece.DoChangeColor(0.5f);
    EXPECT_NEAR(Slot(piece, 0).r, 1.0f / 30.0f, 1e-6f);

    // Halfway through the time a straight line would be halfway there; every step starts from
    // the colour already reached, so the fade is much further on.
    StepFrames(14);
    const Color middle = Slot(piece, 0);
    const float straightRed = start.r + 0.5f * (target.r - start.r);
    const float straightGreen = start.g + 0.5f * (target.g - start.g);
    EXPECT_GT(middle.r, straightRed + 0.25f) << middle.r;
    EXPECT_GT(middle.g, straightGreen + 0.1f) << middle.g;
    EXPECT_LT(middle.r, target.r);

    // By now it is as good as there, so the last steps are shown from a colour painted over it:
    // the 29th still moves only part of the way, the 30th lands exactly, and there is no 31st.
    StepFrames(13);
    Paint(piece, Black);
    world.Step();
    EXPECT_NEAR(Slot(piece, 0).r, 29.0f / 30.0f, 1e-6f);
    EXPECT_NE(Slot(piece, 0), target);
    Paint(piece, Black);
    world.Step();
    EXPECT_EQ(Slot(piece, 0), target);
    // Black has to survive the next frames: a step too many would pull it back towards the target.
    Paint(piece, Black);
    StepFrames(3);
    EXPECT_EQ(Slot(piece, 0), Black);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(ground->GetColor(Material::BaseColor), Grey);
}

TEST_F(SetColorTest, TwoMaterialsTakeBothColoursAtOnce) {
    SetColor& island = Piece("CastleInsel", 2, Grey, Grey);
    island.Color1 = White;
    island.Color2 = Green;
    // The half second plays no part with two materials: both slots are read before any frame is
    // stepped.
    island.DoChangeColor(0.5f);
    EXPECT_EQ(Slot(island, 0), White);
    EXPECT_EQ(Slot(island, 1), Green);
    EXPECT_EQ(world.Routines().Count(), 0u) << "no fade";
}

TEST_F(SetColorTest, OnAnInactiveEntityTheSharedMaterialTakesColor1AndWithoutOneNothingHappens) {
    auto water = MakeMaterial("Water", Blue);
    // Four users of one material: hidden gets it as its fallback too, bare has no fallback set,
    // shown wakes and writes its own block, and the plain renderer below has no block and so shows
    // the material itself.
    SetColor& hidden = MakePiece(world, "Water", {water}, Blue, Black, false);
    SetColor& bare = MakePiece(world, "Pond", {water}, Blue, Black, false);
    const SetColor& shown = MakePiece(world, "Lake", {water}, Blue);
    auto& other = world.CreateEntity("Sea").AddComponent<MeshRenderer>();
    other.sharedMaterials = {water};

    hidden.MatNameChange = water;
    hidden.Color1 = Green;
    hidden.DoChangeColor(0.5f);
    EXPECT_EQ(water->GetColor(Material::BaseColor), Green) << "at once, no fade";
    EXPECT_EQ(other.GetDrawColor(0), Green) << "every renderer of the material shows it";
    EXPECT_EQ(Slot(shown, 0), Blue) << "one with its own block keeps its own colour";
    EXPECT_FALSE(RendererOf(hidden).HasPropertyBlock(0)) << "it never woke, and writes no block now";
    EXPECT_EQ(world.Routines().Count(), 0u);

    // Its renderer uses water as well, yet water stays Green: the fallback writes to
    // MatNameChange, not to the renderer's materials.
    bare.Color1 = Red;
    bare.DoChangeColor(0.5f);
    // Longer than the 30 frames of a half-second fade, so a late write would show too.
    StepFrames(40);
    EXPECT_EQ(water->GetColor(Material::BaseColor), Green);
    EXPECT_FALSE(RendererOf(bare).HasPropertyBlock(0));

    // An active entity without a renderer falls back to the material as well.
    auto& unrendered = world.CreateEntity("Marker").AddComponent<SetColor>();
    unrendered.MatNameChange = water;
    unrendered.Color1 = White;
    unrendered.DoChangeColor(0.5f);
    EXPECT_EQ(other.GetDrawColor(0), White);
}

TEST_F(SetColorTest, WithZeroTimeNeitherAFadeNorAFlashWritesAnything) {
    SetColor& piece = Piece("Water", 1, Red);
    // Both possible targets differ from the Red written at creation, so a write by either call
    // would be seen.
    piece.Color1 = Blue;
    piece.flashColor = White;
    piece.DoChangeColor(0.0f);
    piece.DoFlash(0.0f);
    EXPECT_EQ(Slot(piece, 0), Red);
    StepFrames(5);
    EXPECT_EQ(Slot(piece, 0), Red);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(SetColorTest, AFlashShowsItsColourAfterItsTimeAndIsBackAtColor1AsLongAfter) {
    SetColor& piece = Piece("Bonus", 1, Blue);
    piece.flashColor = White;
    piece.DoFlash(0.2f);
    EXPECT_NE(Slot(piece, 0), White);

    // 0.2 s is 12 steps; the first is taken in the call's frame.
    StepFrames(10);
    EXPECT_NE(Slot(piece, 0), White);
    world.Step();
    EXPECT_EQ(Slot(piece, 0), White);

    world.Step();
    EXPECT_NE(Slot(piece, 0), White) << "the way back starts in the next frame";
    // Step 11 of the way back; the 12th lands on Blue, 23 frames after the call.
    StepFrames(10);
    EXPECT_NE(Slot(piece, 0), Blue);
    world.Step();
    EXPECT_EQ(Slot(piece, 0), Blue);
    StepFrames(3);
    EXPECT_EQ(Slot(piece, 0), Blue);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(SetColorTest, ASecondFadeWhileTheFirstRunsMakesBothPullEveryFrame) {
    SetColor& piece = Piece("Water", 1, Black);
    piece.Color1 = Red;
    piece.DoChangeColor(0.5f);
    // The first fade has now taken 11 steps, and the second takes its first in its own call.
    StepFrames(10);
    // The running fade keeps the Red it started with; only the new one heads for Blue.
    piece.Color1 = Blue;
    piece.DoChangeColor(0.5f);
    EXPECT_EQ(world.Routines().Count(), 2u);

    // Frame 29 of the first: it lands on red, and the second, resuming after it, pulls on.
    StepFrames(19);
    const Color pulled = Slot(piece, 0);
    EXPECT_NE(pulled, Red);
    EXPECT_GT(pulled.b, 0.5f);
    EXPECT_GT(pulled.r, 0.0f);

    StepFrames(10);
    EXPECT_EQ(Slot(piece, 0), Blue) << "the second lands on its own target 30 steps after it began";
    StepFrames(2);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(SetColorTest, DeactivatingThePieceStopsItsFade) {
    SetColor& piece = Piece("Water", 1, Black);
    piece.Color1 = White;
    piece.DoChangeColor(0.5f);
    StepFrames(5);
    // Six steps in, the colour lies strictly between Black and White, so both a resumed fade and a
    // fresh write of Color1 would change it.
    const Color stopped = Slot(piece, 0);
    piece.GetEntity().SetActive(false);
    piece.GetEntity().SetActive(true);
    // More than the 24 steps the fade had left.
    StepFrames(40);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(Slot(piece, 0), stopped) << "switching back on neither resumes the fade nor writes Color1";
}

// The hue (0..1) of an RGB colour; hue 1 reads 0 (both are red).
float HueOf(Color c) {
    // The colour must not be grey: with equal channels chroma is 0 and the divisions below have no
    // meaning, so the caller checks chroma first.
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float chroma = high - low;
    float sextant = 0.0f;
    if (high == c.r) {
        // Adding 6 before the remainder keeps the result in 0 to 6 when blue exceeds green:
        // magenta (1, 0, 1) gives -1 + 6 = 5, hue 0.83, while pure red gives 6, which wraps to 0.
        sextant = std::fmod((c.g - c.b) / chroma + 6.0f, 6.0f);
    } else if (high == c.g) {
        // Cyan (0, 1, 1) ends up here, as green is tested before blue: 1 + 2 = 3, hue 0.5, the
        // lower end of the range the test allows.
        sextant = (c.b - c.r) / chroma + 2.0f;
    } else {
        sextant = (c.r - c.g) / chroma + 4.0f;
    }
    return sextant / 6.0f;
}

TEST(SetColorRandom, TheRandomColourOnStartIsTheSeedsAndHasAHueFromHalfToOne) {
    // Each call builds its own world, so nothing drawn for one seed can affect the next.
    auto colourFor = [](std::uint64_t seed) {
        platform::World world;
        world.GetRandom().Seed(seed);
        SetColor& piece = MakePiece(world, "Prop", {MakeMaterial("Prop", Grey)}, Grey);
        // Set after the piece woke but before the first step, in time for Start to see it.
        piece.SetRandomOnStart = true;
        EXPECT_EQ(piece.Color1, Grey) << "drawn at Start, not at creation";
        world.Step();
        EXPECT_EQ(piece.GetComponent<MeshRenderer>()->GetDrawColor(0), piece.Color1)
            << "and written to slot 0";
        return piece.Color1;
    };

    std::vector<Color> drawn;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Color colour = colourFor(seed);
        EXPECT_EQ(colour, colourFor(seed)) << "same seed, same colour";
        EXPECT_EQ(colour.a, 1.0f);
        for (float channel : {colour.r, colour.g, colour.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
        const float chroma =
            std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b});
        // Near grey, a tiny rounding difference in one channel swings the hue widely, so such
        // colours are left out of the hue check.
        if (chroma > 1e-3f) {
            const float hue = HueOf(colour);
            // Red (hue 1) reads 0.
            EXPECT_TRUE(hue >= 0.5f - 1e-3f || hue < 1e-3f)
                << "hue " << hue << " of " << colour.r << ", " << colour.g << ", " << colour.b;
        }
        if (std::find(drawn.begin(), drawn.end(), colour) == drawn.end()) {
            drawn.push_back(colour);
        }
    }
    // At least 36 of the 40 must differ, which leaves room for a few seeds to draw the same
    // colour.
    EXPECT_GT(drawn.size(), 35u) << "different seeds draw different colours";
}

} // namespace
} // namespace sky::flow
