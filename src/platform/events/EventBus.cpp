// EventBus bookkeeping: channel table, subscription and the deferred compaction of lists that
// changed while being delivered.
#include "platform/events/EventBus.h"

#include <algorithm>
#include <cassert>

namespace sky::platform {

std::size_t EventBus::NextKind() {
    static std::size_t next = 0;
    return next++;
}

void EventBus::SubscribeTo(std::size_t kind, void* listener) {
    assert(listener != nullptr);
    if (kind >= channels_.size()) {
        channels_.resize(kind + 1);
    }
    Channel& channel = channels_[kind];
    // Already subscribed: keep the first position so it is never called twice per raise.
    if (std::find(channel.listeners.begin(), channel.listeners.end(), listener) != channel.listeners.end()) {
        return;
    }
    // NOTE: appending is safe mid-delivery, since every delivery stops at the count it took first.
    channel.listeners.push_back(listener);
    ++channel.live;
}

void EventBus::UnsubscribeFrom(std::size_t kind, void* listener) {
    if (kind >= channels_.size()) {
        return;
    }
    Channel& channel = channels_[kind];
    const auto found = std::find(channel.listeners.begin(), channel.listeners.end(), listener);
    if (found == channel.listeners.end()) {
        return;
    }
    --channel.live;
    if (channel.depth > 0) {
        // A delivery is walking this list: leave a hole, compact when the outermost one ends.
        *found = nullptr;
        channel.hasHoles = true;
    } else {
        channel.listeners.erase(found);
    }
}

void EventBus::EndDelivery(std::size_t kind) {
    Channel& channel = channels_[kind];
    assert(channel.depth > 0);
    if (--channel.depth == 0 && channel.hasHoles) {
        std::erase(channel.listeners, nullptr);
        channel.hasHoles = false;
    }
}

} // namespace sky::platform
