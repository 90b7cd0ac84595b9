// EventBus: synchronous publish/subscribe between components, one listener list per event
// kind (any type). Depends only on EventListener; single-threaded.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/events/EventListener.h"

namespace sky::platform {

// Delivery rules the game relies on:
// - listeners are called in subscription order, before Raise returns;
// - an event raised by a handler reaches all its listeners before the outer delivery moves on;
// - a listener unsubscribed during a delivery (even a nested one) is not called afterwards;
// - a listener subscribed during a delivery is first called by the next one;
// - subscribing twice keeps the first position; unsubscribing a stranger does nothing;
// - an event nobody listens to is dropped.
// NOTE: the bus holds plain references; a listener unsubscribes itself before it is destroyed.
class EventBus {
public:
    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class E> void Subscribe(EventListener<E>& listener) {
        SubscribeTo(KindOf<E>(), static_cast<void*>(&listener));
    }

    template <class E> void Unsubscribe(EventListener<E>& listener) {
        UnsubscribeFrom(KindOf<E>(), static_cast<void*>(&listener));
    }

    // The bus keeps this one copy for the whole delivery and hands it out by const reference,
    // so a listener that edits the raiser's data cannot change what later listeners see.
    // Allocation-free: a steady-state raise is a loop of virtual calls.
    template <class E> void Raise(E event) {
        const std::size_t kind = KindOf<E>();
        if (kind >= channels_.size() || channels_[kind].listeners.empty()) {
            return;
        }
        // Taken once: entries appended by handlers belong to later deliveries.
        const std::size_t count = channels_[kind].listeners.size();
        const DeliveryScope scope(*this, kind);
        for (std::size_t i = 0; i < count; ++i) {
            // Re-read every step: a handler may grow this list or the channel table, and a
            // removed listener's slot reads null until the outermost delivery ends.
            void* const slot = channels_[kind].listeners[i];
            if (slot != nullptr) {
                static_cast<EventListener<E>*>(slot)->OnEvent(std::as_const(event));
            }
        }
    }

    // Listeners of kind E currently subscribed (ones removed mid-delivery no longer count).
    template <class E> [[nodiscard]] std::size_t ListenerCount() const {
        const std::size_t kind = KindOf<E>();
        return kind < channels_.size() ? channels_[kind].live : 0;
    }

private:
    struct Channel {
        std::vector<void*> listeners; // EventListener<E>* of this channel's kind; null = removed
        std::size_t live = 0;         // non-null entries of listeners
        int depth = 0;                // deliveries of this kind in progress (nested raises)
        bool hasHoles = false;        // an entry was nulled and waits for compaction
    };

    // Ends one delivery on destruction, also if a handler unwinds.
    class DeliveryScope {
    public:
        DeliveryScope(EventBus& bus, std::size_t kind) : bus_(bus), kind_(kind) {
            ++bus_.channels_[kind_].depth;
        }
        ~DeliveryScope() { bus_.EndDelivery(kind_); }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        EventBus& bus_;
        std::size_t kind_;
    };

    // A small dense number per event type, handed out on first use, process-wide, so each raise
    // is a vector index rather than a hash look-up.
    template <class E> [[nodiscard]] static std::size_t KindOf() {
        static_assert(std::is_same_v<E, std::remove_cvref_t<E>>, "event kinds are plain types");
        static const std::size_t kind = NextKind();
        return kind;
    }
    [[nodiscard]] static std::size_t NextKind();

    void SubscribeTo(std::size_t kind, void* listener);
    void UnsubscribeFrom(std::size_t kind, void* listener);
    void EndDelivery(std::size_t kind);

    std::vector<Channel> channels_; // indexed by KindOf<E>()
};

} // namespace sky::platform
