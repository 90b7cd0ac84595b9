// Identity for everything a Ref<T> can point at (entities, transforms, components).
// Each live object holds a slot in one process-wide table; the slot's generation changes when
// the object dies, so handles taken earlier read as null from then on. Single-threaded.
#pragma once

#include <cstdint>
#include <vector>

namespace sky::platform {

// Index 0 is never handed out, so a zeroed id is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] ObjectId GetId() const { return id_; }

    // The live object behind an id, or null once it has been destroyed (or for the null id).
    [[nodiscard]] static Object* Resolve(ObjectId id);

    // Number of objects alive in the whole process (tests use it to prove nothing leaked).
    [[nodiscard]] static std::size_t LiveCount();

protected:
    Object();
    virtual ~Object();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();

    ObjectId id_;
};

inline Object* Object::Resolve(ObjectId id) {
    const std::vector<Slot>& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace sky::platform
