/*
 * Gives separately linked modules of one process the same registry and the same creation slot, and
 * edits the linked lists held in that registry. Whichever module asks first creates what it cannot
 * find and publishes the address for the rest. Results are cached in this module's own state, so
 * later calls skip the search. ClearEnvironment has to run before the first slot is published,
 * since it would otherwise erase an address that other modules still need to find.
 */
#include "foundation/win/WindowRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Process.h"
#include "platform/ProcessIdentity.h"
#include "platform/SharedMemory.h"

namespace Tamb::WndRegistry {
namespace {

// What the block holds: the registry's address and who made it, so a block a crashed process
// of the same id left behind is recognised as stale.
struct Block {
    SharedWndRegistry* registry;
    std::uint64_t processId;
    std::uint64_t startTime;
};

// Each module has its own instance, while registry and slot point to memory shared by all of them.
// createdBlock stays null in a module that found an existing block.
struct ModuleState {
    bool lookedUp = false;
    SharedWndRegistry* registry = nullptr;
    std::unique_ptr<Platform::SharedMemory> createdBlock;  // kept open while this module lives
    CWnd** slot = nullptr;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

// Process id 4660 is 0x1234, so the name ends in "1234". The 17-character prefix, up to 8 hex
// digits and the terminator need 26 of the 64 bytes.
std::string BlockName() {
    char name[64];
    std::snprintf(name, sizeof name, kBlockNameFormat, Platform::GetCurrentProcessId());
    return name;
}

// Process ids are reused, so the id alone cannot tell this process from an earlier one; the start
// time settles it.
bool IsOurs(const Block& block) {
    return block.processId == Platform::GetCurrentProcessId() &&
           block.startTime == Platform::ProcessStartTime();
}

SharedWndRegistry* LookUp(ModuleState& state) {
    const std::string name = BlockName();
    if (auto existing = Platform::SharedMemory::Open(name, sizeof(Block), false)) {
        // The stored address means something only in the process that wrote it, so it must not be
        // used before IsOurs has accepted the block.
        const Block block = *static_cast<const Block*>(existing->Data());
        if (IsOurs(block)) {
            return block.registry;
        }
        // The stale name goes first, so that Create can make a fresh block under it.
        Platform::SharedMemory::Remove(name);
    }
    state.createdBlock = Platform::SharedMemory::Create(name, sizeof(Block));
    if (!state.createdBlock) {
        return nullptr;
    }
    // Zeroed memory leaves first and last null in both lists, which is the empty state Add relies
    // on.
    auto* registry = static_cast<SharedWndRegistry*>(std::calloc(1, sizeof(SharedWndRegistry)));
    if (registry == nullptr) {
        state.createdBlock.reset();
        return nullptr;
    }
    auto* block = static_cast<Block*>(state.createdBlock->Data());
    *block = {registry, Platform::GetCurrentProcessId(), Platform::ProcessStartTime()};
    return block->registry;
}

}  // namespace

SharedWndRegistry* Get() {
    ModuleState& state = State();
    if (!state.lookedUp) {
        // Set before the lookup, so a failure is remembered too: later calls return null without
        // trying again.
        state.lookedUp = true;
        state.registry = LookUp(state);
    }
    return state.registry;
}

CWnd** PublishedSlot() {
    const std::string self = std::to_string(Platform::GetCurrentProcessId());
    const auto owner = Platform::GetEnvironmentVariable(kHelperVariable);
    const auto published = Platform::GetEnvironmentVariable(kCreatingWndVariable);
    if (!owner || *owner != self || !published || published->empty()) {
        return nullptr;
    }
    char* end = nullptr;
    // long long: a pointer fits it on every 64-bit system (long is 32 bits on Windows).
    const long long address = std::strtoll(published->c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "1234x" is rejected as a whole
    // instead of being read as 1234.
    return *end == '\0' ? reinterpret_cast<CWnd**>(address) : nullptr;
}

// Tries the cached slot, then one published by another module, and only then makes its own.
CWnd** CreatingWndSlot() {
    ModuleState& state = State();
    if (state.slot != nullptr) {
        return state.slot;
    }
    state.slot = PublishedSlot();
    if (state.slot != nullptr) {
        return state.slot;
    }
    // Allocated with malloc and never freed: other modules may hold its address until exit.
    state.slot = static_cast<CWnd**>(std::calloc(1, sizeof(CWnd*)));
    // Written in decimal because PublishedSlot parses the text in base 10.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", reinterpret_cast<long long>(state.slot));
    Platform::SetEnvironmentVariable(kCreatingWndVariable, text);
    Platform::SetEnvironmentVariable(kHelperVariable,
                                     std::to_string(Platform::GetCurrentProcessId()).c_str());
    return state.slot;
}

void ClearEnvironment() {
    Platform::SetEnvironmentVariable(kCreatingWndVariable, nullptr);
    Platform::SetEnvironmentVariable(kHelperVariable, nullptr);
}

// New nodes go to the tail, so walking the list follows insertion order. If no memory is left for
// a node, the list stays unchanged.
void Add(WndRegistryList& list, void* key, void* value) {
    for (WndRegistryNode* node = list.first; node != nullptr; node = node->next) {
        if (node->key == key) {
            node->value = value;
            return;
        }
    }
    auto* node = static_cast<WndRegistryNode*>(std::malloc(sizeof(WndRegistryNode)));
    if (node == nullptr) {
        return;
    }
    *node = {list.last, nullptr, key, value};
    if (list.last != nullptr) {
        list.last->next = node;
    } else {
        list.first = node;
    }
    list.last = node;
}

// A null neighbour means the node is at that end, so the list's own first or last is updated
// instead. Removing the sole node sets both to null.
bool Remove(WndRegistryList& list, void* key) {
    for (WndRegistryNode* node = list.first; node != nullptr; node = node->next) {
        if (node->key != key) {
            continue;
        }
        (node->previous != nullptr ? node->previous->next : list.first) = node->next;
        (node->next != nullptr ? node->next->previous : list.last) = node->previous;
        std::free(node);
        return true;
    }
    return false;
}

// Null stands for a missing key and equally for a stored null value.
void* Find(const WndRegistryList& list, void* key) {
    for (const WndRegistryNode* node = list.first; node != nullptr; node = node->next) {
        if (node->key == key) {
            return node->value;
        }
    }
    return nullptr;
}

}  // namespace Tamb::WndRegistry
