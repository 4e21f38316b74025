// MemoryStream: a read view of bytes in memory, or a growing buffer for writing.
//
// In read mode the stream never owns the bytes it reads (except after Open(ByteBuffer, 1), which
// reads a copy); they must outlive it. In write mode the bytes go to the caller's target buffer
// or to the stream's own buffer. Every open fails while data is attached.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/io/ByteBuffer.h"
#include "foundation/io/IOStream.h"

namespace Tamb::IO {

class MemoryStream : public IIOStream {
public:
    MemoryStream() = default;
    MemoryStream(const void* data, std::size_t size, int mode);
    MemoryStream(ByteBuffer& buffer, int mode);
    // Copies would leave a view into another stream's buffer.
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() override = default;

    void Close() override;
    bool Flush() override { return true; }
    bool IsGood() const override;
    std::int64_t GetSize() override { return static_cast<std::int64_t>(size_); }
    std::size_t ReadBlock(void* buffer, std::size_t count) override;
    std::size_t WriteBlock(const void* data, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;

    using IIOStream::Open;
    // Mode 1 reads a copy of the buffer's bytes; mode 2 appends written bytes to the buffer.
    virtual bool Open(ByteBuffer& buffer, int mode);
    // Modes 1 and 5: a read view of the buffer's bytes (no copy).
    virtual bool OpenView(const ByteBuffer& buffer, int mode);
    // Mode 1 reads size bytes at data (open only when data is present); mode 2 clears the own
    // buffer and writes into it.
    virtual bool Open(const void* data, std::size_t size, int mode);

    // In write mode the receiving buffer's bytes, else the bytes being read.
    const std::uint8_t* Data() const;
    // The bytes at the read position; none in write mode.
    const std::uint8_t* Current() const;
    // Empty when closed; in write mode the written bytes; else the bytes being read.
    void CopyTo(ByteBuffer& out) const;

private:
    ByteBuffer& Receiver() { return target_ != nullptr ? *target_ : own_; }
    const ByteBuffer& Receiver() const { return target_ != nullptr ? *target_ : own_; }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    ByteBuffer own_;
    ByteBuffer* target_ = nullptr;
};

}  // namespace Tamb::IO
