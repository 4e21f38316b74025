// Helpers shared by the image file formats: reading a whole file through the engine's file
// streams, a bounds-checked little-endian cursor over its bytes, and path tests.
//
// Readers decode from memory so that no header value can make them read outside the file: the
// cursor yields zeros past the end, which is how a truncated file keeps its missing part zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/io/IOStream.h"

namespace Tamb::Graphic::FormatSupport {

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// The whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, FileBytes& out);

// Case-insensitive test of the path's ending ("igf", "TGA").
bool EndsWithNoCase(const std::string& path, const char* suffix);

// Counts the bytes a writer asked for against the bytes the stream took, so a full disk is a
// failed save and not a silently short file.
class CheckedWriter {
public:
    explicit CheckedWriter(IO::IIOStream& stream) : stream_(stream) {}
    void Block(const void* data, std::size_t count) {
        ok_ = stream_.WriteBlock(data, count) == count && ok_;
    }
    void U8(std::uint8_t v) { ok_ = stream_.WriteU8(v) == 1 && ok_; }
    void U16(std::uint16_t v) { ok_ = stream_.WriteU16(v) == 2 && ok_; }
    void U32(std::uint32_t v) { ok_ = stream_.WriteU32(v) == 4 && ok_; }
    bool Ok() const { return ok_; }

private:
    IO::IIOStream& stream_;
    bool ok_ = true;
};

class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Position() const { return position_; }
    std::size_t Size() const { return size_; }
    std::size_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ >= size_; }
    // The bytes at the position (Remaining() of them).
    const std::uint8_t* Here() const { return data_ + position_; }

    void Seek(std::size_t position) { position_ = std::min(position, size_); }
    void Skip(std::size_t count) { position_ += std::min(count, Remaining()); }

    std::uint8_t U8() { return position_ < size_ ? data_[position_++] : 0; }
    std::uint16_t U16() {
        const std::uint32_t lo = U8();
        return static_cast<std::uint16_t>(lo | (std::uint32_t{U8()} << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t{U16()} << 16);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Copies up to count bytes; the rest of the target is left as it was. Returns the count.
    std::size_t Read(void* target, std::size_t count) {
        const std::size_t n = std::min(count, Remaining());
        if (n > 0) {
            std::memcpy(target, data_ + position_, n);
            position_ += n;
        }
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace Tamb::Graphic::FormatSupport
