/*
 * Turns an arriving game event into a run of scene-configured operations. OnEnable subscribes to
 * the event's name, and each delivery goes through OnGameEvent, which filters on the value, has
 * Read fill one Reading and hands that to Run, at once or through the RunLater routine. For each
 * action, Run asks ArgumentFor to convert the shared Reading to the kind the target's operation
 * takes. The source is therefore read once per event, while conversion is done, and can fail,
 * action by action.
 */
#include "platform/events/GameEventBinding.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Entity.h"
#include "platform/core/FieldType.h"
#include "platform/core/Log.h"
#include "platform/core/ParseReal.h"
#include "platform/core/TypeDescriptor.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"

namespace sky::platform {

namespace {

constexpr std::string_view Tag = "BINDING";

// What the operation an action names takes, or None when it is not known (InvokeOperation then
// says why).
ArgumentKind TakenBy(const Action& action) {
    // A null target fails both casts and ends as None.
    Object* target = action.target.Get();
    if (dynamic_cast<Entity*>(target) != nullptr) {
        return action.operation == "SetActive" ? ArgumentKind::Bool : ArgumentKind::None;
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
        if (const Operation* found = component->GetType().FindOperation(action.operation)) {
            return found->argument;
        }
    }
    return ArgumentKind::None;
}

bool ParseNumber(const std::string& text, double& number) {
    return ParseReal(text, number);
}

// %g drops trailing zeros, so 3.0 becomes "3" and 2.5 stays "2.5"; it keeps six significant
// digits.
std::string NumberText(double number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

} // namespace

// A binding without a name hears nothing, but runAtStart can still run it.
void GameEventBinding::OnEnable() {
    if (!eventName.empty()) {
        Subscribe<&GameEventBinding::OnGameEvent>(eventName);
    }
}

void GameEventBinding::Start() {
    if (runAtStart) {
        // The made-up event carries the binding's own eventValue, so it passes the filter in
        // OnGameEvent; a delay still applies.
        OnGameEvent(GameEvent{eventName, eventValue, {}});
    }
}

void GameEventBinding::OnGameEvent(const GameEvent& event) {
    if (!eventValue.empty() && event.EventValue != eventValue) {
        return;
    }
    Reading reading;
    if (!Read(event, reading)) {
        return;
    }
    if (delay > 0.0f) {
        StartRoutine(RunLater(std::move(reading)));
    } else {
        Run(reading);
    }
}

bool GameEventBinding::Read(const GameEvent& event, Reading& reading) const {
    switch (argumentFrom) {
    case BindingArgument::Own:
        // Returns before the offset step: ArgumentFor will use each action's authored argument and
        // ignore the reading.
        return true;
    case BindingArgument::EventValue:
        reading.text = event.EventValue;
        // Text that is no number stays usable: the offset is skipped and String operations get it
        // unchanged.
        reading.isNumber = ParseNumber(reading.text, reading.number);
        break;
    case BindingArgument::Setting:
        reading.isNumber = true;
        reading.number = GetWorld().GetSettings().GetInt(settingKey, 0);
        break;
    case BindingArgument::Field: {
        const Component* from = source.Get();
        // A missing source and an unknown field name both end as a null field, and so in the same
        // error.
        const Field* field = from != nullptr ? from->GetType().FindField(sourceField) : nullptr;
        if (field == nullptr) {
            Log::Error(LogTag{Tag, GetName()}, eventName, ": no field \"", sourceField, "\" to read on ",
                       from != nullptr ? from->GetType().Name() : std::string("a missing source"));
            return false;
        }
        // The address is untyped, so each cast below must match the field's kind exactly.
        const void* value = field->In(*from);
        switch (field->type->kind) {
        case FieldKind::Int:
            reading.isNumber = true;
            reading.number = *static_cast<const int*>(value);
            break;
        case FieldKind::Float:
            reading.isNumber = true;
            reading.number = *static_cast<const float*>(value);
            break;
        case FieldKind::Bool:
            reading.isNumber = true;
            reading.number = *static_cast<const bool*>(value) ? 1.0 : 0.0;
            break;
        case FieldKind::String:
            reading.text = *static_cast<const std::string*>(value);
            reading.isNumber = ParseNumber(reading.text, reading.number);
            break;
        default:
            Log::Error(LogTag{Tag, GetName()}, eventName, ": field \"", sourceField,
                       "\" is no number, flag or text");
            return false;
        }
        break;
    }
    }
    // The text is rewritten from the number even when the offset is 0, so both always agree: an
    // int field of 4 with offset 1 gives 5 and "5".
    if (reading.isNumber) {
        reading.number += offset;
        reading.text = NumberText(reading.number);
    }
    return true;
}

bool GameEventBinding::ArgumentFor(const Action& action, const Reading& reading,
                                   ActionArgument& argument) const {
    // Starting from the authored argument lets operations that take nothing or an object go out as
    // the scene wrote them; a reading holds no object to offer.
    argument = action.argument;
    const ArgumentKind kind = TakenBy(action);
    if (argumentFrom == BindingArgument::Own || kind == ArgumentKind::None || kind == ArgumentKind::Object) {
        return true;
    }
    argument.kind = kind;
    switch (kind) {
    case ArgumentKind::String:
        argument.stringValue = reading.text;
        return true;
    case ArgumentKind::Bool:
        // A number is true unless it is 0 after the offset, so 1 with offset -1 is false. Of other
        // texts, just the two spellings of true count; the rest, empty included, are false.
        argument.boolValue =
            reading.isNumber ? reading.number != 0.0 : (reading.text == "True" || reading.text == "true");
        return true;
    case ArgumentKind::Int:
    case ArgumentKind::Float:
        if (!reading.isNumber) {
            Log::Error(LogTag{Tag, GetName()}, eventName, ": \"", reading.text, "\" is no number for ",
                       action.operation);
            return false;
        }
        // Both members are filled so one case serves both kinds. lround takes halves away from
        // zero: 2.5 gives 3, -2.5 gives -3.
        argument.intValue = static_cast<int>(std::lround(reading.number));
        argument.floatValue = static_cast<float>(reading.number);
        return true;
    default:
        return true;
    }
}

void GameEventBinding::Run(const Reading& reading) const {
    // An action may destroy this binding or change its list: walk a fixed count, re-checking.
    const Ref<Entity> alive(GetEntity());
    const std::size_t count = actions.actions.size();
    // The order of the tests matters: alive must be checked before the list is touched again.
    // Actions added during the walk wait for the next run.
    for (std::size_t i = 0; i < count && alive && i < actions.actions.size(); ++i) {
        const Action& action = actions.actions[i];
        Object* target = action.target.Get();
        ActionArgument argument;
        // A missing target or a failed conversion skips this action alone; the later ones still
        // run.
        if (target != nullptr && ArgumentFor(action, reading, argument)) {
            InvokeOperation(*target, action.operation, argument);
        }
    }
}

// Takes the reading by value so the coroutine keeps its own copy across the wait. The action list,
// by contrast, is used as it stands when the wait ends.
Routine GameEventBinding::RunLater(Reading reading) {
    co_await Seconds(delay);
    Run(reading);
}

void GameEventBinding::Describe(TypeInfo<GameEventBinding>& t) {
    t.Field("eventName", &GameEventBinding::eventName);
    t.Field("eventValue", &GameEventBinding::eventValue);
    t.Field("actions", &GameEventBinding::actions);
    t.Field("argumentFrom", &GameEventBinding::argumentFrom);
    t.Field("source", &GameEventBinding::source);
    t.Field("sourceField", &GameEventBinding::sourceField);
    t.Field("settingKey", &GameEventBinding::settingKey);
    t.Field("offset", &GameEventBinding::offset);
    t.Field("delay", &GameEventBinding::delay, {0.0, 3600.0});
    t.Field("runAtStart", &GameEventBinding::runAtStart);
}

} // namespace sky::platform
