// EventBus bookkeeping: the channel table and the subscriptions in it. Removing while a delivery
// walks a channel is RemovableList's business.
#include "platform/events/EventBus.h"

#include <cassert>

namespace sky::platform {

std::size_t EventBus::NextKind() {
    static std::size_t next = 0;
    return next++;
}

Subscription EventBus::SubscribeTo(std::size_t kind, const Target& target) {
    assert(target.receiver != nullptr);
    if (kind >= channels_.size()) {
        channels_.resize(kind + 1);
    }
    Channel& channel = channels_[kind];
    // Already subscribed: keep the first position so it is never called twice per raise.
    for (std::size_t i = 0; i < channel.Slots(); ++i) {
        if (channel[i] && channel[i].Is(target)) {
            return {kind, channel[i].id};
        }
    }
    const std::uint64_t id = ++lastId_;
    channel.Add(Slot{target.receiver, target.call, std::string(target.name), id});
    return {kind, id};
}

void EventBus::UnsubscribeFrom(std::size_t kind, const Target& target) {
    RemoveFirst(kind, [&target](const Slot& slot) { return slot.Is(target); });
}

void EventBus::Unsubscribe(Subscription subscription) {
    if (!subscription) {
        return;
    }
    RemoveFirst(subscription.kind, [id = subscription.id](const Slot& slot) { return slot.id == id; });
}

void EventBus::RemoveFirst(std::size_t kind, auto&& matches) {
    if (kind >= channels_.size()) {
        return;
    }
    Channel& channel = channels_[kind];
    for (std::size_t i = 0; i < channel.Slots(); ++i) {
        if (channel[i] && matches(channel[i])) {
            channel.RemoveAt(static_cast<std::uint32_t>(i));
            return;
        }
    }
}

} // namespace sky::platform
