#include "platform/scenefile/ValueWriter.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/FloatText.h"
#include "platform/core/LayerMask.h"
#include "platform/core/TypeDescriptor.h"
#include "platform/core/TypeInfo.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/LoadProblem.h"

namespace sky::platform::detail {

namespace {

// Inside an asset there is nothing to point at but templates (see the value reader).
class AssetNamer final : public ReferenceNamer {
public:
    explicit AssetNamer(ValueWriter& writer) : writer_(writer) {}
    OrderedJson Name(const Object& object, const std::string& pointer) override {
        // The cast gives null for an object that isn't an entity, a component for instance, which
        // then ends in the problem below just like an entity that came from no template file.
        if (const auto* entity = dynamic_cast<const Entity*>(&object)) {
            if (const std::string* file = writer_.Library().TemplateFileOf(*entity)) {
                return {{"template", *file}};
            }
        }
        writer_.Problem(pointer, "an asset can only point at templates loaded from files");
        return nullptr;
    }

private:
    ValueWriter& writer_;
};

} // namespace

// Goes through text because widening a float directly exposes its rounding: 0.1f becomes
// 0.10000000149011612 as a double. Parsing the digits of FloatText gives the double nearest to
// those digits instead.
OrderedJson JsonFloat(float value) {
    return std::strtod(FloatText(value).c_str(), nullptr);
}

ValueWriter::ValueWriter(const ContentLibrary& library, ProblemList& problems, std::string file)
    : library_(library), problems_(problems), file_(std::move(file)) {}

void ValueWriter::Problem(const std::string& pointer, std::string message) {
    problems_.Add(file_, pointer, std::move(message));
}

// NaN and the infinities become null plus a problem; the caller carries on with the rest.
OrderedJson ValueWriter::Float(float value, const std::string& pointer) {
    if (!std::isfinite(value)) {
        Problem(pointer, "JSON has no way to write " + std::to_string(value));
        return nullptr;
    }
    return JsonFloat(value);
}

// `values` must point at `count` floats in a row. A float that can't be written leaves null in its
// slot, so the array keeps its length, and the problem names the whole value, not the index.
OrderedJson ValueWriter::Floats(const float* values, int count, const std::string& pointer) {
    OrderedJson array = OrderedJson::array();
    for (int i = 0; i < count; ++i) {
        array.push_back(Float(values[i], pointer));
    }
    return array;
}

// `defaults`, when given, must be an object of the same type as `self`; null writes every field.
// Nested records get no defaults, so a record with one changed member is written whole.
OrderedJson ValueWriter::Fields(const TypeDescriptor& type, const void* self, ReferenceNamer& namer,
                                const std::string& pointer, const void* defaults) {
    OrderedJson fields = OrderedJson::object();
    for (const Field& field : type.Fields()) {
        const std::string at = JsonPointer::Join(pointer, field.name);
        OrderedJson value = Value(*field.type, field.address(const_cast<void*>(self)), namer, at);
        if (defaults) {
            // Written only when changed, so that a new code default reaches every file that
            // never set the field. Defaults hold no references, so no problems arise here.
            ProblemList ignored;
            ValueWriter quiet(library_, ignored, file_);
            // Comparing the written JSON works for every field kind without an equality per type.
            // A field of 2.5 whose default is 2.5 is skipped; against a default of 1 it is
            // written.
            if (quiet.Value(*field.type, field.address(const_cast<void*>(defaults)), namer, at) == value) {
                continue;
            }
        }
        fields[field.name] = std::move(value);
    }
    return fields;
}

// `value` must point at exactly the type that `type.kind` stands for, since the casts below check
// nothing.
OrderedJson ValueWriter::Value(const FieldType& type, const void* value, ReferenceNamer& namer,
                               const std::string& pointer) {
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(value);
    case FieldKind::Int:
        return *static_cast<const int*>(value);
    case FieldKind::Float:
        return Float(*static_cast<const float*>(value), pointer);
    case FieldKind::String:
        return *static_cast<const std::string*>(value);
    case FieldKind::Vec2:
        return Floats(static_cast<const float*>(value), 2, pointer);
    case FieldKind::Vec3:
        return Floats(static_cast<const float*>(value), 3, pointer);
    // glm keeps a quaternion as x, y, z, w in memory, the order files write it in.
    case FieldKind::Vec4:
    case FieldKind::Quat:
        return Floats(static_cast<const float*>(value), 4, pointer);
    case FieldKind::Color: {
        const Color& c = *static_cast<const Color*>(value);
        // Copied by name, so the written order stays r, g, b, a whatever the layout of Color.
        const float channels[] = {c.r, c.g, c.b, c.a};
        return Floats(channels, 4, pointer);
    }
    case FieldKind::LayerMask: {
        const LayerMask mask = *static_cast<const LayerMask*>(value);
        // Tested first, or a full mask would be spelled out as 32 entries.
        if (mask == LayerMask::Everything()) {
            return "Everything";
        }
        OrderedJson layers = OrderedJson::array();
        for (int layer = 0; layer < 32; ++layer) {
            if (mask.Contains(layer)) {
                const std::string& name = library_.Layers().NameOf(layer);
                // A layer without a name is written as its index: a mask of layers 0 and 5, with
                // only 0 named "Ground", gives ["Ground", 5]. An empty mask gives an empty array.
                layers.push_back(name.empty() ? OrderedJson(layer) : OrderedJson(name));
            }
        }
        return layers;
    }
    case FieldKind::Enum: {
        const int enumerator = type.readEnum(value);
        if (const EnumValue* named = type.FindEnumerator(enumerator)) {
            return std::string(named->name);
        }
        // The bare number is still written after the problem, so the value isn't lost from the
        // output.
        Problem(pointer, std::to_string(enumerator) + " is not a " + type.name);
        return enumerator;
    }
    case FieldKind::Reference: {
        const Object* target = type.resolve(value);
        return target ? namer.Name(*target, pointer) : OrderedJson(nullptr);
    }
    case FieldKind::Array: {
        OrderedJson array = OrderedJson::array();
        const std::size_t count = type.size(value);
        for (std::size_t i = 0; i < count; ++i) {
            array.push_back(Value(*type.element, type.at(const_cast<void*>(value), i), namer,
                                  JsonPointer::Join(pointer, i)));
        }
        return array;
    }
    case FieldKind::Record:
        // Compared by address, so this relies on one descriptor object per type. The name is
        // qualified because inside this class plain Action means the method.
        if (&type.record() == &TypeInfo<sky::platform::Action>::Descriptor()) {
            return Action(value, namer, pointer);
        }
        return Fields(type.record(), value, namer, pointer);
    case FieldKind::Asset:
        return Asset(type, value, pointer);
    }
    // Each case above returns, so only a kind without a case gets here.
    return nullptr;
}

// A null asset is written as null, one the library knows by file as that file's path, and any
// other inline with all its fields.
OrderedJson ValueWriter::Asset(const FieldType& type, const void* value, const std::string& pointer) {
    const void* asset = type.readAsset(value);
    if (asset == nullptr) {
        return nullptr;
    }
    if (const std::string* file = library_.AssetFileOf(asset)) {
        return *file;
    }
    // Replaces the caller's namer for everything inside the asset, while problems still go to this
    // writer's list.
    AssetNamer namer(*this);
    return Fields(type.record(), asset, namer, pointer);
}

// Actions in the short form people write: the argument as its plain value, left out when none.
OrderedJson ValueWriter::Action(const void* value, ReferenceNamer& namer, const std::string& pointer) {
    const auto& action = *static_cast<const sky::platform::Action*>(value);
    OrderedJson written = OrderedJson::object();
    const Object* target = action.target.Get();
    written["target"] =
        target ? namer.Name(*target, JsonPointer::Join(pointer, "target")) : OrderedJson(nullptr);
    written["operation"] = action.operation;
    const ActionArgument& argument = action.argument;
    const std::string at = JsonPointer::Join(pointer, "argument");
    switch (argument.kind) {
    case ArgumentKind::None:
        break;
    case ArgumentKind::Bool:
        written["argument"] = argument.boolValue;
        break;
    case ArgumentKind::Int:
        written["argument"] = argument.intValue;
        break;
    case ArgumentKind::Float:
        written["argument"] = Float(argument.floatValue, at);
        break;
    case ArgumentKind::String:
        written["argument"] = argument.stringValue;
        break;
    case ArgumentKind::Object: {
        const Object* object = argument.objectValue.Get();
        // The wrapping object keeps a reference apart from a String argument, as a namer may
        // return plain text too.
        written["argument"] = {
            {"object", object ? namer.Name(*object, JsonPointer::Join(at, "object")) : OrderedJson(nullptr)}};
        break;
    }
    }
    return written;
}

} // namespace sky::platform::detail
