// GameEventBinding: runs an action list when a game event of one name arrives, the way a scene
// ties the game's course to presentation operations without game code calling them ("PointUser"
// punches the HUD score, "SectionCompleted" shows the level-passed screen). An operation that
// takes an argument may get it from the event: its value, a described field of a component read
// at that moment (a score), or a stored int setting (the level count), plus an offset.
// Depends on actions (reflection), the event bus and stored settings.
#pragma once

#include <string>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

// Where the actions' argument comes from when the event arrives.
enum class BindingArgument {
    // Each action keeps the argument written in the scene.
    Own,
    // The event's EventValue text, converted to what each operation takes.
    EventValue,
    // A described field (`sourceField`) of the component `source`, read when the event arrives.
    Field,
    // The stored int under `settingKey` (0 when absent).
    Setting,
};

template <> struct EnumNames<BindingArgument> {
    static constexpr EnumValue values[] = {{"Own", 0}, {"EventValue", 1}, {"Field", 2}, {"Setting", 3}};
};

class GameEventBinding : public Component {
public:
    /* SETTINGS */
    // The game event listened to ("SectionStart"); byte-exact, like every event name.
    std::string eventName;
    // When not empty, only events carrying exactly this value run the actions ("Player").
    std::string eventValue;
    // Run in order when the event arrives (or `delay` seconds later).
    ActionList actions;
    // Where operations that take an argument get it from; operations that take none ignore it.
    BindingArgument argumentFrom = BindingArgument::Own;
    // The component read for BindingArgument::Field, and the name of its described field.
    Ref<Component> source;
    std::string sourceField;
    // The stored int read for BindingArgument::Setting ("MaxPassedLevel").
    std::string settingKey;
    // Added to a number read from the event, the field or the setting (1 turns a level index
    // into the level's number). Usually 0.
    int offset = 0;
    // Seconds of game time between the event and the actions; the argument is read at the
    // event. 0 runs them inside the event's delivery. Usually 0.
    float delay = 0.0f;
    // Also runs the actions once before the first frame, as if the event had arrived with no
    // value (a start menu filling in its lines). Usually false.
    bool runAtStart = false;

    // Hears `eventName` while active.
    void OnEnable() override;
    void Start() override;

    static void Describe(TypeInfo<GameEventBinding>& t);

private:
    // The argument as read at the event: a number where the source has one, and its text.
    struct Reading {
        bool isNumber = false;
        double number = 0.0;
        std::string text;
    };

    void OnGameEvent(const GameEvent& event);
    [[nodiscard]] bool Read(const GameEvent& event, Reading& reading) const;
    // The action's argument for this reading, in the kind its operation takes; false (logged)
    // when the reading does not convert.
    [[nodiscard]] bool ArgumentFor(const Action& action, const Reading& reading,
                                   ActionArgument& argument) const;
    void Run(const Reading& reading) const;
    Routine RunLater(Reading reading);
};

} // namespace sky::platform
