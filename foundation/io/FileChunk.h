// FileChunk: a tagged, length-prefixed block of bytes: id (u16), payload length (u32), payload.
// Chunks nest by appending one chunk, in the same layout, to another chunk's payload.
#pragma once

#include <cstdint>

#include "foundation/io/ByteBuffer.h"
#include "foundation/io/IOStream.h"
#include "foundation/io/MemoryStream.h"

namespace Tamb::IO {

class FileChunk : public ByteBuffer {
public:
    explicit FileChunk(std::uint16_t id = 0) : id_(id) {}
    FileChunk(const FileChunk&) = default;
    FileChunk& operator=(const FileChunk&) = default;
    FileChunk(FileChunk&&) = default;
    FileChunk& operator=(FileChunk&&) = default;
    virtual ~FileChunk() = default;

    std::uint16_t Id() const { return id_; }
    void SetId(std::uint16_t id) { id_ = id; }

    // False when the header is missing. A payload cut short by the end of the stream keeps the
    // bytes that came and leaves the stream's end flag set.
    bool Read(IIOStream& stream);
    bool Write(IIOStream& stream) const;
    // Opens the stream in read mode over this chunk's payload (a view: keep the chunk alive).
    void OpenStream(MemoryStream& stream) const;
    void AppendChunk(const FileChunk& chunk);

private:
    std::uint16_t id_ = 0;
};

}  // namespace Tamb::IO
