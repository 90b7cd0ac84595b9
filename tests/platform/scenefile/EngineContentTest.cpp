// The engine's own component types in files: renderers sharing a material file, an animator
// whose controller comes from a file, a button bound to the animator, all found by name once
// RegisterEngineTypes has run, and written back the way they were read.
#include <gtest/gtest.h>

#include "DataFolder.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldValues.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/scenefile/SceneWriter.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Every test builds a new fixture, so RegisterEngineTypes runs once per test and must bear being
// called again in one process. The library member is constructed before the constructor's body
// runs; what matters is that the types are registered before a test first loads a scene.
class EngineContent : public TestWorld {
protected:
    EngineContent() { RegisterEngineTypes(); }

    ContentLibrary library{scenetest::DataInMemory()};
};

TEST_F(EngineContent, RenderersShareOneMaterialFileAndAButtonDrivesTheAnimatorItNames) {
    const ProblemList problems = library.LoadScene("scenes/Engine.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    const MeshRenderer& island = *world.Find("Island")->GetComponent<MeshRenderer>();
    const MeshRenderer& rock = *world.Find("Rock")->GetComponent<MeshRenderer>();
    EXPECT_EQ(island.mesh, PrimitiveMesh::Cylinder);
    ASSERT_EQ(island.sharedMaterials.size(), 2u);
    ASSERT_NE(island.sharedMaterials[0], nullptr);
    // Pointers are compared, not colours: two equal copies of the material would fail here.
    EXPECT_EQ(island.sharedMaterials[0], island.sharedMaterials[1]);
    EXPECT_EQ(island.sharedMaterials[0], rock.sharedMaterials.at(0)) << "one file, one material";
    EXPECT_EQ(island.sharedMaterials[0]->GetColor(Material::BaseColor), (Color{0.2f, 0.6f, 0.2f, 1.0f}));

    Animator& animator = *world.Find("Player")->GetComponent<Animator>();
    ASSERT_NE(animator.controller, nullptr);
    // The controller keeps a problem list of its own, so it is checked apart from the list the
    // load returned.
    EXPECT_TRUE(animator.controller->Problems().empty());
    // The world steps before each look at the state, first to let the animator settle in Idle and
    // then to let it act on the click.
    world.Step();
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    // The click runs whatever the scene file bound to the button. The test never touches the
    // animator itself, so reaching Throw proves that the binding was read and resolved.
    EXPECT_TRUE(world.Find("ThrowButton")->GetComponent<Button>()->Click());
    world.Step();
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
}

TEST_F(EngineContent, EngineComponentsAreWrittenBackAsTheyWereRead) {
    ASSERT_TRUE(library.LoadScene("scenes/Engine.json", world).Empty());
    const WrittenContent written = WriteScene(world, library, "scenes/Engine.json");
    ASSERT_TRUE(written.problems.Empty()) << written.problems.Text();
    // Both slots must be written as the asset's path, not as its contents. The search text also
    // fixes the spacing and keeps the list on one line.
    EXPECT_NE(written.text.find(R"("sharedMaterials": ["assets/Ground.json", "assets/Ground.json"])"),
              std::string::npos)
        << written.text;

    // The written text takes the place of the original scene under the same path, and a new
    // library reads it, so nothing the first library already loaded can hide a mistake in the
    // text.
    auto content = scenetest::DataInMemory();
    content->Add("scenes/Engine.json", written.text);
    ContentLibrary again(std::move(content));
    World copy;
    ASSERT_TRUE(again.LoadScene("scenes/Engine.json", copy).Empty()) << written.text;
    ASSERT_EQ(copy.GetRootCount(), world.GetRootCount());
    // Roots are paired by index, so their order has to survive the round trip too.
    for (std::size_t i = 0; i < world.GetRootCount(); ++i) {
        const Entity& a = world.GetRoot(i);
        const Entity& b = copy.GetRoot(i);
        ASSERT_EQ(a.GetComponentCount(), b.GetComponentCount());
        for (std::size_t c = 0; c < a.GetComponentCount(); ++c) {
            // The two worlds hold different objects, so their components are compared through
            // field dumps and not by address.
            EXPECT_EQ(DescribeFields(a.GetComponentAt(c)), DescribeFields(b.GetComponentAt(c))) << PathOf(a);
        }
    }
}

TEST_F(EngineContent, AMistakeInsideAnEngineAssetIsReportedInThatFile) {
    auto content = scenetest::DataInMemory();
    // Replaces the good material with one whose value field is misspelt.
    content->Add("assets/Ground.json", R"({"kind": "asset", "type": "Material", "fields": {
        "colors": [{"name": "_BaseColor", "valeu": [1, 0, 0]}]}})");
    ContentLibrary broken(std::move(content));
    // The mistake itself is listed once, in the asset's file and ahead of the scene's lines. Each
    // slot that wanted the asset then gets its own line: two on entity 0 and one on entity 1, four
    // lines in all.
    EXPECT_EQ(broken.LoadScene("scenes/Engine.json", world).Lines(),
              (std::vector<std::string>{
                  "assets/Ground.json: /fields/colors/0/valeu: ColorProperty has no field \"valeu\"",
                  "scenes/Engine.json: /entities/0/components/0/fields/sharedMaterials/0: asset "
                  "\"assets/Ground.json\" did not load (its problems are listed)",
                  "scenes/Engine.json: /entities/0/components/0/fields/sharedMaterials/1: asset "
                  "\"assets/Ground.json\" did not load (its problems are listed)",
                  "scenes/Engine.json: /entities/1/components/0/fields/sharedMaterials/0: asset "
                  "\"assets/Ground.json\" did not load (its problems are listed)"}));
    // A scene with problems leaves nothing behind in the world, not even the entities that were
    // sound.
    EXPECT_EQ(world.GetRootCount(), 0u);
}

} // namespace
} // namespace sky::platform
