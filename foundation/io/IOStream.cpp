/*
 * Builds typed values, lines and strings out of the primitives ReadBlock and WriteBlock, which a
 * concrete stream overrides. Numbers pass through two little-endian helpers, and length-prefixed
 * strings read their length through ReadU32. A short read yields 0, which is also a legal value,
 * so the readers pair a zero with IsEOF to tell data from the end. That relies on ReadBlock
 * setting the end flag whenever it delivers too little.
 */
#include "foundation/io/IOStream.h"

#include <cstring>
#include <vector>

namespace Tamb::IO {
namespace {

// Takes the last byte first, so each earlier one shifts in below it: 34 12 gives 0x12, then
// 0x1234, whatever the host's byte order. After a short read the result is 0 and the bytes that
// did arrive are lost to the caller.
template <class T>
T ReadLittleEndian(IIOStream& stream) {
    std::uint8_t bytes[sizeof(T)];
    if (stream.ReadBlock(bytes, sizeof(T)) != sizeof(T)) {
        return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        v = (v << 8) | bytes[i];
    }
    return static_cast<T>(v);
}

// Peels off the lowest byte first, so 0x1234 goes out as 34 12, in a single WriteBlock call whose
// count is returned.
template <class T>
std::size_t WriteLittleEndian(IIOStream& stream, T value) {
    std::uint8_t bytes[sizeof(T)];
    const auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    return stream.WriteBlock(bytes, sizeof(T));
}

// A hostile length prefix must not make us allocate gigabytes up front: strings grow as their
// bytes actually arrive.
constexpr std::size_t kStringStep = 4096;

}  // namespace

// These defaults refuse or do nothing, so a stream without files, writing or seeking need not
// override them; typed writes on it then return 0.
bool IIOStream::Open(const std::string& /*path*/, int /*mode*/) {
    return false;
}

void IIOStream::Close() {
    open_ = false;
}

std::size_t IIOStream::WriteBlock(const void* /*data*/, std::size_t /*count*/) {
    return 0;
}

std::int64_t IIOStream::Seek(std::int64_t /*offset*/, int /*origin*/) {
    return 0;
}

std::uint8_t IIOStream::ReadU8() {
    std::uint8_t b = 0;
    return ReadBlock(&b, 1) == 1 ? b : 0;
}

std::uint16_t IIOStream::ReadU16() {
    return ReadLittleEndian<std::uint16_t>(*this);
}

std::uint32_t IIOStream::ReadU32() {
    return ReadLittleEndian<std::uint32_t>(*this);
}

std::uint64_t IIOStream::ReadU64() {
    return ReadLittleEndian<std::uint64_t>(*this);
}

std::int32_t IIOStream::ReadI32() {
    return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(*this));
}

// Four bytes like ReadI32, however wide the platform's long is.
std::int32_t IIOStream::ReadLong() {
    return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(*this));
}

float IIOStream::ReadF32() {
    const std::uint32_t bits = ReadLittleEndian<std::uint32_t>(*this);
    float f = 0.0f;
    // Copies the bit pattern instead of converting the number: bytes 00 00 80 3F become 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool IIOStream::ReadLine(std::wstring& line) {
    line.clear();
    bool any = false;
    for (;;) {
        const std::uint16_t unit = ReadU16();
        // A zero unit with the end flag clear is data and stays in the line. A last line without a
        // line feed still returns true; the call after it returns false.
        if (unit == 0 && IsEOF()) {
            return any;
        }
        any = true;
        if (unit == 10) {
            return true;
        }
        if (unit != 13) {
            line.push_back(static_cast<wchar_t>(unit));
        }
    }
}

bool IIOStream::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        const std::uint8_t c = ReadU8();
        if (c == 0 && IsEOF()) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return any;
        }
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

// Reads on to the line feed even when the buffer is full, so the next call starts on a new line:
// size 4 and "abcdef" store "abc". A null buffer just skips the line. The result is true even at
// the end, so callers must test IsEOF.
bool IIOStream::ReadLine(char* buffer, std::size_t size) {
    std::size_t stored = 0;
    for (;;) {
        const std::uint8_t c = ReadU8();
        if ((c == 0 && IsEOF()) || c == '\n') {
            break;
        }
        if (c != '\r' && buffer != nullptr && stored + 1 < size) {
            buffer[stored++] = static_cast<char>(c);
        }
    }
    if (buffer != nullptr && size > 0) {
        buffer[stored] = '\0';
    }
    return true;
}

std::size_t IIOStream::ReadString(std::string& text) {
    text.clear();
    std::size_t left = ReadU32();
    if (IsEOF()) {
        return 0;
    }
    while (left > 0) {
        const std::size_t step = left < kStringStep ? left : kStringStep;
        const std::size_t at = text.size();
        text.resize(at + step);
        const std::size_t got = ReadBlock(text.data() + at, step);
        // Cuts the text back to what arrived. A length of 10000 is read as 4096, 4096 and 1808; if
        // only 10 bytes follow, the first step ends with 10 characters and the loop stops.
        text.resize(at + got);
        if (got < step) {
            break;
        }
        left -= got;
    }
    return text.size();
}

std::string IIOStream::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

std::size_t IIOStream::ReadCString(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t stored = 0;
    // Unlike the fixed-buffer ReadLine, a full buffer stops the reading: with size 4 and "abcdef",
    // "abc" is stored, 4 is returned and the next read starts at 'd'. The end of the data also
    // reads as 0 and ends the loop.
    while (stored + 1 < size) {
        const std::uint8_t c = ReadU8();
        if (c == 0) {
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    return stored + 1;
}

std::size_t IIOStream::ReadWString(std::wstring& text) {
    text.clear();
    std::size_t left = ReadU32();
    if (IsEOF()) {
        return 0;
    }
    while (left > 0) {
        const std::uint16_t unit = ReadU16();
        // Only a zero together with the end flag means the data ran out; the units read so far are
        // kept.
        if (unit == 0 && IsEOF()) {
            break;
        }
        text.push_back(static_cast<wchar_t>(unit));
        --left;
    }
    return text.size();
}

std::wstring IIOStream::ReadWString() {
    std::wstring text;
    ReadWString(text);
    return text;
}

std::size_t IIOStream::WriteU8(std::uint8_t value) {
    return WriteBlock(&value, 1);
}

std::size_t IIOStream::WriteU16(std::uint16_t value) {
    return WriteLittleEndian(*this, value);
}

std::size_t IIOStream::WriteU32(std::uint32_t value) {
    return WriteLittleEndian(*this, value);
}

std::size_t IIOStream::WriteU64(std::uint64_t value) {
    return WriteLittleEndian(*this, value);
}

std::size_t IIOStream::WriteI32(std::int32_t value) {
    return WriteLittleEndian(*this, static_cast<std::uint32_t>(value));
}

std::size_t IIOStream::WriteLong(std::int32_t value) {
    return WriteLittleEndian(*this, static_cast<std::uint32_t>(value));
}

std::size_t IIOStream::WriteF32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittleEndian(*this, bits);
}

std::size_t IIOStream::WriteLine(const std::string& text) {
    std::size_t written = text.empty() ? 0 : WriteBlock(text.data(), text.size());
    // Little-endian order puts the low byte 0D first, then 0A: carriage return, line feed.
    written += WriteU16(0x0A0D);
    return written;
}

std::size_t IIOStream::WriteLine(const char* text) {
    return WriteLine(std::string(text != nullptr ? text : ""));
}

std::size_t IIOStream::WriteString(const std::string& text) {
    std::size_t written = WriteU32(static_cast<std::uint32_t>(text.size()));
    if (!text.empty()) {
        written += WriteBlock(text.data(), text.size());
    }
    return written;
}

std::size_t IIOStream::WriteCString(const char* text) {
    std::size_t written = 0;
    // Null is written like an empty string, as the zero byte alone.
    if (text != nullptr && text[0] != '\0') {
        written = WriteBlock(text, std::strlen(text));
    }
    return written + WriteU8(0);
}

std::size_t IIOStream::WriteWString(const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    // Prefix and units are gathered first so that one WriteBlock call sends them all. "A" becomes
    // 01 00 00 00 41 00, and the returned count of 6 includes the prefix.
    bytes.reserve(4 + 2 * text.size());
    const auto n = static_cast<std::uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) >> 8));
    }
    return WriteBlock(bytes.data(), bytes.size());
}

}  // namespace Tamb::IO
