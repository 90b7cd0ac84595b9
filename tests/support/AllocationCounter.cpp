/*
 * Serves the replaced allocation operators from the C heap and counts as it goes. Each operator
 * new ends in Allocate, the one place where the counter grows; the throwing forms go through
 * AllocateOrThrow, and the nothrow forms hand back its null. Each operator delete is a plain free
 * and leaves the counter alone, so the number tells how many allocations were made, not how many
 * blocks are live. The forms belong together: a block from any of them must be one that free
 * accepts.
 */
#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The game runs on one thread, and so do the binaries that link this.
std::uint64_t allocations = 0;

// Reports failure as null and never throws, so the noexcept forms can call it directly.
void* Allocate(std::size_t size, std::size_t alignment) {
    // malloc may answer a size of 0 with null, which would look like a failure here, while
    // operator new must return a real pointer.
    if (size == 0) {
        size = 1;
    }
    void* memory = nullptr;
    // malloc already aligns for max_align_t. Beyond that the size is rounded up: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (alignment <= alignof(std::max_align_t)) {
        memory = std::malloc(size);
    } else {
        // aligned_alloc wants the size to be a multiple of the alignment.
        memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    if (memory != nullptr) {
        ++allocations;
    }
    return memory;
}

// The throwing forms may not return null, so a failure turns into bad_alloc here.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* memory = Allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);

} // namespace

namespace sky::testing {
std::uint64_t AllocationsSoFar() {
    return allocations;
}
} // namespace sky::testing

// Plain forms.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size, kDefaultAlignment);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, kDefaultAlignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, kDefaultAlignment);
}
// free takes null and needs neither size nor alignment, so the other forms can ignore those
// arguments.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

// Over-aligned forms.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// Memory from aligned_alloc is released with the same free as memory from malloc.
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
