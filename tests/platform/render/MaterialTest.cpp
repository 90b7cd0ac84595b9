// Shared materials and per-renderer property blocks: how theming tints one entity without
// touching the others that share its material.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Checks which colour a renderer draws with when a shared material and a per-slot property block
// can both supply one. The fixture puts one grey material on two renderers, so a tint on the first
// can be compared with the untouched second. A block wins for the properties it sets, the material
// answers for the rest, and white is read when neither has the colour. Further tests cover refused
// slots, cloning and the bounds of a turned mesh.
constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};

class SharedMaterials : public TestWorld {
protected:
    SharedMaterials() {
        ground->name = "Ground";
        ground->SetColor(Material::BaseColor, Grey);
        for (MeshRenderer* renderer : {&first, &second}) {
            renderer->mesh = PrimitiveMesh::Plane;
            renderer->sharedMaterials = {ground};
        }
    }

    // Member initialisers run before the constructor body, so the body can already fill in the
    // material and both renderers. The order of these three does not matter, but all of them must
    // be declared with their initialisers for the body to work.
    std::shared_ptr<Material> ground = std::make_shared<Material>();
    MeshRenderer& first = world.CreateEntity("Island1").AddComponent<MeshRenderer>();
    MeshRenderer& second = world.CreateEntity("Island2").AddComponent<MeshRenderer>();
};

TEST_F(SharedMaterials, ABlockColourTintsOneRendererAndLeavesTheOthersOfItsMaterial) {
    MaterialPropertyBlock block;
    // Setting a block replaces the slot's whole block, so a caller reads the current one first to
    // keep any other properties it holds.
    first.GetPropertyBlock(block, 0);
    block.SetColor(Material::BaseColor, Red);
    first.SetPropertyBlock(block, 0);

    EXPECT_EQ(first.GetDrawColor(0), Red);
    EXPECT_EQ(second.GetDrawColor(0), Grey);
    EXPECT_EQ(ground->GetColor(Material::BaseColor), Grey);
    EXPECT_FALSE(second.HasPropertyBlock(0));

    // The renderer keeps its own copy: changing the caller's block afterwards shows nothing.
    block.SetColor(Material::BaseColor, Blue);
    EXPECT_EQ(first.GetDrawColor(0), Red);
}

TEST_F(SharedMaterials, ChangingTheSharedMaterialChangesEveryRendererWithoutItsOwnColour) {
    MaterialPropertyBlock tint;
    tint.SetColor(Material::BaseColor, Red);
    first.SetPropertyBlock(tint, 0);

    ground->SetColor(Material::BaseColor, Blue);
    EXPECT_EQ(second.GetDrawColor(0), Blue);
    // The block still wins on its renderer for its own property, not for others.
    EXPECT_EQ(first.GetDrawColor(0), Red);
    ground->SetColor("_EmissionColor", Grey);
    EXPECT_EQ(first.GetDrawColor(0, "_EmissionColor"), Grey);

    // An empty block takes the override away. The slot falls back to the material, which is blue
    // by now rather than the grey it started with.
    first.SetPropertyBlock(MaterialPropertyBlock{}, 0);
    EXPECT_FALSE(first.HasPropertyBlock(0));
    EXPECT_EQ(first.GetDrawColor(0), Blue);
}

TEST_F(SharedMaterials, EachSlotHasItsOwnBlockAndASlotOutsideTheMaterialsIsRefused) {
    auto castle = std::make_shared<Material>();
    castle->SetColor(Material::BaseColor, Blue);
    first.sharedMaterials.push_back(castle);

    MaterialPropertyBlock tint;
    tint.SetColor(Material::BaseColor, Red);
    first.SetPropertyBlock(tint, 1);
    EXPECT_EQ(first.GetDrawColor(0), Grey);
    EXPECT_EQ(first.GetDrawColor(1), Red);

    // With two materials the valid slots are 0 and 1, so this tries one past the end and one below
    // the start. Each call logs one error, which makes two in total, and the tint already on slot
    // 1 survives.
    first.SetPropertyBlock(tint, 2);
    first.SetPropertyBlock(tint, -1);
    EXPECT_EQ(log.CountExactly("RENDER: [Island1] has no material slot 2 (2 slots); property block ignored"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(first.HasPropertyBlock(2));
    EXPECT_EQ(first.GetDrawColor(1), Red);
}

TEST_F(SharedMaterials, UnsetColoursReadTheirNeutralValues) {
    MaterialPropertyBlock block;
    first.GetPropertyBlock(block, 0);
    EXPECT_TRUE(block.IsEmpty());
    // Without a fallback a missing property reads as Unset; a second argument is returned in its
    // place.
    EXPECT_EQ(block.GetColor(Material::BaseColor), MaterialPropertyBlock::Unset);
    EXPECT_EQ(block.GetColor(Material::BaseColor, Grey), Grey);

    // A property the material lacks reads white, as does a slot with no material at all.
    EXPECT_FALSE(ground->HasProperty("_TopColor"));
    EXPECT_EQ(ground->GetColor("_TopColor"), Color{});
    first.sharedMaterials.push_back(nullptr);
    EXPECT_EQ(first.GetDrawColor(1), Color{});
    EXPECT_EQ(first.GetDrawColor(7), Color{});
}

TEST_F(SharedMaterials, ClonesShareTheMaterialButNotTheBlocks) {
    MaterialPropertyBlock tint;
    tint.SetColor(Material::BaseColor, Red);
    first.SetPropertyBlock(tint, 0);

    Entity& copy = world.Instantiate(first.GetEntity());
    auto& cloned = *copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(cloned.sharedMaterials.at(0), ground);
    EXPECT_EQ(cloned.mesh, PrimitiveMesh::Plane);
    EXPECT_EQ(cloned.GetDrawColor(0), Grey);

    // Recolouring the original reaches the clone, so both hold the same material object and not
    // two with equal colours.
    ground->SetColor(Material::BaseColor, Blue);
    EXPECT_EQ(cloned.GetDrawColor(0), Blue);
}

TEST_F(SharedMaterials, WorldBoundsFollowTheTransform) {
    Transform& transform = second.GetEntity().GetTransform();
    second.mesh = PrimitiveMesh::Box;
    transform.SetPosition({1.0f, 2.0f, 3.0f});
    transform.SetLocalScale({2.0f, 1.0f, 4.0f});
    transform.SetEulerAngles({0.0f, 90.0f, 0.0f});

    const MeshBounds bounds = second.GetWorldBounds();
    // A quarter turn about y swaps the x and z extents.
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.center.z, 3.0f, 1e-5f);
    // Extents are half sizes. The unit box scaled by (2, 1, 4) has extents (1, 0.5, 2), and the
    // turn makes them (2, 0.5, 1).
    EXPECT_NEAR(bounds.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 1.0f, 1e-5f);
}

} // namespace
} // namespace sky::platform
