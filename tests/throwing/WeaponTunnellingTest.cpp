// No weapon of the game goes through a section's thinnest solid collider (the goal's net, 0.2
// thick): every weapon template, launched at the highest launch power of any weapon, at 50 and
// 60 physics steps a second, with and without the tunnelling guard; and the same at that power
// taken as a flight speed in units per second, far faster than any throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/FlowTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/TestWorld.h"
#include "targets/DontGoThroughThings.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "throwing/WeaponScript.h"
#include "ui/PresentationTypes.h"

namespace sky::throwing {
namespace {

using platform::Entity;

const char* const WEAPONS[] = {"templates/Knife.json", "templates/Axe.json", "templates/Spear.json",
                               "templates/FeverKnife.json"};

// Where SectionOpen's net lies when the section stands at the origin: its far face and centre.
constexpr float NET_FAR_FACE_Z = 11.6f;
constexpr float NET_CENTRE_Y = 9.25f;

class WeaponTunnelling : public testing::TestWorld {
protected:
    WeaponTunnelling() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        RegisterThrowingTypes();
        (void)platform::Physics(world);
        const platform::TemplateLoad section = library.LoadTemplate("templates/SectionOpen.json");
        EXPECT_TRUE(section.problems.Empty()) << section.problems.Text();
        world.Instantiate(*section.root);
    }

    [[nodiscard]] float HighestLaunchPower() {
        float highest = 0.0f;
        for (const char* path : WEAPONS) {
            const platform::TemplateLoad load = library.LoadTemplate(path);
            EXPECT_TRUE(load.problems.Empty()) << load.problems.Text();
            highest = std::max(highest, load.root->GetComponent<WeaponScript>()->maxVelocity);
        }
        return highest;
    }

    // A weapon out of the hand 3 units before the net, as a throw leaves it: solid, continuous
    // detection, in flight.
    Entity& Ready(const char* path, bool guarded) {
        const platform::TemplateLoad load = library.LoadTemplate(path);
        Entity& weapon = world.Instantiate(*load.root, glm::vec3(1.5f, NET_CENTRE_Y, 8.5f),
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (guarded) {
            weapon.AddComponent<targets::DontGoThroughThings>();
        }
        StepFrames(2);
        auto* body = weapon.GetComponent<platform::RigidBody>();
        body->SetDetectCollisions(true);
        body->SetCollisionDetectionMode(platform::CollisionDetectionMode::ContinuousSpeculative);
        weapon.GetComponent<WeaponScript>()->activated = true;
        return weapon;
    }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")};
};

TEST_F(WeaponTunnelling, NoWeaponGoesThroughTheNetAtTheHighestPowerWithOrWithoutTheGuard) {
    const float power = HighestLaunchPower();
    EXPECT_EQ(power, 99.0f) << "the spear's";
    // The push is (0, firingAngle, 1) x power in the weapon's axes; pitched down by atan(8) the
    // weapon leaves level, straight at the net.
    const float pitch = glm::degrees(std::atan(8.0f));
    for (const float step : {0.02f, 1.0f / 60.0f}) {
        world.GetTime().SetFixedDeltaTime(step);
        for (const char* path : WEAPONS) {
            for (const bool guarded : {false, true}) {
                SCOPED_TRACE(::testing::Message() << path << " at " << 1.0f / step << " Hz"
                                                  << (guarded ? " with the guard" : " without"));
                Entity& weapon = Ready(path, guarded);
                weapon.GetTransform().SetRotation(platform::QuatFromEuler({pitch, 0.0f, 0.0f}));
                auto& flight = *weapon.GetComponent<WeaponScript>();
                flight.minVelocity = power;
                flight.SetForce({0.0f, 0.0f, 1.0f}, 0.0f);
                StepFrames(90);
                EXPECT_TRUE(flight.stopIt) << "it stuck";
                EXPECT_LT(weapon.GetTransform().GetPosition().z, NET_FAR_FACE_Z);
                EXPECT_GT(weapon.GetTransform().GetPosition().z, NET_FAR_FACE_Z - 1.0f)
                    << "it stuck in the net";
                world.Destroy(weapon);
                StepFrames(1);
            }
        }
    }
}

TEST_F(WeaponTunnelling, EvenAtThatPowerInUnitsASecondNoWeaponGoesThrough) {
    const float speed = HighestLaunchPower();
    for (const float step : {0.02f, 1.0f / 60.0f}) {
        world.GetTime().SetFixedDeltaTime(step);
        for (const char* path : WEAPONS) {
            for (const bool guarded : {false, true}) {
                SCOPED_TRACE(::testing::Message() << path << " at " << 1.0f / step << " Hz"
                                                  << (guarded ? " with the guard" : " without"));
                Entity& weapon = Ready(path, guarded);
                auto* body = weapon.GetComponent<platform::RigidBody>();
                body->SetKinematic(false);
                body->SetVelocity({0.0f, 0.0f, speed});
                StepFrames(30);
                EXPECT_TRUE(weapon.GetComponent<WeaponScript>()->stopIt) << "it stuck";
                EXPECT_LT(weapon.GetTransform().GetPosition().z, NET_FAR_FACE_Z);
                EXPECT_GT(weapon.GetTransform().GetPosition().z, NET_FAR_FACE_Z - 1.0f)
                    << "it stuck in the net";
                world.Destroy(weapon);
                StepFrames(1);
            }
        }
    }
}

} // namespace
} // namespace sky::throwing
