// Each line is put together here so that its keys keep the order a reader expects (frame first);
// nlohmann-json writes every text, so a name or value with quotes or control characters stays
// valid JSON.
#include "runner/EventTrace.h"

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace sky::runner {

using namespace platform;

namespace {

const char* KindName(CameraEventType type) {
    switch (type) {
    case CameraEventType::SetTargetCharacter:
        return "SetTargetCharacter";
    case CameraEventType::StartFollowing:
        return "StartFollowing";
    case CameraEventType::StopFollowing:
        return "StopFollowing";
    }
    return "Unknown";
}

const char* KindName(LevelEventType type) {
    switch (type) {
    case LevelEventType::LevelStart:
        return "LevelStart";
    }
    return "Unknown";
}

std::string Text(std::string_view text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

EventTrace::EventTrace(World& world, std::ostream& out) : world_(world), out_(out) {
    EventBus& bus = world_.Events();
    bus.Subscribe<GameEvent>(*this);
    bus.Subscribe<LevelEvent>(*this);
    bus.Subscribe<CameraEvent>(*this);
}

EventTrace::~EventTrace() {
    EventBus& bus = world_.Events();
    bus.Unsubscribe<GameEvent>(*this);
    bus.Unsubscribe<LevelEvent>(*this);
    bus.Unsubscribe<CameraEvent>(*this);
    out_.flush();
}

void EventTrace::OnEvent(const GameEvent& event) {
    out_ << "{\"frame\": " << world_.GetTime().FrameCount() << ", \"event\": " << Text(event.EventName)
         << ", \"value\": " << Text(event.EventValue) << "}\n";
}

void EventTrace::OnEvent(const LevelEvent& event) {
    WriteNotice("level", KindName(event.type));
}

void EventTrace::OnEvent(const CameraEvent& event) {
    WriteNotice("camera", KindName(event.type));
}

void EventTrace::WriteNotice(const char* notice, const char* kind) {
    out_ << "{\"frame\": " << world_.GetTime().FrameCount() << ", \"notice\": \"" << notice
         << "\", \"kind\": \"" << kind << "\"}\n";
}

} // namespace sky::runner
