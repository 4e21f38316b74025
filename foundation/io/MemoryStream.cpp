/*
 * Serves reads from a block of bytes or gathers writes into a growing buffer, with the open mode
 * deciding which part of the state is in use. Reading walks position_ through data_ up to size_;
 * writing leaves data_ null and appends to the buffer chosen by Receiver(). A stream must be
 * closed before it is opened again. ReadBlock and Seek keep position_ at or below size_, which the
 * subtraction in ReadBlock and the pointer from Current rely on.
 */
#include "foundation/io/MemoryStream.h"

#include <cstring>

namespace Tamb::IO {

MemoryStream::MemoryStream(const void* data, std::size_t size, int mode) {
    // While the constructor runs, this virtual call reaches MemoryStream's own Open, even when a
    // derived class overrides it.
    Open(data, size, mode);
}

MemoryStream::MemoryStream(ByteBuffer& buffer, int mode) {
    Open(buffer, mode);
}

bool MemoryStream::Open(ByteBuffer& buffer, int mode) {
    if (open_ || data_ != nullptr) {
        return false;
    }
    if (mode == kModeRead) {
        own_ = buffer;
        // data_ points into own_ and not into the caller's buffer, so the caller may change or
        // free that buffer afterwards.
        data_ = own_.Data();
        size_ = own_.Size();
    } else if (mode == kModeWrite) {
        target_ = &buffer;
        size_ = buffer.Size();
    } else {
        return false;
    }
    position_ = 0;
    mode_ = mode;
    open_ = true;
    eof_ = false;
    return true;
}

bool MemoryStream::OpenView(const ByteBuffer& buffer, int mode) {
    if (open_ || data_ != nullptr || (mode != kModeRead && mode != kModeReadShared)) {
        return false;
    }
    // Pointer and size are taken once, so the buffer must not reallocate or shrink while the view
    // is open.
    data_ = buffer.Data();
    size_ = buffer.Size();
    position_ = 0;
    mode_ = mode;
    open_ = true;
    eof_ = false;
    return true;
}

bool MemoryStream::Open(const void* data, std::size_t size, int mode) {
    if (open_ || data_ != nullptr) {
        return false;
    }
    if (mode == kModeRead) {
        data_ = static_cast<const std::uint8_t*>(data);
        size_ = data != nullptr ? size : 0;
        open_ = data != nullptr;
    } else if (mode == kModeWrite) {
        own_.Clear();
        target_ = nullptr;
        size_ = 0;
        open_ = true;
    } else {
        return false;
    }
    position_ = 0;
    mode_ = mode;
    eof_ = false;
    return open_;
}

void MemoryStream::Close() {
    // own_ keeps its bytes here; a later open that uses it clears or replaces them first.
    data_ = nullptr;
    target_ = nullptr;
    size_ = 0;
    position_ = 0;
    open_ = false;
    mode_ = 0;
}

bool MemoryStream::IsGood() const {
    return (mode_ == kModeWrite && open_) || mode_ == kModeRead || mode_ == kModeReadShared ||
           data_ != nullptr || target_ != nullptr;
}

std::size_t MemoryStream::ReadBlock(void* buffer, std::size_t count) {
    if (data_ == nullptr || !open_) {
        eof_ = true;
        return 0;
    }
    // Views opened for shared reading read like plain read mode.
    if (mode_ != kModeRead && mode_ != kModeReadShared) {
        return 0;
    }
    const std::size_t left = size_ - position_;
    if (count <= left) {
        if (count > 0) {
            std::memcpy(buffer, data_ + position_, count);
        }
        position_ += count;
        eof_ = false;
        return count;
    }
    // Fewer bytes are left than asked for: with 10 bytes, position 8 and a count of 4, two are
    // copied and eof_ is set. A count of 2 takes the branch above and leaves it clear.
    if (left > 0) {
        std::memcpy(buffer, data_ + position_, left);
    }
    position_ = size_;
    eof_ = true;
    return left;
}

std::size_t MemoryStream::WriteBlock(const void* data, std::size_t count) {
    if (mode_ != kModeWrite || !open_) {
        return 0;
    }
    if (data == nullptr || count == 0) {
        return 0;
    }
    ByteBuffer& receiver = Receiver();
    // Appends grow the array exactly, so streaming writes reserve geometrically here.
    const std::size_t needed = receiver.Size() + count;
    // With size and capacity 100, adding 10 bytes reserves 200; adding 150 reserves 250, since
    // doubling would be too small.
    if (needed > receiver.Capacity()) {
        const std::size_t doubled = receiver.Capacity() * 2;
        receiver.Reserve(needed > doubled ? needed : doubled);
    }
    receiver.Append(data, count);
    size_ = receiver.Size();
    return count;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, int origin) {
    if (data_ == nullptr) {
        return -1;
    }
    std::int64_t target = 0;
    switch (origin) {
        case kSeekSet:
            target = offset;
            break;
        case kSeekCurrent:
            target = static_cast<std::int64_t>(position_) + offset;
            break;
        case kSeekEnd:
            target = static_cast<std::int64_t>(size_) + offset;
            break;
        default:
            return -1;
    }
    // The end itself is a valid target: with 10 bytes, -4 from the end gives 6 and 0 gives 10. A
    // refused seek leaves the position as it was.
    if (target < 0 || target > static_cast<std::int64_t>(size_)) {
        return -1;
    }
    position_ = static_cast<std::size_t>(target);
    return target;
}

std::int64_t MemoryStream::Tell() {
    if (mode_ == kModeWrite && open_) {
        return static_cast<std::int64_t>(Receiver().Size());
    }
    return data_ != nullptr ? static_cast<std::int64_t>(position_) : -1;
}

const std::uint8_t* MemoryStream::Data() const {
    if (mode_ == kModeWrite && open_) {
        // This pointer holds only until a later write makes the receiving buffer reallocate.
        return Receiver().Data();
    }
    return data_;
}

const std::uint8_t* MemoryStream::Current() const {
    if (mode_ == kModeWrite || data_ == nullptr) {
        return nullptr;
    }
    return data_ + position_;
}

void MemoryStream::CopyTo(ByteBuffer& out) const {
    out.Clear();
    if (!open_) {
        return;
    }
    if (mode_ == kModeWrite) {
        out = Receiver();
        return;
    }
    out.Append(data_, size_);
}

}  // namespace Tamb::IO
