/*
 * Shares memory blocks between processes of one user through POSIX shared memory objects mapped
 * into each process. Create makes a new block and owns its name, Open maps a block that is already
 * there, and both reach the same object because OsName builds the same system name from the same
 * input. The descriptor is closed once the mapping has been tried. The destructor unmaps the
 * block, and for the owner it also removes the name.
 */
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// One namespace per user, and no '/' inside the name.
std::string OsName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/') {
            c = '_';
        }
    }
    // With user id 1000, "map/1" becomes "/vantor.1000.map_1".
    return "/vantor." + std::to_string(geteuid()) + "." + safe;
}

}  // namespace

bool SharedMemory::Remove(const std::string& name) {
    return !name.empty() && shm_unlink(OsName(name).c_str()) == 0;
}

std::unique_ptr<SharedMemory> SharedMemory::Create(const std::string& name, std::size_t size) {
    if (name.empty() || size == 0) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    // O_EXCL makes this fail when the name is taken, so a leftover block has to go through Remove
    // first.
    const int fd = shm_open(osName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    void* data = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    // The mapping keeps the object alive without the descriptor.
    close(fd);
    if (data == MAP_FAILED) {
        shm_unlink(osName.c_str());
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(osName, data, size, true));
}

std::unique_ptr<SharedMemory> SharedMemory::Open(const std::string& name, std::size_t size,
                                                 bool writable) {
    if (name.empty() || size == 0) {
        return nullptr;
    }
    const std::string osName = OsName(name);
    const int fd = shm_open(osName.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    void* data = MAP_FAILED;
    // Only a block of ours that is large enough; a short one would fault when read.
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() &&
        static_cast<std::size_t>(info.st_size) >= size) {
        data =
            mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (data == MAP_FAILED) {
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(osName, data, size, false));
}

SharedMemory::~SharedMemory() {
    (void)native_;  // a mapping object is kept on Windows only
    munmap(data_, size_);
    if (owner_) {
        // Takes away the name alone; processes that have the block mapped keep using it.
        shm_unlink(osName_.c_str());
    }
}

}  // namespace Platform
