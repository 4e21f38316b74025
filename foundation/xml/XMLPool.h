// Memory for the element tree: small blocks in size classes of 16 bytes up to 512, carved from
// larger chunks and recycled through per-thread free lists. A parse builds thousands of
// elements, each with attribute and content storage; taking and returning a block is a pointer
// pop or push instead of a trip through the general heap, and tearing a tree down is as cheap.
// Internal to foundation/xml: XMLElement's operator new and delete and its strings use it.
//
// Chunks are kept for the life of the program (a freed block waits for the next request of its
// class); a block freed on another thread joins that thread's lists. Larger requests go to the
// general heap. Sanitizer builds take every block from the heap, so leaks and uses after free
// are reported per element.
#pragma once

#include <cstddef>
#include <string>

namespace Tamb::Strings::Detail {

void* AllocateBlock(std::size_t size);
// size must be the size the block was allocated with.
void FreeBlock(void* block, std::size_t size) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeBlock(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace Tamb::Strings::Detail
