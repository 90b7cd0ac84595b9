// Actions: operations invoked by name through the reflection registry, the way the scenes bind
// buttons, trigger zones and animation moments to the game's public operations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ActionArgument.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Entity;

struct Action {
    // The entity or component the operation belongs to.
    Ref<Object> target;
    // The operation's name as the type describes it ("RestartLevel"); on an entity, "SetActive".
    std::string operation;
    ActionArgument argument;

    static void Describe(TypeInfo<Action>& t);
};

// An ordered list of actions, invoked together (a button's click, a zone's entry).
struct ActionList {
    std::vector<Action> actions;

    void Invoke() const;
    static void Describe(TypeInfo<ActionList>& t);
};

// Invokes one operation; a target that is gone is skipped quietly (it was destroyed), an
// unknown operation or a wrong argument kind is logged as an error. True when it ran.
bool InvokeOperation(Object& target, std::string_view operation, const ActionArgument& argument = {});

// Invokes the operation on every component of the entity that has one of that name, in
// component order (how animation moments reach their entity). Returns how many ran.
int InvokeOnComponents(Entity& entity, std::string_view operation, const ActionArgument& argument = {});

} // namespace sky::platform
