// FileStream: a buffered file on the platform layer's files (either separator works).
//
// Small reads are served from a 256-byte read-ahead buffer so typed reads do not cost one system
// call each; reads larger than that go straight to the caller's buffer. Copies of a FileStream
// share one implementation (handle and buffer); the file closes when the last copy goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/IOStream.h"

namespace Tamb::IO {

class FileStreamImpl;

class FileStream : public IIOStream {
public:
    static constexpr std::size_t kReadAheadSize = 256;

    FileStream();
    FileStream(const std::string& path, int mode);
    FileStream(const std::wstring& path, int mode);
    FileStream(const FileStream&) = default;
    FileStream& operator=(const FileStream&) = default;
    ~FileStream() override;

    bool Open(const std::string& path, int mode) override;
    void Close() override;
    bool Flush() override;
    bool IsGood() const override;
    std::int64_t GetSize() override;
    std::size_t ReadBlock(void* buffer, std::size_t count) override;
    std::size_t WriteBlock(const void* data, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;

    // Modes 1 to 4; the path is handed to the file system as UTF-8.
    virtual bool Open(const std::wstring& path, int mode);
    // The native file descriptor, -1 when closed.
    virtual int Handle() const;

    // The system error code of the last failed open or of the last write (0: none).
    int LastError() const { return lastError_; }

private:
    int lastError_ = 0;
    std::shared_ptr<FileStreamImpl> impl_;
};

}  // namespace Tamb::IO
