// Feedback sets as scenes and templates use them: found by name, their effects described field
// by field, cloned with the template they sit in, and played by name from action lists.
#include <gtest/gtest.h>

#include <memory>

#include "FeedbackSetFixture.h"
#include "platform/core/Action.h"
#include "platform/core/TypeRegistry.h"
#include "platform/fx/FxTypes.h"

namespace sky::platform {
namespace {

using FeedbackSetContent = FeedbackSetFixture;

// Exercises feedback sets the way authored content reaches them: by registered type and field
// names, by cloning a template, and by operations invoked by name. The first test walks from the
// set's descriptor through its array field to the record of one effect. The second instantiates a
// template and checks where the copied references point. The third sends an owner, a play and a
// stop through InvokeOperation and reads the results from the set and its particles.
TEST_F(FeedbackSetContent, ScenesFindTheSetAndEveryEffectSettingByName) {
    RegisterFxTypes();
    const TypeDescriptor* type = TypeRegistry::Global().Find("FeedbackSet");
    ASSERT_NE(type, nullptr);
    const Field* list = type->FindField("feedbacks");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->type->kind, FieldKind::Array);
    ASSERT_EQ(list->type->element->kind, FieldKind::Record);
    const TypeDescriptor& effect = list->type->element->record();
    // Compares addresses: the array's element type must be the registered descriptor itself, not
    // an equal copy.
    EXPECT_EQ(TypeRegistry::Global().Find("Feedback"), &effect);
    for (const char* field : {"kind", "delay", "particles", "moveToPlayPosition", "punchTarget", "punch",
                              "vibrato", "elasticity", "amplitude", "frequency", "duration"}) {
        EXPECT_NE(effect.FindField(field), nullptr) << field;
    }
    const FieldType& kind = *effect.FindField("kind")->type;
    ASSERT_NE(kind.FindEnumerator("CameraShake"), nullptr);
    // The name used in content has to yield the same number as the C++ enumerator.
    EXPECT_EQ(kind.FindEnumerator("CameraShake")->value, static_cast<int>(FeedbackKind::CameraShake));
    for (const char* operation : {"PlayFeedbacks", "StopFeedbacks", "Initialization"}) {
        EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
    }
}

TEST_F(FeedbackSetContent, AClonedTemplatesSetPlaysTheClonesOwnParticlesAndPunchesTheClone) {
    std::unique_ptr<Entity> weapon = Entity::CreateTemplate("Knife");
    Entity& spark = weapon->CreateChild("Spark");
    auto& templateSparks = spark.AddComponent<ParticleSystem>();
    // With play on awake off, a playing clone can only have been started by its set.
    templateSparks.playOnAwake = false;
    auto& hit = weapon->AddComponent<FeedbackSet>();
    // Both references point inside the template, one at a child and one at the root, so cloning
    // has to redirect each kind.
    hit.feedbacks = {Burst(&templateSparks), Punch(&weapon->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f),
                     Shake(0.1f, 0.1f, 0.05f)};

    Entity& knife = world.Instantiate(*weapon);
    auto* set = knife.GetComponent<FeedbackSet>();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->feedbacks.size(), 3u);
    auto* cloneSparks = knife.Find("Spark")->GetComponent<ParticleSystem>();
    EXPECT_EQ(set->feedbacks[0].particles.Get(), cloneSparks) << "the clone's own particles";
    EXPECT_EQ(set->feedbacks[1].punchTarget.Get(), &knife.GetTransform());
    EXPECT_EQ(set->feedbacks[2].kind, FeedbackKind::CameraShake);
    EXPECT_EQ(set->feedbacks[2].delay, 0.05f);

    set->PlayFeedbacks({0.0f, 1.0f, 20.0f}, 1.0f);
    EXPECT_TRUE(cloneSparks->IsPlaying());
    EXPECT_EQ(cloneSparks->GetTransform().GetPosition(), glm::vec3(0.0f, 1.0f, 20.0f));
    // A reference still aimed at the template would have raised this count.
    EXPECT_EQ(templateSparks.GetPlayCount(), 0);
}

TEST_F(FeedbackSetContent, ActionListsInitialisePlayAndStopASetByName) {
    set->feedbacks = {Burst(sparks)};
    ActionArgument owner;
    owner.kind = ArgumentKind::Object;
    owner.objectValue = thrower;
    ASSERT_TRUE(InvokeOperation(*set, "Initialization", owner));
    EXPECT_TRUE(set->IsInitialized());
    ASSERT_TRUE(InvokeOperation(*set, "PlayFeedbacks"));
    EXPECT_TRUE(sparks->IsPlaying());
    // The owner stands at (2, 0, 5) and the set's holder one unit higher, so a match proves that
    // Initialization received the object argument.
    EXPECT_EQ(set->GetHistory().back().position, thrower->GetTransform().GetPosition());
    EXPECT_EQ(set->GetHistory().back().intensity, 1.0f);
    // No frame has passed since the play, so the 0.5 s burst can only have ended through the stop.
    ASSERT_TRUE(InvokeOperation(*set, "StopFeedbacks"));
    EXPECT_FALSE(sparks->IsPlaying());
}

} // namespace
} // namespace sky::platform
