/*
 * Reads and writes a file through the platform layer, with a small read-ahead buffer between
 * caller and file. The open file, buffer and positions sit in one shared object, while the mode,
 * open flag, end flag and last error belong to each copy. A read drains the buffer first, then
 * refills it or goes straight to the file. Writes are not buffered; WriteBlock and Seek discard
 * the read-ahead, because the file pointer can stand beyond the position the caller sees.
 */
#include "foundation/io/FileStream.h"

#include <cstring>

#include "foundation/io/ByteBuffer.h"
#include "platform/File.h"

namespace Tamb::IO {

// The state copies of a FileStream share: the open file, its read-ahead buffer and the
// positions. The file pointer runs ahead of the logical position by what the buffer holds.
class FileStreamImpl {
public:
    Platform::File file;
    ByteBuffer readAhead;
    std::size_t bufferPosition = 0;
    std::int64_t filePosition = 0;
    // The two positions differ by the unread bytes, readAhead.Size() minus bufferPosition. After
    // one 4-byte read from the start of a large file they are 256 and 4, with 252 bytes unread.
    std::int64_t logicalPosition = 0;

    void DropReadAhead() {
        // Both must be reset together: ReadBlock subtracts bufferPosition from Size() unsigned, so
        // a stale position over an emptied buffer would wrap to a huge count.
        readAhead.TruncateAt(0);
        bufferPosition = 0;
    }
};

namespace {

// Wide paths reach the file system as UTF-8.
std::string ToUtf8(const std::wstring& path) {
    std::string out;
    for (wchar_t wc : path) {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC: the top 4 bits, then two groups of 6.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

FileStream::FileStream() = default;

FileStream::FileStream(const std::string& path, int mode) {
    Open(path, mode);
}

FileStream::FileStream(const std::wstring& path, int mode) {
    Open(path, mode);
}

FileStream::~FileStream() = default;

bool FileStream::Open(const std::string& path, int mode) {
    // An open file must be closed first. Success installs a new state object, so earlier copies
    // keep the old one and do not follow this stream to the new file.
    if (IsGood()) {
        return false;
    }
    mode_ = mode;
    auto impl = std::make_shared<FileStreamImpl>();
    if (!impl->file.Open(path, mode)) {
        lastError_ = impl->file.Error();
        return false;
    }
    impl->readAhead.Reserve(kReadAheadSize);
    impl_ = std::move(impl);
    open_ = true;
    eof_ = false;
    if (mode == kModeAppend) {
        Seek(0, kSeekEnd);
    }
    return true;
}

bool FileStream::Open(const std::wstring& path, int mode) {
    if (mode < kModeRead || mode > kModeAppend) {
        return false;
    }
    return Open(ToUtf8(path), mode);
}

void FileStream::Close() {
    // The state object is kept, so copies sharing it see the closed file through IsGood; their own
    // open flag and mode stay as they were.
    if (impl_) {
        impl_->file.Close();
        impl_->DropReadAhead();
        impl_->filePosition = 0;
        impl_->logicalPosition = 0;
    }
    open_ = false;
    mode_ = 0;
}

bool FileStream::Flush() {
    return IsGood() && impl_->file.Flush();
}

bool FileStream::IsGood() const {
    return impl_ && impl_->file.IsOpen();
}

int FileStream::Handle() const {
    return impl_ ? impl_->file.Descriptor() : -1;
}

std::int64_t FileStream::GetSize() {
    if (!IsGood()) {
        return 0;
    }
    const std::int64_t size = impl_->file.Size();
    return size < 0 ? 0 : size;
}

std::size_t FileStream::ReadBlock(void* buffer, std::size_t count) {
    // A refused read raises the end flag, so loops that wait for IsEOF finish. After Close on
    // another copy this open flag is still set, and only IsGood turns false.
    if (!open_ || !IsGood() || mode_ == kModeWrite || mode_ == kModeAppend) {
        eof_ = true;
        return 0;
    }
    eof_ = false;
    FileStreamImpl& s = *impl_;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::size_t available = s.readAhead.Size() - s.bufferPosition;
    if (available >= count) {
        if (count > 0) {
            std::memcpy(out, s.readAhead.Data() + s.bufferPosition, count);
        }
        s.bufferPosition += count;
        s.logicalPosition += static_cast<std::int64_t>(count);
        return count;
    }
    if (available > 0) {
        std::memcpy(out, s.readAhead.Data() + s.bufferPosition, available);
    }
    s.DropReadAhead();
    s.logicalPosition += static_cast<std::int64_t>(available);
    const std::size_t rest = count - available;

    // The file pointer already stands right after the buffered bytes copied above, so the
    // remainder can follow them directly. With 100 bytes buffered and 1000 asked, 900 go to out +
    // 100.
    if (rest > kReadAheadSize) {
        std::int64_t got = s.file.Read(out + available, rest);
        if (got < 0) {
            eof_ = true;
            got = 0;
        }
        s.logicalPosition += got;
        s.filePosition += got;
        const std::size_t total = available + static_cast<std::size_t>(got);
        if (total < count) {
            eof_ = true;
        }
        return total;
    }

    s.readAhead.Resize(kReadAheadSize);
    std::int64_t got = s.file.Read(s.readAhead.Data(), kReadAheadSize);
    if (got <= 0) {
        if (got < 0) {
            eof_ = true;
        }
        got = 0;
    }
    s.filePosition += got;
    // The buffer was sized for a full refill; cutting it to what arrived keeps the unused tail
    // from counting as data.
    s.readAhead.TruncateAt(static_cast<std::size_t>(got));
    const auto arrived = static_cast<std::size_t>(got);
    // The flag means this request fell short, not that the file is used up. In a 10-byte file two
    // 4-byte reads leave it clear; a third delivers 2 bytes and sets it.
    if (available + arrived < count) {
        eof_ = true;
    }
    std::size_t delivered = 0;
    if (arrived < rest) {
        delivered = arrived;
        if (arrived > 0) {
            std::memcpy(out + available, s.readAhead.Data(), arrived);
        }
        s.DropReadAhead();
    } else {
        delivered = rest;
        std::memcpy(out + available, s.readAhead.Data(), rest);
        s.bufferPosition = rest;
    }
    s.logicalPosition += static_cast<std::int64_t>(delivered);
    return available + delivered;
}

std::size_t FileStream::WriteBlock(const void* data, std::size_t count) {
    if (!IsGood() || mode_ == kModeRead) {
        return 0;
    }
    FileStreamImpl& s = *impl_;
    if (!s.readAhead.IsEmpty()) {
        // The file pointer ran ahead while filling the buffer: write where the user is.
        s.DropReadAhead();
        s.file.Seek(s.logicalPosition, kSeekSet);
        s.filePosition = s.logicalPosition;
    }
    if (data == nullptr || count == 0) {
        return 0;
    }
    std::int64_t written = s.file.Write(data, count);
    lastError_ = s.file.Error();
    if (written < 0) {
        written = 0;
    }
    s.filePosition += written;
    s.logicalPosition += written;
    return static_cast<std::size_t>(written);
}

std::int64_t FileStream::Seek(std::int64_t offset, int origin) {
    if (!IsGood()) {
        return -1;
    }
    FileStreamImpl& s = *impl_;
    std::int64_t target = 0;
    switch (origin) {
        case kSeekSet:
            target = offset;
            break;
        case kSeekCurrent:
            // A mere position query returns before the drop below, so it does not cost the
            // read-ahead.
            if (offset == 0) {
                return s.logicalPosition;
            }
            // Counted from what the caller has consumed, since the file pointer may be further on.
            target = s.logicalPosition + offset;
            break;
        case kSeekEnd:
            target = s.file.Size() + offset;
            break;
        default:
            return -1;
    }
    s.DropReadAhead();
    const std::int64_t moved = s.file.Seek(target, kSeekSet);
    if (moved >= 0) {
        s.logicalPosition = moved;
        s.filePosition = moved;
    }
    return moved;
}

std::int64_t FileStream::Tell() {
    return IsGood() ? impl_->logicalPosition : -1;
}

}  // namespace Tamb::IO
