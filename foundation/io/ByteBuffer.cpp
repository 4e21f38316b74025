/*
 * A growable byte array that also builds and reads binary records: integers in either byte order,
 * length-prefixed strings and hex text. Appending goes through the raw Append, which enlarges the
 * array by way of Reallocate, the one place that allocates. size_ counts the bytes in use and
 * capacity_ those allocated; the truncating functions lower only size_. Access by offset stays
 * within size_, and a bad offset gives a debug message and a zero result or no change. Enlarging
 * the array moves it, so pointers from Data or At do not outlast it.
 */
#include "foundation/io/ByteBuffer.h"

#include <cstring>

#include "core/DebugOutput.h"

namespace Tamb::IO {
namespace {

// Returns -1 for a character that is no hex digit, which AppendHex tests for.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Offsets and sizes in messages are shown as the system always showed them: as ints.
int AsInt(std::size_t v) {
    return static_cast<int>(v);
}

}  // namespace

ByteBuffer::ByteBuffer(std::size_t n) {
    // size_ is still 0 here, so nothing is copied and all n bytes come out zero.
    Reallocate(n);
    size_ = n;
}

ByteBuffer::ByteBuffer(const void* bytes, std::size_t n) {
    Append(bytes, n);
}

// The result of AppendHex is not kept: an odd length gives an empty buffer, a bad digit one that
// ends before the bad pair.
ByteBuffer::ByteBuffer(std::string_view hexText) {
    AppendHex(hexText);
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    Append(other.Data(), other.size_);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) {
        // Copying first means that a failed allocation leaves this buffer as it was.
        ByteBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
    // The moved pointer is null now, so the counts must drop to 0 as well, or the source would
    // claim bytes it no longer has.
    other.size_ = 0;
    other.capacity_ = 0;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

// Null for an offset equal to the size too: there is no pointer to the end.
std::uint8_t* ByteBuffer::At(std::size_t offset) {
    return data_ && offset < size_ ? data_.get() + offset : nullptr;
}

const std::uint8_t* ByteBuffer::At(std::size_t offset) const {
    return data_ && offset < size_ ? data_.get() + offset : nullptr;
}

void ByteBuffer::Clear() {
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

// Leaves size_ to the caller. With 3 bytes in use and a new capacity of 8, it copies 3 and zeroes
// the other 5.
void ByteBuffer::Reallocate(std::size_t newCapacity) {
    if (newCapacity == 0) {
        data_.reset();
        capacity_ = 0;
        return;
    }
    // Allocated without clearing, since the copy and the memset together fill every byte.
    auto fresh = std::make_unique_for_overwrite<std::uint8_t[]>(newCapacity);
    const std::size_t keep = size_ < newCapacity ? size_ : newCapacity;
    if (keep > 0) {
        std::memcpy(fresh.get(), data_.get(), keep);
    }
    std::memset(fresh.get() + keep, 0, newCapacity - keep);
    data_ = std::move(fresh);
    capacity_ = newCapacity;
}

// Also reallocates when n equals the capacity, so pointers into the buffer may go stale even then.
void ByteBuffer::Reserve(std::size_t n) {
    if (n >= capacity_ && n > 0) {
        Reallocate(n);
    }
}

void ByteBuffer::Resize(std::size_t n) {
    if (n < size_) {
        Truncate(size_ - n);
        return;
    }
    Reserve(n);
    // Growing within the capacity just moves the end and does not clear the bytes that come into
    // use.
    size_ = n;
}

// Counts from the capacity, not the size: with 3 bytes used of 8, Grow(4, true) makes both 12.
void ByteBuffer::Grow(std::size_t n, bool setSize) {
    Reallocate(capacity_ + n);
    if (setSize) {
        size_ = capacity_;
    }
}

void ByteBuffer::Append(const void* bytes, std::size_t n) {
    if (bytes == nullptr || n == 0) {
        return;
    }
    // Grows to exactly the size needed, with no slack. Callers that append piece by piece use
    // Reserve first to avoid an allocation per piece.
    if (size_ + n > capacity_) {
        const auto* from = static_cast<const std::uint8_t*>(bytes);
        if (data_ && from >= data_.get() && from < data_.get() + capacity_) {
            // Appending a part of ourselves: the array is about to move.
            const ByteBuffer copy(bytes, n);
            // The copy lies outside our array, so this second call takes the normal path.
            Append(copy.Data(), n);
            return;
        }
        Reallocate(size_ + n);
    }
    // memmove, because a source inside this buffer may overlap the target when no reallocation was
    // needed.
    std::memmove(data_.get() + size_, bytes, n);
    size_ += n;
}

void ByteBuffer::Append(const ByteBuffer& other) {
    if (&other == this) {
        const ByteBuffer copy(other);
        Append(copy.Data(), copy.size_);
        return;
    }
    Append(other.Data(), other.size_);
}

void ByteBuffer::AppendText(std::string_view text) {
    Append(text.data(), text.size());
}

void ByteBuffer::AppendU8(std::uint8_t v) {
    Append(&v, 1);
}

// Low byte first: 0x1234 is stored as 34 12. The NetworkOrder variant stores 12 34.
void ByteBuffer::AppendU16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    Append(b, 2);
}

void ByteBuffer::AppendU16NetworkOrder(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    Append(b, 2);
}

void ByteBuffer::AppendU32(std::uint32_t v) {
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i) {
        // Shifts by 0, 8, 16, 24, so 0x12345678 becomes 78 56 34 12.
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    Append(b, 4);
}

void ByteBuffer::AppendI32(std::int32_t v) {
    // The cast keeps the bit pattern: -1 is stored as FF FF FF FF.
    AppendU32(static_cast<std::uint32_t>(v));
}

void ByteBuffer::AppendU32NetworkOrder(std::uint32_t v) {
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i) {
        // Shifts by 24, 16, 8, 0, so the high byte comes first whatever the machine's own byte
        // order.
        b[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
    }
    Append(b, 4);
}

void ByteBuffer::AppendU64(std::uint64_t v) {
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    Append(b, 8);
}

void ByteBuffer::AppendString(std::string_view text) {
    // The prefix is the length in bytes; no terminating zero follows the text.
    AppendU32(static_cast<std::uint32_t>(text.size()));
    AppendText(text);
}

// The prefix counts characters, not bytes, and each is cut to its low 16 bits. L"ab" takes 8
// bytes: 02 00 00 00 61 00 62 00.
void ByteBuffer::AppendWString(std::wstring_view text) {
    Reserve(size_ + 4 + 2 * text.size());
    AppendU32(static_cast<std::uint32_t>(text.size()));
    for (wchar_t c : text) {
        AppendU16(static_cast<std::uint16_t>(c));
    }
}

void ByteBuffer::SetDataAt(std::size_t offset, const void* bytes, std::size_t n) {
    // Written as a subtraction so that a huge n cannot wrap around in offset + n. The range must
    // already exist; this never grows the buffer.
    if (offset > size_ || n > size_ - offset) {
        DebugPrint("ByteBuffer::SetDataAt Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return;
    }
    if (bytes != nullptr && n > 0) {
        std::memmove(data_.get() + offset, bytes, n);
    }
}

void ByteBuffer::SetByteAt(std::size_t offset, std::uint8_t v) {
    if (offset >= size_) {
        DebugPrint("ByteBuffer::SetByteAt Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return;
    }
    data_[offset] = v;
}

void ByteBuffer::SetU16At(std::size_t offset, std::uint16_t v) {
    // The size test comes first because size_ - 2 is unsigned and would wrap for a shorter buffer.
    // The other multi-byte accessors follow the same pattern.
    if (size_ < 2 || offset > size_ - 2) {
        DebugPrint("ByteBuffer::SetU16At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return;
    }
    data_[offset] = static_cast<std::uint8_t>(v);
    data_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

void ByteBuffer::SetU16NetworkOrderAt(std::size_t offset, std::uint16_t v) {
    if (size_ < 2 || offset > size_ - 2) {
        DebugPrint("ByteBuffer::SetU16At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return;
    }
    data_[offset] = static_cast<std::uint8_t>(v >> 8);
    data_[offset + 1] = static_cast<std::uint8_t>(v);
}

void ByteBuffer::SetU32At(std::size_t offset, std::uint32_t v) {
    if (size_ < 4 || offset > size_ - 4) {
        DebugPrint("ByteBuffer::SetU32At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return;
    }
    for (int i = 0; i < 4; ++i) {
        data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint8_t ByteBuffer::ByteAt(std::size_t offset) const {
    if (offset >= size_) {
        DebugPrint("ByteBuffer::ByteAt Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return 0;
    }
    return data_[offset];
}

std::uint16_t ByteBuffer::U16At(std::size_t offset) const {
    if (size_ < 2 || offset > size_ - 2) {
        DebugPrint("ByteBuffer::U16At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return 0;
    }
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

std::uint16_t ByteBuffer::U16NetworkOrderAt(std::size_t offset) const {
    if (size_ < 2 || offset > size_ - 2) {
        DebugPrint("ByteBuffer::U16NetworkOrderAt Index zu hoch (%d > %d)", AsInt(offset),
                   AsInt(size_));
        return 0;
    }
    return static_cast<std::uint16_t>((data_[offset] << 8) | data_[offset + 1]);
}

std::uint32_t ByteBuffer::U32At(std::size_t offset) const {
    if (size_ < 4 || offset > size_ - 4) {
        DebugPrint("ByteBuffer::U32At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return 0;
    }
    std::uint32_t v = 0;
    // Starts at the highest offset, as the last byte is the most significant: 78 56 34 12 gives
    // 0x12345678.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | data_[offset + i];
    }
    return v;
}

std::uint32_t ByteBuffer::U32NetworkOrderAt(std::size_t offset) const {
    if (size_ < 4 || offset > size_ - 4) {
        DebugPrint("ByteBuffer::U32At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return 0;
    }
    std::uint32_t v = 0;
    // First byte is the most significant here, so the loop runs upwards.
    for (int i = 0; i < 4; ++i) {
        v = (v << 8) | data_[offset + i];
    }
    return v;
}

std::uint64_t ByteBuffer::U64At(std::size_t offset) const {
    if (size_ < 8 || offset > size_ - 8) {
        DebugPrint("ByteBuffer::U64At Index zu hoch (%d > %d)", AsInt(offset), AsInt(size_));
        return 0;
    }
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | data_[offset + i];
    }
    return v;
}

// Moves the rest to the front and keeps the capacity: dropping 2 of 5 bytes moves 3. Dropping all
// of them needs no move.
bool ByteBuffer::TruncateFront(std::size_t n) {
    if (n > size_) {
        DebugPrint("ByteBuffer::TruncateFront Trying to trunc %d bytes of %d", AsInt(n),
                   AsInt(size_));
        return false;
    }
    if (n > 0 && n < size_) {
        std::memmove(data_.get(), data_.get() + n, size_ - n);
    }
    size_ -= n;
    return true;
}

// n is the number of bytes to remove from the end, whereas TruncateAt takes the number to keep. On
// 10 bytes, Truncate(3) leaves 7 and TruncateAt(3) leaves 3.
bool ByteBuffer::Truncate(std::size_t n) {
    if (n > size_) {
        DebugPrint("ByteBuffer::Truncate Trying to trunc %d bytes of %d", AsInt(n), AsInt(size_));
        return false;
    }
    size_ -= n;
    return true;
}

bool ByteBuffer::TruncateAt(std::size_t n) {
    if (n > size_) {
        DebugPrint("ByteBuffer::TruncateAt Trying to trunc %d to %d bytes", AsInt(size_), AsInt(n));
        return false;
    }
    size_ = n;
    return true;
}

// Length decides before content, so this is not alphabetical order: "b" is less than "aa". An
// empty buffer gives -1 even against another empty one, so 0 means equal and not empty.
int ByteBuffer::Compare(const void* bytes, std::size_t n) const {
    if (size_ == 0) {
        return -1;
    }
    if (n == 0 || bytes == nullptr) {
        return 1;
    }
    if (size_ < n) {
        return -1;
    }
    if (size_ > n) {
        return 1;
    }
    const int c = std::memcmp(data_.get(), bytes, n);
    // memcmp promises only a sign, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int ByteBuffer::Compare(const ByteBuffer& other) const {
    return Compare(other.Data(), other.size_);
}

std::int64_t ByteBuffer::Find(std::uint8_t byte, std::size_t start) const {
    if (!data_ || start >= size_) {
        return -1;
    }
    const void* hit = std::memchr(data_.get() + start, byte, size_ - start);
    // Counted from the start of the buffer, not from start.
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data_.get();
}

std::int64_t ByteBuffer::Find(const ByteBuffer& other) const {
    if (other.size_ > size_) {
        return -1;
    }
    // An empty pattern is found at 0, even in an empty buffer. Past this point both arrays hold at
    // least one byte.
    if (other.size_ == 0) {
        return 0;
    }
    const std::string_view hay(reinterpret_cast<const char*>(data_.get()), size_);
    const std::string_view needle(reinterpret_cast<const char*>(other.Data()), other.size_);
    const std::size_t at = hay.find(needle);
    return at == std::string_view::npos ? -1 : static_cast<std::int64_t>(at);
}

std::string ByteBuffer::ToString() const {
    return size_ == 0 ? std::string()
                      : std::string(reinterpret_cast<const char*>(data_.get()), size_);
}

std::string ByteBuffer::ToHex(std::size_t start, std::int64_t count) const {
    if (start >= size_) {
        return {};
    }
    std::size_t end = size_;
    // A negative count means up to the end, and one that is too large is cut there. For the bytes
    // 0A FF, start 1 and count -1 give "FF".
    if (count >= 0 && static_cast<std::uint64_t>(count) < size_ - start) {
        end = start + static_cast<std::size_t>(count);
    }
    std::string out;
    out.reserve(2 * (end - start));
    for (std::size_t i = start; i < end; ++i) {
        out.push_back(kHexDigits[data_[i] >> 4]);
        out.push_back(kHexDigits[data_[i] & 15]);
    }
    return out;
}

// Adds each half byte to '0', so only halves up to 9 give digits: 0x12 becomes "12", but 0x1A
// becomes "1:".
std::string ByteBuffer::ToDigits() const {
    std::string out;
    out.reserve(2 * size_);
    for (std::size_t i = 0; i < size_; ++i) {
        out.push_back(static_cast<char>('0' + (data_[i] >> 4)));
        out.push_back(static_cast<char>('0' + (data_[i] & 15)));
    }
    return out;
}

// An odd length is refused before anything changes. A bad digit stops midway and earlier pairs
// stay: "12ZZ" appends 0x12 and returns false.
bool ByteBuffer::AppendHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return false;
    }
    Reserve(size_ + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        AppendU8(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

// One byte per character, with 0 for a non-digit: "12" appends 01 02. It does not reverse
// ToDigits, which writes two characters per byte.
bool ByteBuffer::AppendDigits(std::string_view text) {
    Reserve(size_ + text.size());
    for (char c : text) {
        AppendU8(c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : 0);
    }
    return true;
}

ByteBuffer ByteBuffer::Concat(const ByteBuffer& other) const {
    ByteBuffer out;
    // Room for both parts up front, so the two appends do not reallocate.
    out.Reserve(size_ + other.size_);
    out.Append(*this);
    out.Append(other);
    return out;
}

ByteBuffer ByteBuffer::Mid(std::size_t start) const {
    if (start >= size_) {
        return {};
    }
    return ByteBuffer(data_.get() + start, size_ - start);
}

// All or nothing: a range that runs past the end gives an empty buffer, not a shorter piece. From
// 5 bytes, Mid(3, 4) is empty while Mid(3) returns 2.
ByteBuffer ByteBuffer::Mid(std::size_t start, std::size_t n) const {
    if (start > size_ || n > size_ - start) {
        return {};
    }
    return ByteBuffer(data_.get() + start, n);
}

}  // namespace Tamb::IO
