// The reflection vocabulary a type uses to describe itself once:
//
//     static void Describe(TypeInfo<WeaponScript>& t) {
//         t.Field("minVelocity", &WeaponScript::minVelocity);
//         t.Field("NUM_DOTS_TO_SHOW", &ThrowController::NUM_DOTS_TO_SHOW, {0, 300});
//         t.Operation("ResetModel", &WeaponScript::ResetModel);
//     }
//
// Components and plain records (level design structs) describe themselves the same way; enums
// name their enumerators by specialising EnumNames. FieldTypeOf<T>() maps a C++ field type to
// its FieldType.
#pragma once

#include <cassert>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeDescriptor.h"

namespace sky::platform {

class Collider;
class Collision;
class Component;
class Entity;
class Transform;

// Specialise for every enum used as a field:
//     template <> struct EnumNames<SearchPoolTag> {
//         static constexpr EnumValue values[] = {{"Tag", 0}, {"Name", 1}};
//     };
template <class E> struct EnumNames;

template <class T> class TypeInfo;

// Describe must accept a TypeInfo of exactly this T. One inherited from a base takes the base's
// TypeInfo and does not count, so a derived type writes its own and calls Inherit.
template <class T>
concept Described = requires(TypeInfo<T>& info) {
    T::Describe(info);
};

template <class T> const FieldType& FieldTypeOf();

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Leaves copy unset: references, arrays and records are handled through their own callbacks or
// through the record's description instead.
inline FieldType NamedType(FieldKind kind, std::string name) {
    FieldType type;
    type.kind = kind;
    type.name = std::move(name);
    return type;
}

// For kinds that are copied whole by assignment. Both pointers must lead to live T objects, since
// the target is assigned to, not constructed.
template <class T> FieldType PlainField(FieldKind kind, std::string name) {
    FieldType type = NamedType(kind, std::move(name));
    type.copy = [](const void* from, void* to) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    return type;
}

// A class name without its namespaces: "sky::flow::LevelData" -> "LevelData".
std::string ShortTypeName(const char* mangled);

// Chooses by the exact C++ type, with no conversions: a double or unsigned field matches no value
// branch and ends at the last static_assert, so it fails to compile rather than being narrowed.
template <class T> FieldType MakeFieldType() {
    if constexpr (std::is_same_v<T, bool>) {
        return PlainField<T>(FieldKind::Bool, "bool");
    } else if constexpr (std::is_same_v<T, int>) {
        return PlainField<T>(FieldKind::Int, "int");
    } else if constexpr (std::is_same_v<T, float>) {
        return PlainField<T>(FieldKind::Float, "float");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return PlainField<T>(FieldKind::String, "text");
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return PlainField<T>(FieldKind::Vec2, "vector2");
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return PlainField<T>(FieldKind::Vec3, "vector3");
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return PlainField<T>(FieldKind::Vec4, "vector4");
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return PlainField<T>(FieldKind::Quat, "rotation");
    } else if constexpr (std::is_same_v<T, Color>) {
        return PlainField<T>(FieldKind::Color, "colour");
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return PlainField<T>(FieldKind::LayerMask, "layer mask");
    } else if constexpr (std::is_enum_v<T>) {
        FieldType type = PlainField<T>(FieldKind::Enum, ShortTypeName(typeid(T).name()));
        for (const EnumValue& value : EnumNames<T>::values) {
            type.enumerators.push_back(value);
        }
        type.readEnum = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
        // Stores whatever int it is given, named or not; a number from outside has to be matched
        // with FindEnumerator beforehand.
        type.writeEnum = [](void* v, int e) { *static_cast<T*>(v) = static_cast<T>(e); };
        return type;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // typeid needs a complete class, as does the dynamic_cast in assign, so the target's
        // header must be included wherever such a field is described. A Ref to
        // sky::platform::Transform is named "Ref<Transform>".
        FieldType type = NamedType(FieldKind::Reference, "Ref<" + ShortTypeName(typeid(Target).name()) + ">");
        if constexpr (std::is_same_v<Target, Object>) {
            type.referenceKind = ReferenceKind::Object;
        } else if constexpr (std::is_same_v<Target, Entity>) {
            type.referenceKind = ReferenceKind::Entity;
        } else if constexpr (std::is_same_v<Target, Transform>) {
            type.referenceKind = ReferenceKind::Transform;
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "references point at objects");
            type.referenceKind = ReferenceKind::Component;
            // Fetched on demand, not while the field type is built. If A holds a Ref<B> and B a
            // Ref<A>, fetching at once would enter A's Descriptor again while its static is still
            // being initialised, which is undefined behaviour.
            type.referencedComponent = []() -> const TypeDescriptor& {
                return TypeInfo<Target>::Descriptor();
            };
        }
        type.readId = [](const void* v) { return static_cast<const T*>(v)->GetId(); };
        type.resolve = [](const void* v) -> Object* { return static_cast<const T*>(v)->Get(); };
        // Null clears the reference and counts as success. An object of the wrong class returns
        // false and leaves the old reference in place.
        type.assign = [](void* v, Object* target) {
            if (target == nullptr) {
                *static_cast<T*>(v) = nullptr;
                return true;
            }
            // Checked at run time, so an object of a class derived from Target is accepted too.
            Target* typed = dynamic_cast<Target*>(target);
            if (typed == nullptr) {
                return false;
            }
            *static_cast<T*>(v) = typed;
            return true;
        };
        return type;
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename IsSharedPtr<T>::Element;
        static_assert(Described<Element>, "an asset is a shared, described record");
        // The plain copy here copies the shared_ptr, so afterwards both fields share one record: a
        // change through either shows in the other.
        FieldType type = PlainField<T>(FieldKind::Asset, ShortTypeName(typeid(Element).name()));
        type.record = []() -> const TypeDescriptor& { return TypeInfo<Element>::Descriptor(); };
        type.readAsset = [](const void* v) -> const void* { return static_cast<const T*>(v)->get(); };
        // Element must be default-constructible. The shared_ptr<void> still remembers how to
        // destroy an Element, so it can be dropped without being assigned.
        type.makeAsset = []() -> std::shared_ptr<void> { return std::make_shared<Element>(); };
        // The cast back is unchecked: the asset must really be an Element, such as one from this
        // field's own makeAsset. A null asset empties the field.
        type.assignAsset = [](void* v, std::shared_ptr<void> asset) {
            *static_cast<T*>(v) = std::static_pointer_cast<Element>(std::move(asset));
        };
        return type;
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::Element;
        // Built at once, unlike a record's description. This ends even for a record that holds a
        // vector of itself, because the element's record callback puts off the description. Names
        // nest: a vector of vectors of int is "array of array of int".
        const FieldType& element = FieldTypeOf<Element>();
        FieldType type = NamedType(FieldKind::Array, "array of " + element.name);
        type.element = &element;
        type.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
        // Growing adds value-initialised elements and may move the storage, so addresses obtained
        // from at before a resize must not be used after it.
        type.resize = [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); };
        // No bounds check: the index must be below size. std::vector<bool> does not compile here,
        // as its elements have no address of their own.
        type.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
        return type;
    } else {
        static_assert(
            Described<T>,
            "a field's type must be a value, Ref, std::vector, std::shared_ptr, enum or described record");
        FieldType type = NamedType(FieldKind::Record, ShortTypeName(typeid(T).name()));
        // On demand, as for references: a record's description may lead back to the record itself.
        type.record = []() -> const TypeDescriptor& { return TypeInfo<T>::Descriptor(); };
        return type;
    }
}

} // namespace detail

template <class T> const FieldType& FieldTypeOf() {
    // One object per C++ type, built on first use and kept until the program exits, so fields and
    // array types can hold plain pointers to it.
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

// The builder a type's Describe receives. TypeInfo<T>::Descriptor() is the finished
// description, built on first use.
template <class T> class TypeInfo {
public:
    static const TypeDescriptor& Descriptor();

    // Fields keep the order of these calls. The accessor captures the member pointer and not this
    // builder, so it stays usable after Describe has returned.
    template <class M> TypeInfo& Field(std::string name, M T::*member) {
        target_.fields_.push_back({std::move(name), &FieldTypeOf<M>(),
                                   [member](void* self) -> void* { return &(Self(self)->*member); },
                                   std::nullopt});
        return *this;
    }

    // A number field that a file may only set within `range`, both ends included:
    //     t.Field("amountToPool", &ObjectPoolItem::amountToPool, {0, 500});
    template <class M> TypeInfo& Field(std::string name, M T::*member, FieldRange range) {
        static_assert(std::is_same_v<M, int> || std::is_same_v<M, float>,
                      "only int and float fields have ranges");
        // A NaN bound fails this as well, since comparisons with NaN are false.
        assert(range.min <= range.max);
        // The plain overload appends the entry, so back() on the next line is the field just
        // added.
        Field(std::move(name), member);
        target_.fields_.back().range = range;
        return *this;
    }

    template <class R> TypeInfo& Operation(std::string name, R (T::*function)()) {
        // The cast to T is unchecked and the method's result is dropped. Invoke an operation on a
        // component of the type whose description it came from, or of a class derived from it.
        target_.operations_.push_back(
            {std::move(name), ArgumentKind::None,
             [function](Component& self, const ActionArgument&) { (Self(&self)->*function)(); }});
        return *this;
    }

    // The kind ignores const and references: a method taking const std::string& is recorded as
    // String, just like one taking std::string.
    template <class R, class A> TypeInfo& Operation(std::string name, R (T::*function)(A)) {
        using Arg = std::remove_cvref_t<A>;
        ArgumentKind kind;
        if constexpr (std::is_same_v<Arg, bool>) {
            kind = ArgumentKind::Bool;
        } else if constexpr (std::is_same_v<Arg, int>) {
            kind = ArgumentKind::Int;
        } else if constexpr (std::is_same_v<Arg, float>) {
            kind = ArgumentKind::Float;
        } else if constexpr (std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>) {
            kind = ArgumentKind::String;
        } else {
            static_assert(std::is_pointer_v<Arg> && std::is_base_of_v<Object, std::remove_pointer_t<Arg>>,
                          "operations take nothing, a bool, an int, a float, a text or an object pointer");
            kind = ArgumentKind::Object;
        }
        // The lambda reads the one member of the argument that fits the parameter and does not
        // look at what the caller filled in, so callers must match Operation::argument.
        target_.operations_.push_back(
            {std::move(name), kind, [function](Component& self, const ActionArgument& a) {
                 // An object argument that resolves to nothing, or to an object of another class,
                 // reaches the method as null, so methods taking a pointer must cope with that.
                 T* object = Self(&self);
                 if constexpr (std::is_same_v<Arg, bool>) {
                     (object->*function)(a.boolValue);
                 } else if constexpr (std::is_same_v<Arg, int>) {
                     (object->*function)(a.intValue);
                 } else if constexpr (std::is_same_v<Arg, float>) {
                     (object->*function)(a.floatValue);
                 } else if constexpr (std::is_same_v<Arg, std::string> ||
                                      std::is_same_v<Arg, std::string_view>) {
                     (object->*function)(a.stringValue);
                 } else {
                     (object->*function)(dynamic_cast<Arg>(a.objectValue.Get()));
                 }
             }});
        return *this;
    }

    // Takes over the fields and operations a base class describes.
    template <class Base>
    requires std::derived_from<T, Base> TypeInfo& Inherit() {
        // A second builder over the same descriptor: the base's entries land where Inherit is
        // called among T's own, and on a repeated name the lookups find whichever was added first.
        // Name, hooks and create_ are untouched.
        TypeInfo<Base> base(target_);
        Base::Describe(base);
        return *this;
    }

    explicit TypeInfo(TypeDescriptor& target) : target_(target) {}

private:
    // Undoes the erasure in the same steps it was made. With multiple inheritance Component may
    // lie inside T at an offset, say 16 bytes; casting the void* straight to T* would then be 16
    // bytes off, while going through Component* lets the compiler correct it.
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(self));
        } else {
            return static_cast<T*>(self);
        }
    }

    // Not owned: the descriptor has to outlive this builder, which is needed just while Describe
    // runs.
    TypeDescriptor& target_;
};

// NOTE: defined in this header, not beside Component, so that every file that describes a
// record sees the definition: a use without it links only by luck (an inlining compiler leaves
// no copy behind). Component may be incomplete here; the component branch is only instantiated
// for a type derived from it, which makes it complete by then.
template <class T> const TypeDescriptor& TypeInfo<T>::Descriptor() {
    // Initialised once, even with several threads asking. Describe must not ask for T's own
    // Descriptor, as this static is still being built then.
    static const TypeDescriptor descriptor = [] {
        TypeDescriptor d;
        d.name_ = detail::ShortTypeName(typeid(T).name());
        if constexpr (std::is_base_of_v<Component, T>) {
            d.isComponent_ = true;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                d.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
            using Hook = void (Component::*)();
            // An inherited member keeps its class in the pointer type: without an override
            // &T::Update is a void (Component::*)(), while one in T or in a class between gives
            // another type. World uses the bits to put components on its phase lists, so a missed
            // bit means a hook that is not called. An override must be accessible here and not
            // overloaded, or this does not compile.
            if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) {
                d.hooks_ |= HookUpdate;
            }
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) {
                d.hooks_ |= HookFixedUpdate;
            }
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) {
                d.hooks_ |= HookLateUpdate;
            }
            using CollisionHook = void (Component::*)(const Collision&);
            using TriggerHook = void (Component::*)(Collider&);
            // The same test with the contact signatures. These bits add a component to no phase
            // list of World; they tell who hears contacts.
            if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>) {
                d.hooks_ |= HookCollisionEnter;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) {
                d.hooks_ |= HookCollisionExit;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) {
                d.hooks_ |= HookTriggerEnter;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) {
                d.hooks_ |= HookTriggerStay;
            }
            // This is bit 7, value 128, and fills the eight-bit mask: a further hook needs a wider
            // type in HookMask, hooks_ and Hooks().
            if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) {
                d.hooks_ |= HookTriggerExit;
            }
        }
        // A component without a Describe of its own still gets a name, hooks and a way to create
        // it, but no fields or operations.
        if constexpr (Described<T>) {
            TypeInfo<T> info(d);
            T::Describe(info);
        }
        return d;
    }();
    return descriptor;
}

} // namespace sky::platform
