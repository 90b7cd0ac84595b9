// TestWorld: the fixture every game and engine test starts from: a fresh world with in-memory
// settings, a fixed seed, scripted input, captured log lines and a record of every event raised,
// stepped by frames or seconds. Program-wide values are reset as a fresh start would have them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/CameraEvent.h"
#include "platform/events/GameEvent.h"
#include "platform/events/LevelEvent.h"
#include "platform/events/PointsEvent.h"
#include "platform/input/ScriptedInput.h"

namespace sky::testing {

// Hears every event of the four kinds, first of all listeners, and keeps them in raise order.
class EventRecorder final : public platform::EventListener<platform::GameEvent>,
                            public platform::EventListener<platform::LevelEvent>,
                            public platform::EventListener<platform::CameraEvent>,
                            public platform::EventListener<platform::PointsEvent> {
public:
    explicit EventRecorder(platform::EventBus& bus);
    ~EventRecorder() override;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void OnEvent(const platform::GameEvent& event) override;
    void OnEvent(const platform::LevelEvent& event) override;
    void OnEvent(const platform::CameraEvent& event) override;
    void OnEvent(const platform::PointsEvent& event) override;

    // Every event as one line: "SectionStart:RESTART", "GameOver", "LevelStart",
    // "Camera:StopFollowing", "Points:AddCoin:5".
    [[nodiscard]] const std::vector<std::string>& Sequence() const { return sequence_; }
    [[nodiscard]] const std::vector<platform::GameEvent>& GameEvents() const { return gameEvents_; }
    // Game events with this name (and, when given, this value).
    [[nodiscard]] int Count(std::string_view name) const;
    [[nodiscard]] int Count(std::string_view name, std::string_view value) const;
    void Clear();

private:
    platform::EventBus& bus_;
    std::vector<std::string> sequence_;
    std::vector<platform::GameEvent> gameEvents_;
};

class TestWorld : public ::testing::Test {
protected:
    static constexpr std::uint64_t Seed = 12345;

    TestWorld();
    ~TestWorld() override;

    void StepFrames(int frames) { world.StepFrames(frames); }
    // Whole frames for that much game time (0.2 s is 12 frames).
    void StepSeconds(double seconds);
    // Steps until the condition holds, at most `maxFrames`; true if it came to hold.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    [[nodiscard]] std::int64_t Frame() const { return world.GetTime().FrameCount(); }

    // Declared in this order so that the log is captured from the world's start to its end.
    platform::LogCapture log;
    platform::World world;
    platform::ScriptedInput input;
    EventRecorder events{world.Events()};
};

} // namespace sky::testing
