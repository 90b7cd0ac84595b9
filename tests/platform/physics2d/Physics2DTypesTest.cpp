// The 2D components as scene files, templates and action lists see them: found by class name,
// made and set through their described fields, copied into clones, and operated by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Physics2DFixture.h"
#include "platform/core/Action.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics2d/Physics2DTypes.h"

namespace sky::platform {
namespace {

// Writes a described field the way a scene loader does: by name, through the registry.
template <class V> void Set(Component& component, const char* field, V value) {
    const Field* described = component.GetType().FindField(field);
    ASSERT_NE(described, nullptr) << field;
    *static_cast<V*>(described->In(component)) = value;
}

void SetEnum(Component& component, const char* field, const char* enumerator) {
    const Field* described = component.GetType().FindField(field);
    ASSERT_NE(described, nullptr) << field;
    const EnumValue* value = described->type->FindEnumerator(enumerator);
    ASSERT_NE(value, nullptr) << enumerator;
    described->type->writeEnum(described->In(component), value->value);
}

TEST_F(Physics2DTest, AMeleeAreaBuiltByNameAsATemplateReportsFromEveryClone) {
    RegisterPhysics2DTypes();
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeDescriptor* box = registry.Find("BoxCollider2D");
    const TypeDescriptor* circle = registry.Find("CircleCollider2D");
    const TypeDescriptor* body = registry.Find("Rigidbody2D");
    ASSERT_TRUE(box && circle && body);

    std::unique_ptr<Entity> area = Entity::CreateTemplate("Area");
    Component& areaBox = area->AddComponent(*box);
    Set(areaBox, "size", glm::vec2{2.0f, 1.0f});
    Set(areaBox, "offset", glm::vec2{1.0f, 0.0f});
    Set(areaBox, "isTrigger", true);
    Component& areaBody = area->AddComponent(*body);
    SetEnum(areaBody, "bodyType", "Kinematic");
    SetEnum(areaBody, "sleepMode", "NeverSleep");
    area->AddComponent<TriggerJournal>();

    Entity& ball = world.CreateEntity("Ball");
    ball.GetTransform().SetPosition({1.8f, 0.0f, 0.0f});
    Set(ball.AddComponent(*circle), "radius", 0.25f);

    Entity& clone = world.Instantiate(*area);
    auto* clonedBody = clone.GetComponent<Rigidbody2D>();
    ASSERT_NE(clonedBody, nullptr);
    EXPECT_TRUE(clonedBody->IsKinematic());
    EXPECT_EQ(clonedBody->sleepMode, RigidbodySleepMode2D::NeverSleep);
    // The ball is 1.8 from the clone's origin, inside the box only thanks to the copied offset.
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area(Clone).Enter(Ball)"}));

    // Scene bindings reach the body's operations by name; a body that never sleeps ignores Sleep.
    EXPECT_TRUE(InvokeOperation(*clonedBody, "Sleep"));
    EXPECT_TRUE(clonedBody->IsAwake());
    clonedBody->sleepMode = RigidbodySleepMode2D::StartAwake;
    EXPECT_TRUE(InvokeOperation(*clonedBody, "Sleep"));
    EXPECT_TRUE(clonedBody->IsSleeping());
    EXPECT_TRUE(InvokeOperation(*clonedBody, "WakeUp"));
    EXPECT_TRUE(clonedBody->IsAwake());
}

} // namespace
} // namespace sky::platform
