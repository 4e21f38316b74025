// Named shared memory (shm_open; CreateFileMapping on Windows), found by name from a second mapping
// in the same or another process of the same user. Names are private to the user: the object is
// created with owner-only rights and a block someone else owns is never opened, so another user
// cannot plant one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Platform {

class SharedMemory {
public:
    // Creates a new block of `size` zeroed bytes; null when it exists already or on failure.
    // The creator removes the name when it is destroyed.
    static std::unique_ptr<SharedMemory> Create(const std::string& name, std::size_t size);
    // Maps an existing block; null when there is none (or it is not ours).
    static std::unique_ptr<SharedMemory> Open(const std::string& name, std::size_t size,
                                              bool writable);
    // Removes a block's name (a stale block a crashed process left behind); mappings stay valid.
    static bool Remove(const std::string& name);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    SharedMemory(std::string osName, void* data, std::size_t size, bool owner,
                 void* native = nullptr)
        : osName_(std::move(osName)), data_(data), size_(size), owner_(owner), native_(native) {}
    std::string osName_;
    void* data_;
    std::size_t size_;
    bool owner_;
    void* native_;  // the mapping object on Windows, which keeps the name alive
};

}  // namespace Platform
