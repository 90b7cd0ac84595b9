// Blocks in size classes of 16 bytes, each behind a 16-byte header that says which class it is in
// (or, for a block from the heap as it is, where its memory starts). Freed blocks wait in their
// class's list for the next request of that class. One thread, like the game.
#include "platform/physics/BulletBlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace sky::platform::bullet {

namespace {

constexpr std::size_t BlockAlignment = 16;
constexpr std::size_t HeaderSize = 16;
constexpr std::size_t ClassStep = 16;
// Bullet's steady allocations are tree nodes, shapes, objects and small arrays, all under this.
constexpr std::size_t LargestPooled = 1024;
constexpr std::size_t ClassCount = LargestPooled / ClassStep;
constexpr std::uint32_t FromHeapAsItIs = ~std::uint32_t{0};

struct alignas(BlockAlignment) BlockHeader {
    // Where the memory of a block from the heap as it is starts; unused for pooled blocks.
    void* memory;
    std::uint32_t sizeClass;
};
static_assert(sizeof(BlockHeader) == HeaderSize);

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, ClassCount> freeBlocks{};
BulletAllocationCounts counts;
bool installed = false;

BlockHeader& HeaderOf(void* block) {
    return *reinterpret_cast<BlockHeader*>(static_cast<std::byte*>(block) - HeaderSize);
}

void* FromHeap(std::size_t size, std::size_t alignment) {
    void* memory = nullptr;
    if (posix_memalign(&memory, alignment, size) != 0) {
        return nullptr;
    }
    ++counts.fromHeap;
    return memory;
}

void* PoolAlloc(std::size_t size, int alignment) {
    ++counts.asked;
    const std::size_t align =
        alignment < static_cast<int>(BlockAlignment) ? BlockAlignment : static_cast<std::size_t>(alignment);
    if (size <= LargestPooled && align == BlockAlignment) {
        const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / ClassStep;
        if (FreeBlock* block = freeBlocks[sizeClass]) {
            freeBlocks[sizeClass] = block->next;
            return block;
        }
        void* memory = FromHeap(HeaderSize + (sizeClass + 1) * ClassStep, BlockAlignment);
        if (memory == nullptr) {
            return nullptr;
        }
        void* block = static_cast<std::byte*>(memory) + HeaderSize;
        HeaderOf(block) = {memory, static_cast<std::uint32_t>(sizeClass)};
        return block;
    }
    // The header must sit right before the block and keep it aligned: a whole alignment's room.
    const std::size_t room = align < HeaderSize ? HeaderSize : align;
    void* memory = FromHeap(room + size, align);
    if (memory == nullptr) {
        return nullptr;
    }
    void* block = static_cast<std::byte*>(memory) + room;
    HeaderOf(block) = {memory, FromHeapAsItIs};
    return block;
}

void PoolFree(void* block) {
    if (block == nullptr) {
        return;
    }
    const BlockHeader header = HeaderOf(block);
    if (header.sizeClass == FromHeapAsItIs) {
        std::free(header.memory);
        return;
    }
    auto* freed = ::new (block) FreeBlock{freeBlocks[header.sizeClass]};
    freeBlocks[header.sizeClass] = freed;
}

} // namespace

void InstallBulletBlockPool() {
    if (installed) {
        return;
    }
    installed = true;
    btAlignedAllocSetCustomAligned(&PoolAlloc, &PoolFree);
}

BulletAllocationCounts BulletAllocations() {
    return counts;
}

} // namespace sky::platform::bullet
