// The least scene a feedback set test needs: a thrower that owns the set, spark particles, a
// score label to punch, and a main camera on a steady virtual camera to shake.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {

// Builds a small scene in its constructor and gives the tests plain pointers to its parts, along
// with helpers that fill in one effect each. The numbers are chosen so that wrong results show:
// the label's scale is not 1, and the set stands apart from its thrower. One frame is stepped at
// the end, so a test body starts in frame 1.
class FeedbackSetFixture : public testing::TestWorld {
protected:
    FeedbackSetFixture() {
        Entity& camera = world.CreateEntity("Main Camera");
        camera.SetTag(std::string(RenderSystem::MainCameraTag));
        mainCamera = &camera.AddComponent<Camera>();
        Entity& steadyEntity = world.CreateEntity("Steady");
        steadyEntity.GetTransform().SetPosition({0.0f, 8.0f, -12.0f});
        steady = &steadyEntity.AddComponent<VirtualCamera>();

        Entity& sparkEntity = world.CreateEntity("Sparks");
        // Kept inactive until the settings are in place, so the particle system first becomes
        // active with play on awake off and its 0.5 s duration.
        sparkEntity.SetActive(false);
        sparks = &sparkEntity.AddComponent<ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->duration = 0.5f;
        sparkEntity.SetActive(true);

        score = &world.CreateEntity("Score").GetTransform();
        // A punch that ended on scale 1 instead of the start scale would be noticed here.
        score->SetLocalScale({1.5f, 1.5f, 1.5f});

        thrower = &world.CreateEntity("Player");
        thrower->GetTransform().SetPosition({2.0f, 0.0f, 5.0f});
        Entity& holder = thrower->CreateChild("ThrowFB");
        // Puts the set at (2, 1, 5) while the thrower is at (2, 0, 5), which tells the two
        // fallback play positions apart.
        holder.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        set = &holder.AddComponent<FeedbackSet>();
        StepFrames(1);
    }

    // A null particle system is accepted, which is how a test makes an effect with a gap.
    static Feedback Burst(ParticleSystem* particles, float delay = 0.0f) {
        Feedback effect;
        effect.kind = FeedbackKind::ParticleBurst;
        effect.particles = particles;
        effect.delay = delay;
        return effect;
    }
    static Feedback Punch(Transform* target, glm::vec3 punch, float duration, float delay = 0.0f) {
        Feedback effect;
        effect.kind = FeedbackKind::ScalePunch;
        effect.punchTarget = target;
        effect.punch = punch;
        effect.duration = duration;
        effect.delay = delay;
        return effect;
    }
    // Takes no target, since a shake acts on the main camera.
    static Feedback Shake(float amplitude, float duration, float delay = 0.0f) {
        Feedback effect;
        effect.kind = FeedbackKind::CameraShake;
        effect.amplitude = amplitude;
        effect.duration = duration;
        effect.delay = delay;
        return effect;
    }

    // The steady camera is not moved after setup, so any distance between these two positions is
    // the shake.
    [[nodiscard]] glm::vec3 CameraPosition() const { return mainCamera->GetTransform().GetPosition(); }
    [[nodiscard]] glm::vec3 SteadyPosition() const { return steady->GetTransform().GetPosition(); }

    // Borrowed pointers: the world owns the objects, so a test that destroys one must stop using
    // its pointer.
    Camera* mainCamera = nullptr;
    VirtualCamera* steady = nullptr;
    ParticleSystem* sparks = nullptr;
    Transform* score = nullptr;
    Entity* thrower = nullptr;
    FeedbackSet* set = nullptr;
};

} // namespace sky::platform
