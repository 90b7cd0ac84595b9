/*
 * Builds a small throwing world for tests and drives it frame by frame. Construction loads the
 * thrower and knife templates, fills the weapon registry and lays the ground; throwers are then
 * cloned from their template into that world. Tests schedule input or raise events, then step
 * until a weapon has left the hand or is back in it. Both waits judge this by the weapon's parent
 * transform, so they rely on the thrower's weapon reference still pointing at the knife in
 * question.
 */
#include "ThrowingRange.h"

#include <memory>
#include <utility>
#include <vector>

#include "flow/FlowTypes.h"
#include "flow/WeaponMgr.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowingTypes.h"
#include "ui/PresentationTypes.h"

namespace sky::throwing {

using namespace platform;

namespace {

Ref<Entity> LoadTemplate(ContentLibrary& library, std::string_view path) {
    TemplateLoad load = library.LoadTemplate(path);
    EXPECT_TRUE(load.problems.Empty()) << load.problems.Text();
    return load.root;
}

// Tests run registration once per fixture; registering twice is harmless.
ContentLibrary& Registered(ContentLibrary& library) {
    RegisterEngineTypes();
    flow::RegisterFlowTypes();
    ui::RegisterPresentationTypes();
    targets::RegisterTargetsTypes();
    RegisterThrowingTypes();
    return library;
}

} // namespace

// Registered(library) is an argument of the thrower's load, so the types are known before that
// template is read.
ThrowingRange::ThrowingRange()
    : library(std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)),
      throwerTemplate(LoadTemplate(Registered(library), "templates/Thrower.json")),
      knifeTemplate(LoadTemplate(library, "templates/Knife.json")),
      feverKnifeTemplate(LoadTemplate(library, "templates/FeverKnife.json")) {
    Entity& registryEntity = world.CreateEntity("Weapons");
    auto& registry = registryEntity.AddComponent<flow::WeaponMgr>();
    registry.weaponTemplates = {feverKnifeTemplate, knifeTemplate, knifeTemplate};
    // With size as full edge lengths, the top lies at -0.5 + 0.5 = 0, the height throwers stand
    // at, and z runs from -10 to 70.
    AddVolume("Ground", {0.0f, -0.5f, 30.0f}, {40.0f, 1.0f, 80.0f}, true);
}

// The clone is tagged, placed and tuned before it joins the world, so tune can set fields ahead of
// the first frame. Moving the unique_ptr hands over ownership without moving the entity, so the
// thrower pointer stays good.
ThrowController& ThrowingRange::AddThrower(const std::string& name, glm::vec3 position, bool ai,
                                           const std::function<void(Entity&)>& tune) {
    std::unique_ptr<Entity> copy = World::Clone(*throwerTemplate.Get());
    copy->SetName(name);
    if (!ai) {
        copy->SetTag("Player");
    }
    copy->GetTransform().SetLocalPosition(position);
    auto* thrower = copy->GetComponent<ThrowController>();
    thrower->isAIController = ai;
    if (tune) {
        tune(*copy);
    }
    std::vector<std::unique_ptr<Entity>> roots;
    roots.push_back(std::move(copy));
    world.AddRoots(std::move(roots));
    return *thrower;
}

// Kept inactive until tag, place, size and trigger flag are set, so it never takes part half
// configured.
Entity& ThrowingRange::AddVolume(const std::string& tag, glm::vec3 center, glm::vec3 size, bool solid) {
    Entity& volume = world.CreateEntity(tag);
    volume.SetActive(false);
    volume.SetTag(tag);
    volume.GetTransform().SetPosition(center);
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(!solid);
    volume.SetActive(true);
    return volume;
}

// This is the script on the template itself, not on a knife in the world.
WeaponScript& ThrowingRange::Knife() const {
    return *knifeTemplate.Get()->GetComponent<WeaponScript>();
}

WeaponScript& ThrowingRange::FeverKnife() const {
    return *feverKnifeTemplate.Get()->GetComponent<WeaponScript>();
}

void ThrowingRange::RaiseEvent(std::string_view name, std::string_view value) {
    RaiseGameEvent(world.Events(), name, value);
}

// Only schedules the input; the caller must step the frames. At frame 100 with a hold of 10, the
// press falls on 101 and the release on 111.
void ThrowingRange::HoldAndRelease(int holdFrames) {
    input.PressAt(Frame() + 1);
    input.ReleaseAt(Frame() + 1 + holdFrames);
}

// Steps before looking, so a weapon already loose is reported after one frame. Gives nullptr when
// maxFrames run out.
Entity* ThrowingRange::StepUntilLaunch(ThrowController& thrower, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        StepFrames(1);
        Transform* referenced = thrower.weapon.Get();
        if (referenced != nullptr && referenced->GetParent() == nullptr) {
            return &referenced->GetEntity();
        }
    }
    return nullptr;
}

bool ThrowingRange::StepUntilHeld(ThrowController& thrower, int maxFrames) {
    return StepUntil(
        [&] {
            const Transform* referenced = thrower.weapon.Get();
            return thrower.WeaponCycle().hasWeapon && !thrower.WeaponCycle().pulling &&
                   referenced != nullptr && InHand(thrower, referenced->GetEntity()) &&
                   ModelShown(referenced->GetEntity());
        },
        maxFrames);
}

bool ThrowingRange::InHand(const ThrowController& thrower, const Entity& weapon) {
    const Transform* hand = thrower.hand.Get();
    // Without the null check, a loose weapon with no parent would match a missing hand.
    return hand != nullptr && weapon.GetTransform().GetParent() == hand;
}

bool ThrowingRange::ModelShown(const Entity& weapon) {
    const auto* flight = weapon.GetComponent<WeaponScript>();
    const Transform* model = flight != nullptr ? flight->model.Get() : nullptr;
    return model != nullptr && model->GetEntity().IsActiveInHierarchy();
}

} // namespace sky::throwing
