// EventBus: synchronous publish/subscribe between components, one subscription list per event
// kind (any type). A subscription is either a listener that hears every event of its kind, or a
// member function that hears only the events of one name, for kinds that carry an `EventName`
// (the game's notices): a handler per name instead of one handler that compares names.
// Depends on EventListener and RemovableList; single-threaded.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/RemovableList.h"
#include "platform/events/EventListener.h"

namespace sky::platform {

// An event kind whose records say which notice they are, so that handlers can subscribe to one.
template <class E>
concept NamedEvent = requires(const E& event) {
    { event.EventName } -> std::convertible_to<std::string_view>;
};

// What Subscribe returns and Unsubscribe takes back; a default one stands for no subscription.
struct Subscription {
    std::size_t kind = 0;
    std::uint64_t id = 0; // 0: none

    explicit operator bool() const { return id != 0; }
};

// Delivery rules the game relies on, the same for both forms of subscription:
// - subscriptions are called in the order they were made, before Raise returns (a named one keeps
//   its place among all the subscriptions of its kind, whole-kind ones included);
// - an event raised by a handler reaches all its subscribers before the outer delivery moves on;
// - a subscription ended during a delivery (even a nested one) is not called afterwards;
// - a subscription made during a delivery is first called by the next one;
// - subscribing twice keeps the first position; unsubscribing a stranger does nothing;
// - an event nobody listens to is dropped.
// NOTE: the bus holds plain references; a subscriber unsubscribes itself before it is destroyed
// (components do so when disabled, see Component::Subscribe).
class EventBus {
public:
    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // Every event of kind E reaches listener.OnEvent.
    template <class E> Subscription Subscribe(EventListener<E>& listener) {
        return SubscribeTo(KindOf<E>(), Target{&listener, &CallListener<E>, {}});
    }

    template <class E> void Unsubscribe(EventListener<E>& listener) {
        UnsubscribeFrom(KindOf<E>(), Target{&listener, &CallListener<E>, {}});
    }

    // Every event of kind E named `name` reaches (target.*Handler)(event), or (target.*Handler)()
    // for a handler that needs nothing of the record. Handler is a member function of T.
    template <NamedEvent E, auto Handler, class T> Subscription Subscribe(std::string_view name, T& target) {
        return SubscribeTo(KindOf<E>(), Target{&target, &CallMember<E, Handler, T>, name});
    }

    template <NamedEvent E, auto Handler, class T> void Unsubscribe(std::string_view name, T& target) {
        UnsubscribeFrom(KindOf<E>(), Target{&target, &CallMember<E, Handler, T>, name});
    }

    // Ends the subscription Subscribe returned; ending one twice, or a default one, does nothing.
    void Unsubscribe(Subscription subscription);

    // The bus keeps this one copy for the whole delivery and hands it out by const reference,
    // so a listener that edits the raiser's data cannot change what later listeners see.
    // Allocation-free: a steady-state raise is a walk of indirect calls.
    template <class E> void Raise(E event) {
        const std::size_t kind = KindOf<E>();
        if (kind >= channels_.size() || channels_[kind].Empty()) {
            return;
        }
        // Entries appended by handlers belong to later deliveries (the walk's end is fixed now).
        auto walk = channels_[kind].BeginWalk();
        for (std::size_t i = 0; i < walk.End(); ++i) {
            // Re-read every step: a handler may grow this list or the channel table, and an
            // ended subscription's slot reads vacant until the outermost delivery ends.
            const Slot& slot = channels_[kind][i];
            if (!slot || !Hears(slot, event)) {
                continue;
            }
            // Copied out: the call may move the slot (its list may grow).
            void* const receiver = slot.receiver;
            const Call call = slot.call;
            call(receiver, &std::as_const(event));
            walk.Follow(channels_[kind]);
        }
    }

    // Subscriptions to kind E currently made, of both forms (ones ended mid-delivery no longer
    // count).
    template <class E> [[nodiscard]] std::size_t ListenerCount() const {
        const std::size_t kind = KindOf<E>();
        return kind < channels_.size() ? channels_[kind].Count() : 0;
    }

private:
    using Call = void (*)(void* receiver, const void* event);

    // Who is called and how; with a name, only for events of that name.
    struct Target {
        void* receiver;
        Call call;
        std::string_view name;
    };

    struct Slot {
        void* receiver = nullptr;
        Call call = nullptr;
        std::string name; // empty: every event of the kind
        std::uint64_t id = 0;

        explicit operator bool() const { return receiver != nullptr; }
        [[nodiscard]] bool Is(const Target& target) const {
            return receiver == target.receiver && call == target.call && name == target.name;
        }
    };
    using Channel = RemovableList<Slot>;

    template <class E> static void CallListener(void* receiver, const void* event) {
        static_cast<EventListener<E>*>(receiver)->OnEvent(*static_cast<const E*>(event));
    }

    template <class E, auto Handler, class T> static void CallMember(void* receiver, const void* event) {
        T& object = *static_cast<T*>(receiver);
        if constexpr (std::is_invocable_v<decltype(Handler), T&, const E&>) {
            (object.*Handler)(*static_cast<const E*>(event));
        } else {
            static_assert(std::is_invocable_v<decltype(Handler), T&>,
                          "a named handler takes the event by const reference, or nothing");
            (object.*Handler)();
        }
    }

    template <class E> [[nodiscard]] static bool Hears(const Slot& slot, const E& event) {
        if constexpr (NamedEvent<E>) {
            return slot.name.empty() || slot.name == std::string_view(event.EventName);
        } else {
            return true;
        }
    }

    // A small dense number per event type, handed out on first use, process-wide, so each raise
    // is a vector index rather than a hash look-up.
    template <class E> [[nodiscard]] static std::size_t KindOf() {
        static_assert(std::is_same_v<E, std::remove_cvref_t<E>>, "event kinds are plain types");
        static const std::size_t kind = NextKind();
        return kind;
    }
    [[nodiscard]] static std::size_t NextKind();

    Subscription SubscribeTo(std::size_t kind, const Target& target);
    void UnsubscribeFrom(std::size_t kind, const Target& target);
    void RemoveFirst(std::size_t kind, auto&& matches);

    std::vector<Channel> channels_; // indexed by KindOf<E>()
    std::uint64_t lastId_ = 0;
};

} // namespace sky::platform
