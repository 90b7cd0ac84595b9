#include "platform/core/Object.h"

#include <algorithm>
#include <functional>

#include "platform/core/ProgramStatics.h"

namespace sky::platform {

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t liveCount = 0;

// Slots are handed out from the back of the free list, last freed first, so a second run in one
// process would number its objects in the order the first run destroyed its own; and objects
// are ordered by id where the simulation needs an order (contacts). Lowest first again, a run
// numbers its objects 1, 2, 3, ... as a freshly started program does and plays the same course.
// Generations are kept, so handles left over from the run before still read as null.
[[maybe_unused]] const bool registered = ProgramStatics::RegisterReset([] {
    std::vector<std::uint32_t>& free = FreeSlots();
    std::sort(free.begin(), free.end(), std::greater<>());
});
} // namespace

std::vector<Object::Slot>& Object::Slots() {
    // Slot 0 stays empty so that the zero id means null.
    static std::vector<Slot> slots(1);
    return slots;
}

Object::Object() {
    std::vector<Slot>& slots = Slots();
    std::vector<std::uint32_t>& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    id_ = ObjectId{index, slots[index].generation};
    ++liveCount;
}

Object::~Object() {
    Slot& slot = Slots()[id_.index];
    slot.object = nullptr;
    // NOTE: a new generation makes every outstanding handle to this slot read as null, even
    // after the slot is reused by a later object.
    ++slot.generation;
    FreeSlots().push_back(id_.index);
    --liveCount;
}

std::size_t Object::LiveCount() {
    return liveCount;
}

} // namespace sky::platform
