/*
 * Records events and drives a world for tests. An EventRecorder listens for as long as it lives
 * and turns each event of its four types into a line of one shared sequence, so a test can check
 * order across types; game events are also kept whole for counting. TestWorld puts the world into
 * a repeatable state before the test body runs, and its helpers advance it by whole frames.
 */
#include "support/TestWorld.h"

#include <cmath>

#include "platform/core/ProgramStatics.h"

namespace sky::testing {

using namespace platform;

EventRecorder::EventRecorder(EventBus& bus) : bus_(bus) {
    bus_.Subscribe<GameEvent>(*this);
    bus_.Subscribe<LevelEvent>(*this);
    bus_.Subscribe<CameraEvent>(*this);
    bus_.Subscribe<PointsEvent>(*this);
}

// Mirrors the constructor: a type subscribed there needs its line here. The bus is held by
// reference and must outlive the recorder.
EventRecorder::~EventRecorder() {
    bus_.Unsubscribe<GameEvent>(*this);
    bus_.Unsubscribe<LevelEvent>(*this);
    bus_.Unsubscribe<CameraEvent>(*this);
    bus_.Unsubscribe<PointsEvent>(*this);
}

void EventRecorder::OnEvent(const GameEvent& event) {
    gameEvents_.push_back(event);
    sequence_.push_back(event.EventValue.empty() ? event.EventName
                                                 : event.EventName + ":" + event.EventValue);
}

void EventRecorder::OnEvent(const LevelEvent&) {
    sequence_.push_back("LevelStart");
}

void EventRecorder::OnEvent(const CameraEvent& event) {
    // Indexed by the enum's number, so the order must match the enum and a new kind needs an
    // entry.
    static constexpr const char* kinds[] = {"SetTargetCharacter", "StartFollowing", "StopFollowing"};
    sequence_.push_back(std::string("Camera:") + kinds[static_cast<int>(event.type)]);
}

void EventRecorder::OnEvent(const PointsEvent& event) {
    static constexpr const char* kinds[] = {"Add", "Set", "AddCoin"};
    sequence_.push_back(std::string("Points:") + kinds[static_cast<int>(event.type)] + ":" +
                        std::to_string(event.Points));
}

int EventRecorder::Count(std::string_view name) const {
    int count = 0;
    for (const GameEvent& event : gameEvents_) {
        count += event.EventName == name ? 1 : 0;
    }
    return count;
}

int EventRecorder::Count(std::string_view name, std::string_view value) const {
    int count = 0;
    for (const GameEvent& event : gameEvents_) {
        count += (event.EventName == name && event.EventValue == value) ? 1 : 0;
    }
    return count;
}

// Both lists go together, so the counts and the sequence cover the same stretch.
void EventRecorder::Clear() {
    sequence_.clear();
    gameEvents_.clear();
}

TestWorld::TestWorld() {
    // Statics outlive a single test in the same program.
    ProgramStatics::ResetAll();
    world.GetRandom().Seed(Seed);
    world.GetInput().SetBackend(&input);
    // Tests run as fast as the machine goes; a test of real-time pacing turns it back on.
    world.GetFramePolicy().realTimePacing = false;
}

TestWorld::~TestWorld() {
    // Detaches the backend before the members are destroyed, so the world holds no pointer to a
    // dead input.
    world.GetInput().SetBackend(nullptr);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds, so a product of 5.9999 gives 6 frames and not 5.
    StepFrames(static_cast<int>(std::lround(seconds * Time::FramesPerSecond)));
}

// Checks before each step, so a condition that already holds costs no frame. The check after the
// loop covers the last step: with a maximum of 3 there are up to 3 steps and 4 checks.
bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        world.Step();
    }
    return condition();
}

} // namespace sky::testing
