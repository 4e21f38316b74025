#include "foundation/io/FileChunk.h"

namespace Tamb::IO {
namespace {

// Payloads are read in steps no larger than what the stream still holds, so a corrupt length
// cannot make us allocate more than the data behind it.
constexpr std::size_t kUnknownSizeStep = 1 << 20;

}  // namespace

bool FileChunk::Read(IIOStream& stream) {
    Clear();
    id_ = stream.ReadU16();
    const std::size_t length = stream.ReadU32();
    if (stream.IsEOF()) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    std::size_t step = kUnknownSizeStep;
    const std::int64_t size = stream.GetSize();
    const std::int64_t at = stream.Tell();
    if (size > 0 && at >= 0 && at <= size) {
        // At least one byte, so a payload missing entirely still sets the end flag.
        step = size > at ? static_cast<std::size_t>(size - at) : 1;
    }
    std::size_t done = 0;
    while (done < length) {
        const std::size_t want = length - done < step ? length - done : step;
        Reserve(done + want);
        Resize(done + want);
        const std::size_t got = stream.ReadBlock(Data() + done, want);
        done += got;
        if (got < want) {
            Resize(done);
            break;
        }
        step = step * 2 > step ? step * 2 : step;
    }
    return true;
}

bool FileChunk::Write(IIOStream& stream) const {
    stream.WriteU16(id_);
    stream.WriteU32(static_cast<std::uint32_t>(Size()));
    if (!IsEmpty()) {
        stream.WriteBlock(Data(), Size());
    }
    return true;
}

void FileChunk::OpenStream(MemoryStream& stream) const {
    stream.OpenView(*this, kModeRead);
}

void FileChunk::AppendChunk(const FileChunk& chunk) {
    Reserve(Size() + 6 + chunk.Size());
    AppendU16(chunk.Id());
    AppendU32(static_cast<std::uint32_t>(chunk.Size()));
    Append(chunk);
}

}  // namespace Tamb::IO
