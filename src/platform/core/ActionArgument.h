// The one optional argument an operation takes when a scene binding, a button or an animation
// moment invokes it by name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/FieldType.h"
#include "platform/core/Ref.h"

namespace sky::platform {

template <class T> class TypeInfo;
template <class E> struct EnumNames;

enum class ArgumentKind : std::uint8_t { None, Bool, Int, Float, String, Object };

template <> struct EnumNames<ArgumentKind> {
    static constexpr EnumValue values[] = {{"None", 0},  {"Bool", 1},   {"Int", 2},
                                           {"Float", 3}, {"String", 4}, {"Object", 5}};
};

struct ActionArgument {
    ArgumentKind kind = ArgumentKind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    Ref<Object> objectValue;

    static void Describe(TypeInfo<ActionArgument>& t);
};

} // namespace sky::platform
