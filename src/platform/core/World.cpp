#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Component.h"
#include "platform/settings/MemorySettings.h"

namespace sky::platform {

World::World() : settings_(std::make_unique<MemorySettings>()), routines_(time_) {}

World::~World() {
    DestroyAll();
}

void World::SetSettings(std::unique_ptr<Settings> settings) {
    assert(settings);
    settings_ = std::move(settings);
}

void World::TakeWatchedMoves(std::vector<Ref<Transform>>& into) {
    into.clear();
    into.swap(watchedMoves_);
    for (const Ref<Transform>& moved : into) {
        if (Transform* transform = moved.Get()) {
            transform->queued_ = false;
        }
    }
}

/* SCENE */

Entity& World::CreateEntity(std::string name) {
    std::unique_ptr<Entity> entity(new Entity(std::move(name)));
    Entity& created = *entity;
    Adopt(std::move(entity), nullptr);
    RefreshActivation(created);
    return created;
}

Entity* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->GetName() == rootName) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

namespace {
Entity* FindTagged(Entity& entity, std::string_view tag) {
    if (!entity.IsActiveInHierarchy()) {
        return nullptr;
    }
    if (entity.CompareTag(tag)) {
        return &entity;
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        if (Entity* found = FindTagged(entity.GetChild(i), tag)) {
            return found;
        }
    }
    return nullptr;
}

// Runs one phase of the frame, timed when there is a profile.
template <class Run> void Profiled(StepProfile* profile, StepPhase phase, Run&& run) {
    const ProfiledPhase timed(profile, phase);
    run();
}
} // namespace

Entity* World::FindWithTag(std::string_view tag) const {
    for (const auto& root : roots_) {
        if (Entity* found = FindTagged(*root, tag)) {
            return found;
        }
    }
    return nullptr;
}

void World::Destroy(Entity& entity, float delaySeconds) {
    assert(entity.world_ == this);
    if (delaySeconds <= 0.0f) {
        entity.destroyRequested_ = true;
    }
    pendingDestroys_.push_back({entity.GetId(), DestroyFrame(delaySeconds)});
}

void World::Destroy(Component& component, float delaySeconds) {
    assert(component.entity_->world_ == this);
    pendingDestroys_.push_back({component.GetId(), DestroyFrame(delaySeconds)});
}

std::int64_t World::DestroyFrame(float delaySeconds) const {
    return delaySeconds > 0.0f ? time_.FrameAfter(delaySeconds) : time_.FrameCount();
}

/* FRAME */

template <void (Component::*Hook)()> void World::RunPhase(PhaseList& phase) {
    phase.ForEach([](Component& component) {
        // Enabled during this frame after the starts ran: it joins from its Start on.
        if (component.started_) {
            (component.*Hook)();
        }
    });
}

void World::Step() {
    sceneRunning_ = true;
    ++time_.frame_;
    input_.Latch(time_.frame_);

    StepProfile* const profile = profile_;
    const float fixedStep = time_.fixedDeltaTime_;
    while (time_.fixedTime_ + fixedStep <= time_.Now() + Time::Epsilon) {
        time_.fixedTime_ += fixedStep;
        time_.inFixedStep_ = true;
        Profiled(profile, StepPhase::Starts, [&] { RunPendingStarts(); });
        Profiled(profile, StepPhase::FixedUpdate,
                 [&] { RunPhase<&Component::FixedUpdate>(fixedUpdatePhase_); });
        Profiled(profile, StepPhase::OtherFixedSystems,
                 [&] { ForEachSystem(&FrameSystem::PhysicsStep, fixedStep); });
        Profiled(profile, StepPhase::FixedRoutines, [&] { routines_.ResumeFixedStep(); });
        time_.inFixedStep_ = false;
    }

    Profiled(profile, StepPhase::Starts, [&] { RunPendingStarts(); });
    Profiled(profile, StepPhase::Update, [&] { RunPhase<&Component::Update>(updatePhase_); });
    Profiled(profile, StepPhase::Routines, [&] { routines_.ResumeFrame(); });
    Profiled(profile, StepPhase::Animate, [&] { ForEachSystem(&FrameSystem::Animate, time_.DeltaTime()); });
    Profiled(profile, StepPhase::LateUpdate, [&] { RunPhase<&Component::LateUpdate>(lateUpdatePhase_); });
    Profiled(profile, StepPhase::Render, [&] { ForEachSystem(&FrameSystem::Render); });
    Profiled(profile, StepPhase::EndOfFrameRoutines, [&] { routines_.ResumeEndOfFrame(); });
    Profiled(profile, StepPhase::Destroys, [&] { DestroyDue(); });
    sceneRunning_ = false;
    Profiled(profile, StepPhase::EndFrame, [&] { ForEachSystem(&FrameSystem::EndFrame); });
    if (profile != nullptr) {
        profile->CountFrame();
    }
}

// A system added from inside another's phase joins once the walk is over, in its place by
// order, and takes part from the next phase on.
template <class... Args> void World::ForEachSystem(void (FrameSystem::*phase)(Args...), Args... args) {
    walkingSystems_ = true;
    for (const auto& system : systems_) {
        (system.get()->*phase)(args...);
    }
    walkingSystems_ = false;
    for (auto& arriving : systemsArriving_) {
        InsertSystem(std::move(arriving));
    }
    systemsArriving_.clear();
}

void World::InsertSystem(std::unique_ptr<FrameSystem> system) {
    if (walkingSystems_) {
        systemsArriving_.push_back(std::move(system));
        return;
    }
    const SystemOrder order = system->Order();
    const auto place = std::upper_bound(systems_.begin(), systems_.end(), order,
                                        [](SystemOrder o, const auto& s) { return o < s->Order(); });
    systems_.insert(place, std::move(system));
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

/* LIFECYCLE */

void World::RefreshActivation(Entity& entity) {
    assert(entity.world_ == this);
    // Flags first, for the whole subtree, so that a parent's OnEnable already sees its active
    // children as active; then the hooks, parents before children.
    // The changed entities go on a scratch list the world keeps, used as a stack: a hook that
    // activates something else appends above this call's entries and takes its own off again.
    // No allocation once it has grown to the deepest subtree switched.
    const std::size_t first = activationScratch_.size();
    auto mark = [&](auto& self, Entity& e) -> void {
        const bool now = e.activeSelf_ && (e.parent_ == nullptr || e.parent_->activeInHierarchy_);
        if (now == e.activeInHierarchy_) {
            return;
        }
        e.activeInHierarchy_ = now;
        activationScratch_.push_back(&e);
        for (const auto& child : e.children_) {
            self(self, *child);
        }
    };
    mark(mark, entity);
    const std::size_t end = activationScratch_.size();
    if (end == first) {
        return;
    }
    // As the walk left it: a hook below may flip it again, but this deactivation still happened.
    const bool deactivated = !entity.activeInHierarchy_;

    for (std::size_t changed = first; changed < end; ++changed) {
        Entity* e = activationScratch_[changed];
        // A hook may add components: take the count afresh each time.
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            SyncComponent(*e->components_[i]);
        }
    }
    activationScratch_.resize(first);
    if (deactivated) {
        routines_.StopInactive();
    }
}

void World::SyncComponent(Component& component) {
    Entity& entity = *component.entity_;
    if (entity.activeInHierarchy_ && !component.awoken_) {
        component.awoken_ = true;
        component.OnAttach();
        component.Awake();
    }
    // Awake may have changed the entity's state: decide on what holds now.
    const bool shouldRun = entity.activeInHierarchy_ && component.enabled_;
    if (shouldRun && !component.enabledInWorld_) {
        component.enabledInWorld_ = true;
        ForEachPhaseOf(component, [&](PhaseList& phase) { phase.Add(component); });
        if (!component.started_) {
            pendingStarts_.emplace_back(component);
        }
        component.OnEnable();
    } else if (!shouldRun && component.enabledInWorld_) {
        component.enabledInWorld_ = false;
        ForEachPhaseOf(component, [&](PhaseList& phase) { phase.Remove(component); });
        component.OnDisable();
        component.UnsubscribeAll();
    }
}

template <class Apply> void World::ForEachPhaseOf(const Component& component, Apply&& apply) {
    const std::uint8_t hooks = component.type_->Hooks();
    if (hooks & HookUpdate) {
        apply(updatePhase_);
    }
    if (hooks & HookFixedUpdate) {
        apply(fixedUpdatePhase_);
    }
    if (hooks & HookLateUpdate) {
        apply(lateUpdatePhase_);
    }
}

void World::RunPendingStarts() {
    // Starts may enable further components; their starts run in the same pass.
    while (!pendingStarts_.empty()) {
        std::swap(pendingStarts_, startingNow_);
        for (const Ref<Component>& ref : startingNow_) {
            Component* component = ref.Get();
            if (component && component->enabledInWorld_ && !component->started_) {
                component->started_ = true;
                component->Start();
            }
        }
        startingNow_.clear();
    }
}

/* OWNERSHIP */

void World::Adopt(std::unique_ptr<Entity> entity, Entity* parent) {
    auto enter = [this](auto& self, Entity& e) -> void {
        e.world_ = this;
        for (const auto& child : e.children_) {
            self(self, *child);
        }
    };
    enter(enter, *entity);
    entity->parent_ = parent;
    if (parent) {
        assert(parent->world_ == this);
        parent->children_.push_back(std::move(entity));
    } else {
        roots_.push_back(std::move(entity));
    }
}

std::unique_ptr<Entity> World::Release(Entity& entity) {
    return Entity::TakeOut(entity.parent_ ? entity.parent_->children_ : roots_, entity);
}

void World::DestroyDue() {
    // Destroy callbacks may ask for more destroys; those due now happen in the same pass.
    for (;;) {
        const std::int64_t frame = time_.FrameCount();
        destroyingNow_.clear();
        std::erase_if(pendingDestroys_, [&](const PendingDestroy& pending) {
            if (pending.frame > frame) {
                return false;
            }
            destroyingNow_.push_back(pending.target);
            return true;
        });
        if (destroyingNow_.empty()) {
            return;
        }
        for (ObjectId id : destroyingNow_) {
            Object* target = Object::Resolve(id);
            if (auto* entity = dynamic_cast<Entity*>(target)) {
                DestroyNow(*entity);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyNow(*component);
            }
        }
    }
}

void World::DestroyNow(Entity& entity) {
    Entity* const top = &entity;
    DestroyTrees({&top, 1});
}

void World::DestroyTrees(std::span<Entity* const> tops) {
    // Deactivate every tree as the scene sees it, then say goodbye, parents first.
    // The trees' entities and the tops' ids go on scratch lists the world keeps, used as stacks
    // the way activationScratch_ is, so a destroy allocates nothing once they have grown.
    const std::size_t first = destroyScratch_.size();
    const std::size_t firstTop = destroyTopsScratch_.size();
    auto collect = [&](auto& self, Entity& e) -> void {
        destroyScratch_.push_back(&e);
        e.destroyRequested_ = true;
        for (const auto& child : e.children_) {
            self(self, *child);
        }
    };
    for (Entity* top : tops) {
        destroyTopsScratch_.push_back(top->GetId());
        collect(collect, *top);
    }
    const std::size_t end = destroyScratch_.size();
    for (std::size_t i = first; i < end; ++i) {
        destroyScratch_[i]->activeInHierarchy_ = false;
    }
    for (std::size_t i = first; i < end; ++i) {
        Entity& e = *destroyScratch_[i];
        for (std::size_t c = 0; c < e.components_.size(); ++c) {
            SyncComponent(*e.components_[c]);
        }
    }
    for (std::size_t i = first; i < end; ++i) {
        Entity& e = *destroyScratch_[i];
        for (std::size_t c = 0; c < e.components_.size(); ++c) {
            Component& component = *e.components_[c];
            routines_.StopOwnedBy(component);
            if (component.awoken_) {
                component.OnDestroy();
                component.OnDetach();
            }
        }
    }
    // By id: a goodbye may have moved one tree under another, which then takes it along.
    // Every top is marked first and each sibling list swept once, so tearing down a scene of n
    // roots is linear in n; the trees then go in the order their lists held them.
    const std::size_t firstReleased = releasedScratch_.size();
    for (std::size_t i = firstTop; i < destroyTopsScratch_.size(); ++i) {
        if (auto* top = static_cast<Entity*>(Object::Resolve(destroyTopsScratch_[i]))) {
            top->takeOutMark_ = true;
        }
    }
    for (std::size_t i = firstTop; i < destroyTopsScratch_.size(); ++i) {
        auto* top = static_cast<Entity*>(Object::Resolve(destroyTopsScratch_[i]));
        // Unmarked: already swept out with an earlier top's siblings.
        if (top && top->takeOutMark_) {
            Entity::TakeOutMarked(top->parent_ ? top->parent_->children_ : roots_, releasedScratch_);
        }
    }
    for (std::size_t i = firstReleased; i < releasedScratch_.size(); ++i) {
        releasedScratch_[i].reset();
    }
    releasedScratch_.resize(firstReleased);
    destroyScratch_.resize(first);
    destroyTopsScratch_.resize(firstTop);
}

void World::DestroyNow(Component& component) {
    Entity& entity = *component.entity_;
    const bool wasEnabled = component.enabled_;
    component.enabled_ = false;
    SyncComponent(component);
    component.enabled_ = wasEnabled;
    routines_.StopOwnedBy(component);
    if (component.awoken_) {
        component.OnDestroy();
        component.OnDetach();
    }
    std::erase_if(entity.components_, [&](const auto& c) { return c.get() == &component; });
}

void World::DestroyAll() {
    // NOTE: goodbyes may make new roots (an effect left behind); those go in the next pass.
    std::vector<Entity*> tops;
    while (!roots_.empty()) {
        tops.clear();
        for (const auto& root : roots_) {
            tops.push_back(root.get());
        }
        DestroyTrees(tops);
    }
}

void World::ReplaceScene(std::vector<std::unique_ptr<Entity>> roots) {
    assert(!sceneRunning_ && "the scene is replaced between frames or from a system's EndFrame");
    assert(!replacingScene_ && "the old scene's goodbyes cannot replace the scene again");
    replacingScene_ = true;
    DestroyAll();
    replacingScene_ = false;
    // Everything they named is gone: delayed destroys and starts of the old scene are moot.
    pendingDestroys_.clear();
    pendingStarts_.clear();
    AddRoots(std::move(roots));
}

} // namespace sky::platform
