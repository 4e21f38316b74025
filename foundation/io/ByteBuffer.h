// ByteBuffer: the growable block of bytes behind file read-ahead, memory streams, chunk payloads
// and archive members.
//
// Appends grow the array to exactly the length needed; callers that append in a loop reserve
// first. Reads and writes at an offset are bounds-checked: a bad offset reports a message and
// reads 0 or writes nothing. Multi-byte values are little-endian unless the name says network
// order (big-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tamb::IO {

class ByteBuffer {
public:
    ByteBuffer() = default;
    // n zero bytes.
    explicit ByteBuffer(std::size_t n);
    // A copy of n bytes; empty when bytes is missing or n is 0.
    ByteBuffer(const void* bytes, std::size_t n);
    // The bytes a hexadecimal text stands for (see AppendHex).
    explicit ByteBuffer(std::string_view hexText);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer() = default;

    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    bool IsEmpty() const { return size_ == 0; }
    std::uint8_t* Data() { return data_.get(); }
    const std::uint8_t* Data() const { return data_.get(); }
    // The byte at the offset, or none when the offset is not below the size.
    std::uint8_t* At(std::size_t offset);
    const std::uint8_t* At(std::size_t offset) const;
    // Frees the array.
    void Clear();

    void Reserve(std::size_t n);
    void Resize(std::size_t n);
    void Grow(std::size_t n, bool setSize);

    void Append(const void* bytes, std::size_t n);
    void Append(const ByteBuffer& other);
    void AppendText(std::string_view text);
    void AppendU8(std::uint8_t v);
    void AppendU16(std::uint16_t v);
    void AppendU16NetworkOrder(std::uint16_t v);
    void AppendU32(std::uint32_t v);
    void AppendI32(std::int32_t v);
    void AppendU32NetworkOrder(std::uint32_t v);
    void AppendU64(std::uint64_t v);
    // 32-bit length, then the characters.
    void AppendString(std::string_view text);
    // 32-bit length in units, then two bytes per unit.
    void AppendWString(std::wstring_view text);

    void SetDataAt(std::size_t offset, const void* bytes, std::size_t n);
    void SetByteAt(std::size_t offset, std::uint8_t v);
    void SetU16At(std::size_t offset, std::uint16_t v);
    void SetU16NetworkOrderAt(std::size_t offset, std::uint16_t v);
    void SetU32At(std::size_t offset, std::uint32_t v);
    std::uint8_t ByteAt(std::size_t offset) const;
    std::uint16_t U16At(std::size_t offset) const;
    std::uint16_t U16NetworkOrderAt(std::size_t offset) const;
    std::uint32_t U32At(std::size_t offset) const;
    std::uint32_t U32NetworkOrderAt(std::size_t offset) const;
    std::uint64_t U64At(std::size_t offset) const;

    // Truncation never shrinks the array.
    bool TruncateFront(std::size_t n);
    bool Truncate(std::size_t n);
    bool TruncateAt(std::size_t n);

    // -1, 0 or 1; an empty buffer compares below everything, even another empty buffer.
    int Compare(const void* bytes, std::size_t n) const;
    int Compare(const ByteBuffer& other) const;
    bool Equals(const ByteBuffer& other) const { return Compare(other) == 0; }
    bool NotEquals(const ByteBuffer& other) const { return !Equals(other); }
    std::int64_t Find(std::uint8_t byte, std::size_t start = 0) const;
    std::int64_t Find(const ByteBuffer& other) const;

    std::string ToString() const;
    // Upper-case hex of count bytes from start; count -1 runs to the end.
    std::string ToHex(std::size_t start = 0, std::int64_t count = -1) const;
    // Two characters per byte: each nibble added to '0'.
    std::string ToDigits() const;
    bool AppendHex(std::string_view text);
    bool AppendDigits(std::string_view text);
    ByteBuffer Concat(const ByteBuffer& other) const;
    ByteBuffer Mid(std::size_t start) const;
    ByteBuffer Mid(std::size_t start, std::size_t n) const;

private:
    // Reallocates to exactly newCapacity bytes, keeping the bytes in use and zeroing the rest.
    void Reallocate(std::size_t newCapacity);

    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace Tamb::IO
