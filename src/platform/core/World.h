// World: one running scene and the services its components reach: time, routines, the event
// bus, input, the random generator, stored settings and the frame systems (physics, animation,
// rendering). It owns the scene's root entities and runs the frame in its fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/PhaseList.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/StepProfile.h"
#include "platform/core/Time.h"
#include "platform/events/EventBus.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"

namespace sky::platform {

class ObjectRemap;

class World {
public:
    // Starts with in-memory settings and the default seed; the game swaps in its file settings.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /* SCENE */
    Entity& CreateEntity(std::string name = "Entity");
    // A copy of `original` (a template or a scene entity) with every component's described
    // fields copied; references into the copied subtree point into the copy. The copy is named
    // after the original with "(Clone)" appended and wakes at once if active.
    Entity& Instantiate(const Entity& original, Transform* parent = nullptr);
    Entity& Instantiate(const Entity& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
    // A finished copy of `original`, built as Instantiate builds it (named with "(Clone)"), that
    // belongs to no world yet: loaders assemble detached trees from it.
    [[nodiscard]] static std::unique_ptr<Entity> Clone(const Entity& original);
    // Hands detached trees (a loaded scene) to the scene in one step: every one of them is a
    // root before any of them wakes, so an Awake in the first already finds the last.
    void AddRoots(std::vector<std::unique_ptr<Entity>> roots);
    // Ends the current scene and makes detached trees the new one. Every root goes at once: the
    // whole old scene goes inactive first (OnDisable; its subscriptions and routines end), then
    // says goodbye (OnDestroy; single instances are cleared), and only then do `roots` arrive
    // as AddRoots adds them. Services, settings, the random generator and systems stay.
    // Only between frames or from a system's EndFrame: nothing of the old scene may be running.
    void ReplaceScene(std::vector<std::unique_ptr<Entity>> roots);
    // Gone at the end of this frame, or at the end of the first frame `delaySeconds` on.
    void Destroy(Entity& entity, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);

    [[nodiscard]] std::size_t GetRootCount() const { return roots_.size(); }
    [[nodiscard]] Entity& GetRoot(std::size_t index) const { return *roots_[index]; }
    // An entity by a path of names from a root ("Player/Hand"), or null.
    [[nodiscard]] Entity* Find(std::string_view path) const;
    // The first entity active in the hierarchy with this tag, or null.
    [[nodiscard]] Entity* FindWithTag(std::string_view tag) const;

    /* FRAME */
    // One frame: input, fixed steps, Update, routines, animation, LateUpdate, rendering,
    // end-of-frame routines and destroys, then the systems' EndFrame (where scene loading
    // builds and swaps scenes). Game time moves exactly 1/60 s.
    void Step();
    void StepFrames(int frames);
    // Every later Step adds its phases' times to `profile` (null stops it). Not owned.
    void SetProfile(StepProfile* profile) { profile_ = profile; }
    [[nodiscard]] StepProfile* GetProfile() const { return profile_; }

    /* SERVICES */
    [[nodiscard]] const Time& GetTime() const { return time_; }
    [[nodiscard]] Time& GetTime() { return time_; }
    [[nodiscard]] FramePolicy& GetFramePolicy() { return framePolicy_; }
    [[nodiscard]] RoutineScheduler& Routines() { return routines_; }
    [[nodiscard]] EventBus& Events() { return events_; }
    [[nodiscard]] Input& GetInput() { return input_; }
    [[nodiscard]] Random& GetRandom() { return random_; }
    [[nodiscard]] Settings& GetSettings() { return *settings_; }
    void SetSettings(std::unique_ptr<Settings> settings);

    /* WATCHED MOVES (Transform::Watch) */
    // Hands over the transforms changed since the last call (each once, in the order they first
    // changed; destroyed ones read as null) and starts a new queue. `into` is emptied first and
    // keeps its room, so a steady caller allocates nothing.
    void TakeWatchedMoves(std::vector<Ref<Transform>>& into);

    /* SYSTEMS */
    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> [[nodiscard]] T* GetSystem() const;

private:
    friend class Component;
    friend class Entity;
    friend class Transform;

    struct PendingDestroy {
        ObjectId target;
        std::int64_t frame;
    };

    /* LIFECYCLE */
    // Brings the subtree's active-in-hierarchy flags and every component's state in line with
    // the entity's own flag and its parent's, calling Awake, OnEnable and OnDisable as needed.
    void RefreshActivation(Entity& entity);
    void SyncComponent(Component& component);
    // The per-frame lists a component's type takes part in.
    template <class Apply> void ForEachPhaseOf(const Component& component, Apply&& apply);
    void RunPendingStarts();
    template <class... Args> void ForEachSystem(void (FrameSystem::*phase)(Args...), Args... args);
    // In its place by order; while the systems are being walked it waits until the walk ends.
    void InsertSystem(std::unique_ptr<FrameSystem> system);
    template <void (Component::*Hook)()> void RunPhase(PhaseList& phase);

    /* CLONING */
    struct CopiedComponent {
        const Component* original;
        Component* copy;
    };
    static std::unique_ptr<Entity> CopyStructure(const Entity& original, ObjectRemap& remap,
                                                 std::vector<CopiedComponent>& components);
    // Adds the copy to the scene, placed (when given a pose) before it wakes.
    Entity& Place(std::unique_ptr<Entity> copy, Transform* parent, const glm::vec3* position,
                  const glm::quat* rotation);

    /* OWNERSHIP */
    void Adopt(std::unique_ptr<Entity> entity, Entity* parent);
    std::unique_ptr<Entity> Release(Entity& entity);
    void DestroyDue();
    // The frame at whose end a destroy asked for now, with this delay, happens.
    [[nodiscard]] std::int64_t DestroyFrame(float delaySeconds) const;
    void DestroyNow(Entity& entity);
    void DestroyNow(Component& component);
    // Destroys several trees as one: all of them go inactive before any says goodbye.
    void DestroyTrees(std::span<Entity* const> tops);
    // Destroys every root, and any root the goodbyes make, until the scene is empty.
    void DestroyAll();

    // Services come first so that they outlive the entities during teardown.
    Time time_;
    FramePolicy framePolicy_;
    Random random_;
    Input input_;
    std::unique_ptr<Settings> settings_;
    EventBus events_;
    RoutineScheduler routines_;
    // Sorted by SystemOrder, stable.
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    // Added during a walk over systems_ (the first animator enabled from a trigger contact).
    std::vector<std::unique_ptr<FrameSystem>> systemsArriving_;
    bool walkingSystems_ = false;

    PhaseList updatePhase_{0};
    PhaseList fixedUpdatePhase_{1};
    PhaseList lateUpdatePhase_{2};
    std::vector<Ref<Transform>> watchedMoves_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startingNow_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<ObjectId> destroyingNow_;
    // The entities DestroyTrees is destroying and the ids of their tops, innermost call on top.
    std::vector<Entity*> destroyScratch_;
    std::vector<ObjectId> destroyTopsScratch_;
    // The trees DestroyTrees has taken out, owned here until they are freed, in list order.
    std::vector<std::unique_ptr<Entity>> releasedScratch_;
    // Entities whose activity RefreshActivation is changing, innermost call on top.
    std::vector<Entity*> activationScratch_;
    // From the start of a frame to its destroys: scene code may be on the stack, so the scene
    // cannot be replaced.
    bool sceneRunning_ = false;
    StepProfile* profile_ = nullptr;
    bool replacingScene_ = false;

    std::vector<std::unique_ptr<Entity>> roots_;
};

template <class T, class... Args> T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    InsertSystem(std::move(system));
    return added;
}

template <class T> T* World::GetSystem() const {
    for (const auto* list : {&systems_, &systemsArriving_}) {
        for (const auto& system : *list) {
            if (T* match = dynamic_cast<T*>(system.get())) {
                return match;
            }
        }
    }
    return nullptr;
}

} // namespace sky::platform
