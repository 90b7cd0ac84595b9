/*
 * Reads JSON values into the fields of components, records and assets, guided by their type
 * descriptors. ReadFields finds each named field and passes it to ReadValue, which picks a reader
 * by kind; arrays, records and assets written in place come back through these two. A bad value
 * goes to the session's problem list with its JSON pointer and reading continues, so one pass can
 * report several mistakes. Path references and actions are queued in PendingLinks, and
 * ResolveLinks settles them once the roots exist. Until then the queued addresses must stay valid.
 */
#include "platform/scenefile/ValueReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Maths.h"
#include "platform/core/TypeDescriptor.h"
#include "platform/core/TypeInfo.h"
#include "platform/scenefile/ContentPath.h"
#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/LayerNames.h"
#include "platform/scenefile/LoadLimits.h"
#include "platform/scenefile/LoadSession.h"

namespace sky::platform::detail {

using json = ContentJson;

namespace {

// 20000, 0.5, 1e+30: short, and whole numbers without a fraction.
std::string FormatNumber(double number) {
    // Nine significant digits are enough to tell any two floats apart, and even a text like
    // -1.23456789e-308 takes only 16 of the 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", number);
    return text;
}

std::string EnumeratorList(const FieldType& type) {
    std::string list;
    for (const EnumValue& value : type.enumerators) {
        list += (list.empty() ? "" : ", ") + std::string(value.name);
    }
    return list;
}

// The words that follow "expected" in a Mismatch message. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a kind added later.
std::string Expectation(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::Int:
        return "a whole number (int)";
    case FieldKind::Float:
        return "a number (float)";
    case FieldKind::String:
        return "a text (string)";
    case FieldKind::Vec2:
        return "2 numbers [x, y]";
    case FieldKind::Vec3:
        return "3 numbers [x, y, z]";
    case FieldKind::Vec4:
        return "4 numbers [x, y, z, w]";
    case FieldKind::Quat:
        return "a rotation: 3 Euler angles in degrees, or a quaternion [x, y, z, w]";
    case FieldKind::Color:
        return "a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"";
    case FieldKind::LayerMask:
        return "a list of layer names or numbers, or \"Everything\"";
    case FieldKind::Enum:
        return "a " + type.name + " (" + EnumeratorList(type) + ")";
    case FieldKind::Reference:
        return "a reference (" + type.name +
               "): a path such as \"Player/Hand:Transform\", {\"template\": FILE} or null";
    case FieldKind::Array:
        return "an array (" + type.name + ")";
    case FieldKind::Record:
        return "an object of " + type.name + " fields";
    case FieldKind::Asset:
        return "a " + type.name + " asset: its file, an object of its fields, or null";
    }
    return type.name;
}

// "a Grip", "an entity": what a reference actually found, for the wrong-kind message.
std::string KindOf(const Object& object) {
    if (dynamic_cast<const Entity*>(&object)) {
        return "an entity";
    }
    if (dynamic_cast<const Transform*>(&object)) {
        return "a transform";
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        return "a " + component->GetType().Name();
    }
    return "an object";
}

// The value of one hex digit in either case, or -1 for another character: 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Descriptors are compared by address, so another record type with the same fields does not match.
// The kind is tested first, so record() is asked only of a Record.
bool IsActionRecord(const FieldType& type) {
    return type.kind == FieldKind::Record && &type.record() == &TypeInfo<Action>::Descriptor();
}

bool IsArgumentRecord(const FieldType& type) {
    return type.kind == FieldKind::Record && &type.record() == &TypeInfo<ActionArgument>::Descriptor();
}

} // namespace

std::string DescribeJson(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return value.dump();
    case json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        // A text of 50 bytes is shown as its first 40 followed by three dots, which keeps a long
        // value from swamping the message.
        return "the text " + Quoted(text.size() > 40 ? text.substr(0, 40) + "..." : text);
    }
    case json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

ValueReader::ValueReader(LoadSession& session, const ReadingFile& file, PendingLinks& links, Scope scope)
    : session_(session), file_(file), links_(links), scope_(scope) {}

// Reporting does not stop anything by itself: callers return on their own, and several compare the
// problem count before and after a nested read to learn whether it failed.
void ValueReader::Problem(const std::string& pointer, std::string message) {
    session_.Problems().Add(file_.display, pointer, std::move(message));
}

void ValueReader::Mismatch(const FieldType& type, const json& value, const std::string& pointer) {
    Problem(pointer, "expected " + Expectation(type) + ", got " + DescribeJson(value));
}

// Fields the JSON leaves out are not touched and keep what `self` already holds. An unknown name
// is reported and the others are still read. `self` must point at an object of `type`, because the
// field addresses are worked out from it.
void ValueReader::ReadFields(const TypeDescriptor& type, const json& fields, void* self,
                             const std::string& pointer) {
    if (!fields.is_object()) {
        Problem(pointer, "expected an object of " + type.Name() + " fields, got " + DescribeJson(fields));
        return;
    }
    for (const auto& [name, value] : fields.items()) {
        const std::string at = JsonPointer::Join(pointer, name);
        const Field* field = type.FindField(name);
        if (field == nullptr) {
            Problem(at, type.Name() + " has no field " + Quoted(name));
            continue;
        }
        // ReadValue returns nothing, so a changed count is how a failure shows. Skipping the range
        // check then avoids a second message for one value, and keeps CheckRange from asking for a
        // double where a float field was given a text, which would throw.
        const std::size_t before = session_.Problems().Count();
        ReadValue(*field->type, value, field->address(self), at);
        if (field->range && session_.Problems().Count() == before) {
            CheckRange(*field, value, at);
        }
    }
}

void ValueReader::CheckRange(const Field& field, const json& value, const std::string& pointer) {
    // As written, before it became a float: a value just past the end cannot round its way in.
    const double number = value.get<double>();
    const FieldRange& range = *field.range;
    // Both ends belong to the range. With a range of 0 to 1, a written 1.00000001 is refused here,
    // though as a float it would be exactly 1. The field has been set by this time, so the
    // reported problem is the only sign of the refusal.
    if (number >= range.min && number <= range.max) {
        return;
    }
    Problem(pointer, value.dump() + " is outside the range of " + field.name + ": " +
                         FormatNumber(range.min) + " to " + FormatNumber(range.max));
}

// `target` must be the address of a value of just the type described, since the casts are not
// checked. A plain value that does not fit leaves its target unchanged, while an array or a record
// may be left partly filled.
void ValueReader::ReadValue(const FieldType& type, const json& value, void* target,
                            const std::string& pointer) {
    switch (type.kind) {
    case FieldKind::Bool:
        if (!value.is_boolean()) {
            return Mismatch(type, value, pointer);
        }
        *static_cast<bool*>(target) = value.get<bool>();
        return;
    case FieldKind::Int: {
        // True for signed and unsigned whole numbers, but not for 3.0, which the parser holds as a
        // floating-point number, so that is a mismatch for an int.
        if (!value.is_number_integer()) {
            return Mismatch(type, value, pointer);
        }
        // Non-negative numbers are parsed as unsigned 64-bit and have to be compared as such.
        // Taken as signed, 18446744073709551615 would turn into -1 and pass both limits.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= INT_MAX
                              : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            return Problem(pointer, value.dump() + " is out of range for an int");
        }
        *static_cast<int*>(target) = value.get<int>();
        return;
    }
    case FieldKind::Float:
        return ReadNumbers(type, value, static_cast<float*>(target), 1, pointer);
    case FieldKind::String:
        if (!value.is_string()) {
            return Mismatch(type, value, pointer);
        }
        *static_cast<std::string*>(target) = value.get<std::string>();
        return;
    case FieldKind::Vec2:
        // Writing through the address of x relies on glm keeping the components of a vector next
        // to each other as floats, in the order x, y, z, w.
        return ReadNumbers(type, value, &static_cast<glm::vec2*>(target)->x, 2, pointer);
    case FieldKind::Vec3:
        return ReadNumbers(type, value, &static_cast<glm::vec3*>(target)->x, 3, pointer);
    case FieldKind::Vec4:
        return ReadNumbers(type, value, &static_cast<glm::vec4*>(target)->x, 4, pointer);
    case FieldKind::Quat:
        return ReadRotation(type, value, target, pointer);
    case FieldKind::Color:
        return ReadColor(type, value, target, pointer);
    case FieldKind::LayerMask:
        return ReadLayerMask(type, value, target, pointer);
    case FieldKind::Enum:
        return ReadEnum(type, value, target, pointer);
    case FieldKind::Reference:
        return ReadReference(type, value, target, pointer);
    case FieldKind::Array:
        return ReadArray(type, value, target, pointer);
    case FieldKind::Record:
        return ReadRecord(type, value, target, pointer);
    case FieldKind::Asset:
        return ReadAsset(type, value, target, pointer);
    }
}

// One number (count 1, a plain JSON number) or a fixed-size array of them.
void ValueReader::ReadNumbers(const FieldType& type, const json& value, float* out, std::size_t count,
                              const std::string& pointer) {
    const bool single = count == 1;
    // The whole || belongs to the second branch of the conditional: a single value must be a
    // number, several must be an array of exactly `count`. Two numbers for a Vec3 are therefore
    // refused, not padded.
    if (single ? !value.is_number() : !value.is_array() || value.size() != count) {
        return Mismatch(type, value, pointer);
    }
    // Collected here and copied out only when all are good, so a bad third number leaves `out` as
    // it was. Four is the largest count passed in, and a larger one would overrun this array.
    float read[4];
    for (std::size_t i = 0; i < count; ++i) {
        const json& number = single ? value : value[i];
        if (!number.is_number()) {
            return Mismatch(type, value, pointer);
        }
        const double v = number.get<double>();
        // Tested as a double, before narrowing, because converting a value beyond the float range
        // is undefined. 3e38 is kept and 1e39 is refused.
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
            return Problem(single ? pointer : JsonPointer::Join(pointer, i),
                           number.dump() + " is out of range for a float");
        }
        read[i] = static_cast<float>(v);
    }
    std::copy(read, read + count, out);
}

void ValueReader::ReadRotation(const FieldType& type, const json& value, void* target,
                               const std::string& pointer) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return Mismatch(type, value, pointer);
    }
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // ReadNumbers reports its own failures, so an unchanged count is what says that `v` was filled
    // and may be used. A rotation that could not be read leaves the target alone.
    const std::size_t before = session_.Problems().Count();
    if (value.size() == 3) {
        ReadNumbers(type, value, v, 3, pointer);
        if (session_.Problems().Count() == before) {
            *static_cast<glm::quat*>(target) = QuatFromEuler({v[0], v[1], v[2]});
        }
        return;
    }
    ReadNumbers(type, value, v, 4, pointer);
    if (session_.Problems().Count() != before) {
        return;
    }
    // The glm constructor takes w first while the file has it last, so v[3] leads: [0, 0, 0, 1] in
    // the file is the rotation that turns nothing.
    const glm::quat q(v[3], v[0], v[1], v[2]);
    const float length = glm::length(q);
    // Scaling divides by this length, so one near 0 has to be refused first. [0, 0, 0, 2] has
    // length 2 and is scaled to [0, 0, 0, 1].
    if (!(length > 1e-6f)) {
        return Problem(pointer, "a quaternion of length 0 is no rotation");
    }
    // NOTE: one that is already of unit length is kept bit for bit, so that a written rotation
    // reads back exactly; only a hand-written, unnormalised one is scaled.
    *static_cast<glm::quat*>(target) = std::fabs(length - 1.0f) > 1e-4f ? q / length : q;
}

void ValueReader::ReadColor(const FieldType& type, const json& value, void* target,
                            const std::string& pointer) {
    // Filled in locally and stored at the very end, so a colour that fails in a later channel does
    // not leave the field half changed.
    Color color;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            return Mismatch(type, value, pointer);
        }
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Two digits make one channel: 7 characters give three rounds and 9 give four, so
        // "#rrggbb" leaves alpha at 1. In "#ff8000" the second round reads 8 and 0, which is 8 *
        // 16 + 0 = 128, and 128 / 255 is about 0.502.
        for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
            const int high = HexDigit(text[1 + 2 * i]);
            const int low = HexDigit(text[2 + 2 * i]);
            if (high < 0 || low < 0) {
                return Mismatch(type, value, pointer);
            }
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        color = {channels[0], channels[1], channels[2], channels[3]};
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const std::size_t before = session_.Problems().Count();
        // Channels from an array are taken as written, with no limit to 0 to 1 here. With three
        // numbers the fourth channel keeps its 1.
        ReadNumbers(type, value, channels, value.size(), pointer);
        if (session_.Problems().Count() != before) {
            return;
        }
        color = {channels[0], channels[1], channels[2], channels[3]};
    } else {
        return Mismatch(type, value, pointer);
    }
    *static_cast<Color*>(target) = color;
}

void ValueReader::ReadLayerMask(const FieldType& type, const json& value, void* target,
                                const std::string& pointer) {
    // Comparing a JSON value with a text is simply false for other types, so arrays go on to the
    // loop below and do not need a type test first.
    if (value == "Everything") {
        *static_cast<LayerMask*>(target) = LayerMask::Everything();
        return;
    }
    if (!value.is_array()) {
        return Mismatch(type, value, pointer);
    }
    LayerMask mask;
    // A bad entry clears this but does not end the loop, so each bad layer gets its own message.
    // The mask is stored only if none was bad; otherwise the field keeps its old value.
    bool good = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& layer = value[i];
        const std::string at = JsonPointer::Join(pointer, i);
        if (layer.is_string()) {
            const std::optional<int> found = session_.Layers().Find(layer.get_ref<const std::string&>());
            if (!found) {
                Problem(at, "unknown layer " + Quoted(layer.get<std::string>()) +
                                " (layers: " + session_.Layers().List() + ")");
                good = false;
                continue;
            }
            // Bits are or-ed in, so listing a layer twice, or once by name and once by number,
            // changes nothing.
            mask.bits |= LayerMask::Of(*found).bits;
        } else if (layer.is_number_integer() && layer.get<std::int64_t>() >= 0 &&
                   layer.get<std::int64_t>() < LayerNames::Count) {
            mask.bits |= LayerMask::Of(layer.get<int>()).bits;
        } else {
            Problem(at, "expected a layer name or a layer number from 0 to 31, got " + DescribeJson(layer));
            good = false;
        }
    }
    if (good) {
        *static_cast<LayerMask*>(target) = mask;
    }
}

void ValueReader::ReadEnum(const FieldType& type, const json& value, void* target,
                           const std::string& pointer) {
    const EnumValue* enumerator = nullptr;
    if (value.is_string()) {
        enumerator = type.FindEnumerator(std::string_view(value.get_ref<const std::string&>()));
        if (enumerator == nullptr) {
            return Problem(pointer, Quoted(value.get<std::string>()) + " is not a " + type.name + " (" +
                                        EnumeratorList(type) + ")");
        }
    } else if (value.is_number_integer()) {
        // The limits are tested before get<int>, which would cut a larger number down to one that
        // might match: 4294967297 would become 1 and could pass for a real enumerator.
        const bool inInt = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= INT_MAX
                               : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        enumerator = inInt ? type.FindEnumerator(value.get<int>()) : nullptr;
        if (enumerator == nullptr) {
            return Problem(pointer, value.dump() + " is out of range for " + type.name + " (" +
                                        EnumeratorList(type) + ")");
        }
    } else {
        return Mismatch(type, value, pointer);
    }
    // `enumerator` is not null here, since both branches that look one up return when they find
    // nothing.
    type.writeEnum(target, enumerator->value);
}

// Null clears the field at once and a template is looked up at once. A path is only checked for
// its form and queued, because the entity it names may not have been built yet; until ResolveLinks
// runs the field keeps its old value.
void ValueReader::ReadReference(const FieldType& type, const json& value, void* target,
                                const std::string& pointer) {
    if (value.is_null()) {
        type.assign(target, nullptr);
        return;
    }
    if (value.is_object()) {
        const auto file = value.find("template");
        // "template" must be the only key. An object with anything beside it is a mismatch, so a
        // misplaced extra key is not silently ignored.
        if (value.size() != 1 || file == value.end() || !file->is_string()) {
            return Mismatch(type, value, pointer);
        }
        const std::string& written = file->get_ref<const std::string&>();
        if (file_.isTemplate && NormaliseContentPath(written) == file_.path) {
            // NOTE: cloning points every reference into the cloned tree at the copy, so a
            // template naming itself would give each copy a reference to that copy.
            return Problem(pointer, "a template cannot name its own file: every copy would point at itself; "
                                    "name its root by path if that is meant");
        }
        const Entity* found = session_.Template(written, {file_.display, pointer});
        // The lookup was handed the file and pointer to report under, so no further message is
        // added here.
        if (found == nullptr) {
            return;
        }
        // Templates are only ever cloned, never changed: the field's Ref is the one handle the
        // game keeps to one.
        if (!type.assign(target, const_cast<Entity*>(found))) {
            Problem(pointer,
                    "reference of the wrong kind: a template is an entity; this field holds " + type.name);
        }
        return;
    }
    if (!value.is_string()) {
        return Mismatch(type, value, pointer);
    }
    const std::string& written = value.get_ref<const std::string&>();
    // This covers the fields of assets written in place too, because ReadAsset reads those with
    // the Asset scope.
    if (scope_ == Scope::Asset) {
        return Problem(pointer, "an asset is shared by every scene that uses it, so it cannot point at " +
                                    Quoted(written) + " in one; only templates and null");
    }
    std::optional<ObjectPath> path = ParseObjectPath(written);
    if (!path) {
        return Problem(pointer, Quoted(written) + " is not a reference path (such as \"Player/Hand\" or "
                                                  "\"Player/Hand:Transform\")");
    }
    // The entry keeps the address of the field itself, so the object that holds it must neither
    // move nor be destroyed before ResolveLinks. The text as written goes along only for the
    // messages.
    links_.references.push_back({&type, target, std::move(*path), written, pointer});
}

void ValueReader::ReadArray(const FieldType& type, const json& value, void* target,
                            const std::string& pointer) {
    if (!value.is_array()) {
        return Mismatch(type, value, pointer);
    }
    // Tested before the resize below, so an oversized array is refused before room is made for its
    // elements.
    if (value.size() > session_.Limits().maxArrayElements) {
        return Problem(pointer, "an array of " + std::to_string(value.size()) + " elements; at most " +
                                    std::to_string(session_.Limits().maxArrayElements));
    }
    // NOTE: sized once before any element is read, so that the addresses of elements (which
    // pending references keep) never move again.
    type.resize(target, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A bad element is reported under its own index and the ones after it are still read, so
        // the array keeps its full length either way.
        ReadValue(*type.element, value[i], type.at(target, i), JsonPointer::Join(pointer, i));
    }
}

void ValueReader::ReadRecord(const FieldType& type, const json& value, void* target,
                             const std::string& pointer) {
    // An argument may be written as a bare value, such as 5 or true, instead of an object. The
    // shorthand turns down an array, and that becomes the mismatch reported here.
    if (IsArgumentRecord(type) && !value.is_object()) {
        if (!ReadArgumentShorthand(value, target, pointer)) {
            Mismatch(type, value, pointer);
        }
        return;
    }
    // {"object": ...} on its own is the short form of an object argument. With a second key beside
    // it, the value is read field by field like other records.
    if (IsArgumentRecord(type) && value.size() == 1 && value.contains("object")) {
        ReadArgumentShorthand(value, target, pointer);
        return;
    }
    if (!value.is_object()) {
        return Mismatch(type, value, pointer);
    }
    ReadFields(type.record(), value, target, pointer);
    if (IsActionRecord(type)) {
        // Looks at the JSON and not at the field, because a target given as a path is only queued
        // and the field does not point anywhere yet.
        const auto given = value.find("target");
        if (given == value.end() || given->is_null()) {
            Problem(JsonPointer::Join(pointer, "target"), "an action needs a target");
        } else {
            // The address of the action is kept, so it falls under the same rule as a queued
            // reference: the action must stay where it is until ResolveLinks.
            links_.actions.push_back({static_cast<const Action*>(target), pointer});
        }
    }
}

// Takes the argument's kind from the JSON type: true gives Bool, 2 gives Int, 2.0 gives Float and
// "go" gives String. False means the value has no such reading. A number out of range still
// returns true, because ReadValue has reported it and the caller should not add a mismatch.
bool ValueReader::ReadArgumentShorthand(const json& value, void* target, const std::string& pointer) {
    ActionArgument& argument = *static_cast<ActionArgument*>(target);
    // Reset before anything is read, so null gives a default argument and no value of an earlier
    // kind is left behind.
    argument = {};
    if (value.is_null()) {
        return true;
    }
    if (value.is_boolean()) {
        argument.kind = ArgumentKind::Bool;
        argument.boolValue = value.get<bool>();
    } else if (value.is_number_integer()) {
        // Whole numbers have to be picked out before the general number test below, which is true
        // for them as well and would make them Float.
        argument.kind = ArgumentKind::Int;
        ReadValue(FieldTypeOf<int>(), value, &argument.intValue, pointer);
    } else if (value.is_number()) {
        argument.kind = ArgumentKind::Float;
        ReadValue(FieldTypeOf<float>(), value, &argument.floatValue, pointer);
    } else if (value.is_string()) {
        argument.kind = ArgumentKind::String;
        argument.stringValue = value.get<std::string>();
    } else if (value.is_object()) {
        argument.kind = ArgumentKind::Object;
        // Goes through the ordinary reference reader, so a path is queued with the address of
        // objectValue, and the scope rule for assets holds here too.
        ReadValue(FieldTypeOf<Ref<Object>>(), value["object"], &argument.objectValue,
                  JsonPointer::Join(pointer, "object"));
    } else {
        return false;
    }
    return true;
}

void ValueReader::ReadAsset(const FieldType& type, const json& value, void* target,
                            const std::string& pointer) {
    if (value.is_null()) {
        type.assignAsset(target, nullptr);
        return;
    }
    if (value.is_string()) {
        std::shared_ptr<void> asset =
            session_.Asset(value.get_ref<const std::string&>(), type, {file_.display, pointer});
        // Without an asset the field keeps what it had. The call was given the file and pointer
        // for its own message.
        if (asset) {
            type.assignAsset(target, std::move(asset));
        }
        return;
    }
    if (!value.is_object()) {
        return Mismatch(type, value, pointer);
    }
    // Written out in place: this field's own asset, shared only by clones of its owner.
    std::shared_ptr<void> asset = type.makeAsset();
    // A second reader carries the Asset scope, so path references among these fields are refused
    // while this reader keeps its own scope for the fields that follow. Both share the same queue
    // of links.
    ValueReader inAsset(session_, file_, links_, Scope::Asset);
    inAsset.ReadFields(type.record(), value, asset.get(), pointer);
    type.assignAsset(target, std::move(asset));
}

namespace {

// Uses the kind's number as an index, so the values of ArgumentKind must count up from 0 in the
// order of the name table.
std::string ArgumentName(ArgumentKind kind) {
    return std::string(EnumNames<ArgumentKind>::values[static_cast<int>(kind)].name);
}

// Compares an action with what its target offers. An entity takes only SetActive with a Bool, a
// component needs an operation of that name, and a transform has none. Argument kinds must be
// equal, with no conversion: an operation that takes a Float refuses a written 2, which was read
// as an Int, and accepts 2.0.
void CheckAction(const Action& action, const std::string& pointer, const std::string& file,
                 ProblemList& problems) {
    const Object* target = action.target.Get();
    if (target == nullptr) {
        // Its reference did not resolve, and that has been reported.
        return;
    }
    const std::string at = JsonPointer::Join(pointer, "operation");
    if (dynamic_cast<const Entity*>(target)) {
        if (action.operation != "SetActive" || action.argument.kind != ArgumentKind::Bool) {
            problems.Add(file, at, "an entity offers only \"SetActive\" with true or false");
        }
        return;
    }
    const auto* component = dynamic_cast<const Component*>(target);
    if (component == nullptr) {
        problems.Add(file, JsonPointer::Join(pointer, "target"),
                     "a transform has no operations; point the action at its entity or a component");
        return;
    }
    const Operation* operation = component->GetType().FindOperation(action.operation);
    if (operation == nullptr) {
        problems.Add(file, at, component->GetType().Name() + " has no operation " + Quoted(action.operation));
    } else if (operation->argument != action.argument.kind) {
        problems.Add(file, JsonPointer::Join(pointer, "argument"),
                     action.operation + " takes " + ArgumentName(operation->argument) +
                         ", the action gives " + ArgumentName(action.argument.kind));
    }
}

} // namespace

// Points the queued references among the trees of `roots`, then checks the queued actions. It has
// to run when the trees are complete, so that names can be found and sibling duplicates seen, and
// while the queued addresses still hold. A reference that fails is reported and the rest are still
// tried.
void ResolveLinks(PendingLinks& links, const std::vector<Entity*>& roots, const std::string& file,
                  ProblemList& problems) {
    for (const PendingReference& reference : links.references) {
        const PathLookup found = FindByPath(roots, reference.path);
        if (found.object == nullptr) {
            problems.Add(file, reference.pointer,
                         (found.ambiguous ? "ambiguous reference " : "dangling reference ") +
                             Quoted(reference.written) + ": " + found.problem);
        } else if (!reference.type->assign(reference.value, found.object)) {
            problems.Add(file, reference.pointer,
                         "reference of the wrong kind: " + Quoted(reference.written) + " is " +
                             KindOf(*found.object) + "; this field holds " + reference.type->name);
        }
    }
    // Only once every reference is pointed can an action's operation be checked on its target.
    for (const PendingAction& action : links.actions) {
        CheckAction(*action.action, action.pointer, file, problems);
    }
    // Empties both queues, so the raw addresses in them are not kept beyond this point and a
    // second call would find nothing to do.
    links = {};
}

} // namespace sky::platform::detail
