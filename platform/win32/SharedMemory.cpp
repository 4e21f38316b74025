// Named shared memory through CreateFileMapping on the paging file. Names live in the session's
// namespace ("Local\"), so other sessions and users never see them; the block exists while a
// mapping object for it is open, so a crashed process leaves nothing stale behind.
#include "platform/SharedMemory.h"

#include <windows.h>

namespace Platform {
namespace {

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
    if (name.empty() || size == 0) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    const auto size64 = static_cast<unsigned long long>(size);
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
    void* data = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
    if (!data) {
        CloseHandle(mapping);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(osName, data, size, true, mapping));
}

std::unique_ptr<SharedMemory> SharedMemory::Open(const std::string& name, std::size_t size,
                                                 bool writable) {
    if (name.empty() || size == 0) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    const DWORD access = writable ? FILE_MAP_READ | FILE_MAP_WRITE : FILE_MAP_READ;
    HANDLE mapping = OpenFileMappingA(access, FALSE, osName.c_str());
    if (!mapping) {
        return nullptr;
    }
    void* data = MapViewOfFile(mapping, access, 0, 0, size);
    MEMORY_BASIC_INFORMATION region{};
    // Only a block large enough; a short one would fault when read.
    if (data && (VirtualQuery(data, &region, sizeof region) == 0 || region.RegionSize < size)) {
        UnmapViewOfFile(data);
        data = nullptr;
    }
    if (!data) {
        CloseHandle(mapping);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(osName, data, size, false, mapping));
}

SharedMemory::~SharedMemory() {
    UnmapViewOfFile(data_);
    CloseHandle(native_);
    (void)owner_;
}

}  // namespace Platform
