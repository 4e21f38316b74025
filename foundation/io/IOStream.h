// IIOStream: the one byte-stream interface all binary and text input and output goes through.
//
// Implementations override the primitives (ReadBlock, WriteBlock, Open, Close, Seek, ...); the
// typed readers and writers live here once and are final. Every value is little-endian. Nothing
// throws and nothing reports: failures show as false, 0, -1, a short count and the end flag, so
// a caller detects a truncated file by testing IsEOF after its reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tamb::IO {

// Open modes.
inline constexpr int kModeRead = 1;
inline constexpr int kModeWrite = 2;  // truncate or create
inline constexpr int kModeReadWrite = 3;
inline constexpr int kModeAppend = 4;  // create if missing, then seek to the end
inline constexpr int kModeReadShared = 5;

// Seek origins.
inline constexpr int kSeekSet = 0;
inline constexpr int kSeekCurrent = 1;
inline constexpr int kSeekEnd = 2;

class IIOStream {
public:
    IIOStream() = default;
    IIOStream(const IIOStream&) = default;
    IIOStream& operator=(const IIOStream&) = default;

    // Kept so the operations below stay in their historical order; does nothing.
    virtual void Reserved() {}
    virtual ~IIOStream() = default;

    virtual bool Open(const std::string& path, int mode);
    virtual void Close();
    virtual bool IsEOF() const { return eof_; }
    virtual bool Flush() { return false; }
    virtual bool IsGood() const { return false; }
    virtual std::int64_t GetSize() { return 0; }

    // Typed reads: 0 (0.0) when fewer bytes came; the end flag tells.
    virtual std::uint8_t ReadU8() final;
    virtual std::uint16_t ReadU16() final;
    virtual std::uint32_t ReadU32() final;
    virtual std::uint64_t ReadU64() final;
    virtual std::int32_t ReadI32() final;
    virtual std::int32_t ReadLong() final;
    virtual float ReadF32() final;

    // Reads up to count bytes; returns the bytes delivered.
    virtual std::size_t ReadBlock(void* buffer, std::size_t count) = 0;

    // 16-bit units up to a line feed; every carriage return is dropped.
    virtual bool ReadLine(std::wstring& line) final;
    // Bytes up to a line feed; only a carriage return right before the line feed (or the end)
    // is dropped. False at the end of the data when nothing was read.
    virtual bool ReadLine(std::string& line) final;
    // At most size - 1 characters and a terminating zero; every carriage return is dropped.
    virtual bool ReadLine(char* buffer, std::size_t size) final;
    // 32-bit length, then up to that many bytes; returns the bytes read.
    virtual std::size_t ReadString(std::string& text) final;
    virtual std::string ReadString() final;
    // Bytes up to a zero byte, the end or size - 1 characters, then a terminating zero; returns
    // the stored count plus one.
    virtual std::size_t ReadCString(char* buffer, std::size_t size) final;
    // 32-bit length in units, then 16-bit units.
    virtual std::size_t ReadWString(std::wstring& text) final;
    virtual std::wstring ReadWString() final;

    virtual std::size_t WriteU8(std::uint8_t value) final;
    virtual std::size_t WriteU16(std::uint16_t value) final;
    virtual std::size_t WriteU32(std::uint32_t value) final;
    virtual std::size_t WriteU64(std::uint64_t value) final;
    virtual std::size_t WriteI32(std::int32_t value) final;
    virtual std::size_t WriteLong(std::int32_t value) final;
    virtual std::size_t WriteF32(float value) final;
    virtual std::size_t WriteBlock(const void* data, std::size_t count);
    // The text, then carriage return and line feed.
    virtual std::size_t WriteLine(const std::string& text) final;
    virtual std::size_t WriteLine(const char* text) final;
    // 32-bit length, then the bytes without terminator.
    virtual std::size_t WriteString(const std::string& text) final;
    // The characters, then one zero byte.
    virtual std::size_t WriteCString(const char* text) final;
    // 32-bit length in units, then two bytes per unit.
    virtual std::size_t WriteWString(const std::wstring& text) final;

    virtual std::int64_t Seek(std::int64_t offset, int origin);
    virtual std::int64_t Tell() { return 0; }

    bool IsOpen() const { return open_; }
    int Mode() const { return mode_; }

protected:
    bool open_ = false;
    bool eof_ = false;
    int mode_ = 0;
};

}  // namespace Tamb::IO
