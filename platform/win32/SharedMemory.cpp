// Named shared memory through CreateFileMapping on the paging file. Names live in the session's
// namespace ("Local\"), so other sessions and users never see them; the block exists while a
// mapping object for it is open, so a crashed process leaves nothing stale behind. A block
// starts with a header holding its size (the system rounds sections up to whole pages), so an
// Open asking for more than the block has is refused.
#include "platform/SharedMemory.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

namespace Platform {
namespace {

constexpr std::size_t kHeader = 16;  // the block's size, then padding for alignment

std::string OsName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '\\') {
            c = '_';  // a backslash would name another namespace
        }
    }
    return "Local\\vantor." + safe;
}

}  // namespace

bool SharedMemory::Remove(const std::string& name) {
    // Nothing outlives its processes here; there is no name to remove.
    return !name.empty();
}

std::unique_ptr<SharedMemory> SharedMemory::Create(const std::string& name, std::size_t size) {
    if (name.empty() || size == 0 || size > SIZE_MAX - kHeader) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    const auto size64 = static_cast<unsigned long long>(size) + kHeader;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                        static_cast<DWORD>(size64 >> 32),
                                        static_cast<DWORD>(size64 & 0xFFFFFFFFu), osName.c_str());
    if (!mapping) {
        return nullptr;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mapping);
        return nullptr;
    }
    auto* base = static_cast<unsigned char*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size + kHeader));
    if (!base) {
        CloseHandle(mapping);
        return nullptr;
    }
    const auto stored = static_cast<std::uint64_t>(size);
    std::memcpy(base, &stored, sizeof stored);
    return std::unique_ptr<SharedMemory>(
        new SharedMemory(osName, base + kHeader, size, true, mapping));
}

std::unique_ptr<SharedMemory> SharedMemory::Open(const std::string& name, std::size_t size,
                                                 bool writable) {
    if (name.empty() || size == 0 || size > SIZE_MAX - kHeader) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    const DWORD access = writable ? FILE_MAP_READ | FILE_MAP_WRITE : FILE_MAP_READ;
    HANDLE mapping = OpenFileMappingA(access, FALSE, osName.c_str());
    if (!mapping) {
        return nullptr;
    }
    auto* base = static_cast<unsigned char*>(MapViewOfFile(mapping, access, 0, 0, size + kHeader));
    std::uint64_t stored = 0;
    if (base) {
        std::memcpy(&stored, base, sizeof stored);
    }
    // Only a block large enough; a short one would fault when read.
    if (base && stored < size) {
        UnmapViewOfFile(base);
        base = nullptr;
    }
    if (!base) {
        CloseHandle(mapping);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(
        new SharedMemory(osName, base + kHeader, size, false, mapping));
}

SharedMemory::~SharedMemory() {
    UnmapViewOfFile(static_cast<unsigned char*>(data_) - kHeader);
    CloseHandle(native_);
    (void)owner_;
}

}  // namespace Platform
