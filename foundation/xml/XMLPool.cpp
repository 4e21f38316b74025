#include "foundation/xml/XMLPool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMB_XML_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TAMB_XML_ASAN)
#define TAMB_XML_ASAN 1
#endif

namespace Tamb::Strings::Detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // blocks of 16, 32, ..., 512 bytes
constexpr std::size_t kChunkBytes = 32 * 1024;

struct FreeNode {
    FreeNode* next;
};

// Every chunk ever taken, held until the program ends.
struct Chunks {
    std::mutex lock;
    std::vector<std::unique_ptr<unsigned char[]>> all;
};

Chunks& AllChunks() {
    static Chunks* chunks = new Chunks;  // never destroyed: trees may outlive static teardown
    return *chunks;
}

thread_local FreeNode* tFree[kClasses] = {};

// The class of a size in 1..512.
std::size_t ClassOf(std::size_t size) {
    return (size - 1) / kGranule;
}

// Fills a class's free list from a new chunk; blocks go out lowest address first.
void Refill(std::size_t cls) {
    const std::size_t blockSize = (cls + 1) * kGranule;
    const std::size_t count = kChunkBytes / blockSize;
    auto chunk = std::make_unique<unsigned char[]>(count * blockSize);
    unsigned char* base = chunk.get();
    {
        Chunks& chunks = AllChunks();
        const std::lock_guard<std::mutex> guard(chunks.lock);
        chunks.all.push_back(std::move(chunk));
    }
    FreeNode* head = tFree[cls];
    for (std::size_t i = count; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(base + i * blockSize);
        node->next = head;
        head = node;
    }
    tFree[cls] = head;
}

}  // namespace

// Sanitizer builds use the heap for every block, so leaks and stale pointers are reported
// per element as they would be without the pool.
#if defined(TAMB_XML_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* AllocateBlock(std::size_t size) {
    if (!kPooled || size == 0 || size > kClasses * kGranule) {
        return ::operator new(size);
    }
    const std::size_t cls = ClassOf(size);
    if (tFree[cls] == nullptr) {
        Refill(cls);
    }
    FreeNode* node = tFree[cls];
    tFree[cls] = node->next;
    return node;
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!kPooled || size == 0 || size > kClasses * kGranule) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    auto* node = static_cast<FreeNode*>(block);
    node->next = tFree[cls];
    tFree[cls] = node;
}

}  // namespace Tamb::Strings::Detail
