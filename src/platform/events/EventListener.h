// EventListener<E>: the receiving end of one event kind on the EventBus. A class that hears
// several kinds derives from several EventListener<E> and overrides each OnEvent overload.
#pragma once

namespace sky::platform {

template <class E> class EventListener {
public:
    virtual ~EventListener() = default;
    // Called synchronously by EventBus::Raise; the record lives only for the delivery.
    virtual void OnEvent(const E& event) = 0;
};

} // namespace sky::platform
