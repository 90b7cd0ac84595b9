/*
 * Runs operations that are known only by name and argument kind. A list walks its actions and
 * hands each target to InvokeOperation, which treats entities specially and looks components'
 * operations up in their type. InvokeOnComponents makes the same lookup on each component of one
 * entity. Both check the argument kind before the call, so an operation never runs with a kind it
 * did not declare.
 */
#include "platform/core/Action.h"

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

void ActionArgument::Describe(TypeInfo<ActionArgument>& t) {
    t.Field("kind", &ActionArgument::kind);
    t.Field("boolValue", &ActionArgument::boolValue);
    t.Field("intValue", &ActionArgument::intValue);
    t.Field("floatValue", &ActionArgument::floatValue);
    t.Field("stringValue", &ActionArgument::stringValue);
    t.Field("objectValue", &ActionArgument::objectValue);
}

void Action::Describe(TypeInfo<Action>& t) {
    t.Field("target", &Action::target);
    t.Field("operation", &Action::operation);
    t.Field("argument", &Action::argument);
}

void ActionList::Describe(TypeInfo<ActionList>& t) {
    t.Field("actions", &ActionList::actions);
}

void ActionList::Invoke() const {
    // An action may destroy or change the list's owner: walk a fixed count.
    const std::size_t count = actions.size();
    // The size is read again on each turn because an action may shrink the list: if the first of
    // three actions leaves one, i = 1 fails the second test and the walk ends.
    for (std::size_t i = 0; i < count && i < actions.size(); ++i) {
        const Action& action = actions[i];
        // A null target skips only this action, and the result of the call is ignored, so one
        // failure does not hold up the actions after it.
        if (Object* target = action.target.Get()) {
            InvokeOperation(*target, action.operation, action.argument);
        }
    }
}

namespace {

// Kinds must be equal, with no conversion: an Int given to an operation that takes a Float is
// refused. The owner's name serves only the log line.
bool ArgumentFits(const Operation& operation, const ActionArgument& argument, std::string_view owner) {
    if (operation.argument == argument.kind) {
        return true;
    }
    // The kind's number is used as an index, so EnumNames must list the names in enum order: Float
    // is 3 and values[3] is "Float".
    Log::Error("ACTIONS: [" + std::string(owner) + "] " + operation.name + " takes " +
               std::string(EnumNames<ArgumentKind>::values[static_cast<int>(operation.argument)].name) +
               ", given " +
               std::string(EnumNames<ArgumentKind>::values[static_cast<int>(argument.kind)].name));
    return false;
}

} // namespace

bool InvokeOperation(Object& target, std::string_view operation, const ActionArgument& argument) {
    if (auto* entity = dynamic_cast<Entity*>(&target)) {
        // Entities have no operation table here, so their one operation is matched by hand.
        // SetActive with an argument that is not a Bool falls through to the error as well.
        if (operation == "SetActive" && argument.kind == ArgumentKind::Bool) {
            entity->SetActive(argument.boolValue);
            return true;
        }
        Log::Error("ACTIONS: [" + entity->GetName() + "] entities have only SetActive(bool), not " +
                   std::string(operation));
        return false;
    }
    auto* component = dynamic_cast<Component*>(&target);
    if (component == nullptr) {
        Log::Error("ACTIONS: " + std::string(operation) + " needs an entity or a component as its target");
        return false;
    }
    const Operation* found = component->GetType().FindOperation(operation);
    if (found == nullptr) {
        Log::Error("ACTIONS: [" + component->GetName() + "] " + component->GetType().Name() +
                   " has no operation " + std::string(operation));
        return false;
    }
    if (!ArgumentFits(*found, argument, component->GetName())) {
        return false;
    }
    found->invoke(*component, argument);
    return true;
}

int InvokeOnComponents(Entity& entity, std::string_view operation, const ActionArgument& argument) {
    // An operation may destroy the entity. The loop tests this reference before it asks the entity
    // for its component count, so that order of conditions must stay.
    const Ref<Entity> alive(entity);
    int invoked = 0;
    // Take the count first: an operation may add components.
    const std::size_t count = entity.GetComponentCount();
    for (std::size_t i = 0; i < count && alive && i < entity.GetComponentCount(); ++i) {
        Component& component = entity.GetComponentAt(i);
        const Operation* found = component.GetType().FindOperation(operation);
        // A component without the operation is passed over silently, while one that has it with
        // another argument kind logs an error and is not counted.
        if (found && ArgumentFits(*found, argument, entity.GetName())) {
            found->invoke(component, argument);
            ++invoked;
        }
    }
    return invoked;
}

} // namespace sky::platform
