// Component: the base of every behaviour attached to an entity. The world drives its lifecycle
// hooks in a fixed frame order; a component without per-frame work is never visited per frame.
// Depends on the entity (its owner) and the world (its services).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"
#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {

class Collider;
class Collider2D;
class Collision;
class Transform;
class TypeDescriptor;
class World;

class Component : public Object {
public:
    ~Component() override;

    /* OWNER */
    [[nodiscard]] Entity& GetEntity() const { return *entity_; }
    [[nodiscard]] Transform& GetTransform() const { return entity_->GetTransform(); }
    // The world this component lives in. Only valid for components in a scene, never in a
    // template (those are data until cloned).
    [[nodiscard]] World& GetWorld() const;
    [[nodiscard]] const std::string& GetName() const { return entity_->GetName(); }
    [[nodiscard]] const TypeDescriptor& GetType() const { return *type_; }

    /* ENABLING */
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its entity is active in the hierarchy: the state in which it runs.
    [[nodiscard]] bool IsActiveAndEnabled() const { return enabledInWorld_; }

    /* FINDING COMPONENTS (the entity's, see Entity.h) */
    template <class T> [[nodiscard]] T* GetComponent() const { return entity_->GetComponent<T>(); }
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        return entity_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return entity_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T> [[nodiscard]] T* GetComponentInParent() const {
        return entity_->GetComponentInParent<T>();
    }

    /* ROUTINES */
    // Runs the routine's body now up to its first wait. A component whose entity is inactive
    // cannot start routines: the routine is dropped unrun and a warning logged.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /* EVENTS — both forms last until the component is next disabled; call them from OnEnable,
       the way every listener of the game does, so that they follow its activation. */
    // Subscribes a listener (usually this component) to every event of one kind.
    template <class E> void Subscribe(EventListener<E>& listener);
    // Subscribes one of this component's member functions to the events named `name`, e.g.
    // `Subscribe<&Spawner::OnSectionStart>(GameEvents::SectionStart)`. The handler takes
    // `const E&` or nothing; it may be private.
    template <auto Handler, NamedEvent E = GameEvent> void Subscribe(std::string_view name);

    /* LIFECYCLE — called by the world only. Overrides must be public: the world detects at
       compile time which per-frame hooks a type overrides and visits only those. */
    // Once, when the entity is first active in the hierarchy (at creation, or at its first
    // activation when created inactive), even if the component is disabled.
    virtual void Awake() {}
    // Each time it becomes enabled and active in the hierarchy.
    virtual void OnEnable() {}
    // Once, before the first Update or fixed step it takes part in.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Each time it stops being enabled and active; its subscriptions end right after.
    virtual void OnDisable() {}
    // When destroyed, if it was ever awoken.
    virtual void OnDestroy() {}

    /* CONTACTS — after the physics step that found them, to the components of both colliders'
       entities and of the entities of the bodies they belong to, whose type overrides the hook
       (detected at compile time, like the per-frame hooks). */
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Every physics step while the pair still overlaps, from the step after it entered.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // Components in existence (in any world, templates included) whose type overrides
    // OnTriggerStay. While there are none, physics queues no stays at all; one made during a
    // step's callbacks hears stays from the next step on.
    [[nodiscard]] static std::size_t TriggerStayListeners() { return triggerStayListeners_; }
    // The flat shapes (melee areas) only ever meet each other.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

protected:
    Component() = default;

    // For engine bases that must act before Awake and after OnDestroy (single instances), so
    // that derived types keep their hooks to themselves.
    virtual void OnAttach() {}
    virtual void OnDetach() {}

private:
    friend class Entity;
    friend class World;
    friend class RoutineScheduler;
    friend class PhaseList;

    // The class a member function pointer belongs to.
    template <class Member> struct ClassOf;
    template <class C, class R, class... Args> struct ClassOf<R (C::*)(Args...)> { using Type = C; };
    template <class C, class R, class... Args> struct ClassOf<R (C::*)(Args...) const> { using Type = C; };

    [[nodiscard]] EventBus& Bus() const;
    void UnsubscribeAll();

    Entity* entity_ = nullptr;
    const TypeDescriptor* type_ = nullptr;
    // Own flag, set by SetEnabled.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // OnEnable has run without a matching OnDisable; it is then in the per-frame lists.
    bool enabledInWorld_ = false;
    // Positions in the world's Update, FixedUpdate and LateUpdate lists.
    std::uint32_t phaseSlots_[3] = {0, 0, 0};
    int routinesOwned_ = 0;
    std::vector<Subscription> subscriptions_;

    // One thread, like everything else.
    static std::size_t triggerStayListeners_;
};

template <class E> void Component::Subscribe(EventListener<E>& listener) {
    subscriptions_.push_back(Bus().template Subscribe<E>(listener));
}

template <auto Handler, NamedEvent E> void Component::Subscribe(std::string_view name) {
    using Owner = typename ClassOf<decltype(Handler)>::Type;
    static_assert(std::is_base_of_v<Component, Owner>, "the handler is a member of a component");
    Owner& self = static_cast<Owner&>(*this);
    subscriptions_.push_back(Bus().template Subscribe<E, Handler>(name, self));
}

} // namespace sky::platform
