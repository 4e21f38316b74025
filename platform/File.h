// Files on POSIX file descriptors. Every path may use '\' or '/' as separator; '\' becomes '/'
// before the operating system sees it. When a path does not exist exactly, each component is
// matched without regard to (ASCII) case, so data named "Gfx\Ships.TGA" in the engine's files
// finds "gfx/ships.tga". New files keep the case they are given; only their folder is matched.
//
// Open modes are the engine's stream modes: 1 read, 2 write (create or truncate), 3 read and
// write (existing file), 4 append (create if missing, start at the end), 5 read while others
// write. Failures are results: false, -1 or an errno value, never exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum FileMode : int {
    kFileRead = 1,
    kFileWrite = 2,
    kFileReadWrite = 3,
    kFileAppend = 4,
    kFileReadShared = 5,
};

// Separators mapped, and each missing component matched without case when that finds one.
std::string MapPath(const std::string& path);
// Separators mapped only.
std::string NormalizeSeparators(const std::string& path);

// A file open on a descriptor; move-only, closed by the destructor.
class File {
public:
    File() = default;
    ~File() { Close(); }
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False when already open, for an unknown mode, or when the OS refuses (see Error()).
    bool Open(const std::string& path, int mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // errno of the last failed open, read, write or seek (0 after a success).
    int Error() const { return error_; }

    // Bytes transferred (short at the end of the file), -1 on error.
    std::int64_t Read(void* buffer, std::size_t count);
    std::int64_t Write(const void* data, std::size_t count);
    // origin 0 start, 1 current, 2 end; the new position or -1.
    std::int64_t Seek(std::int64_t offset, int origin);
    std::int64_t Tell();
    std::int64_t Size();  // -1 when closed
    bool Flush();

private:
    int fd_ = -1;
    int error_ = 0;
};

bool FileExists(const std::string& path);        // a regular file (after mapping)
bool DirectoryExists(const std::string& path);   // a directory (after mapping)
std::int64_t FileSize(const std::string& path);  // -1 when missing
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool CreateDirectory(const std::string& path);    // one level; true when it exists already
bool CreateDirectories(const std::string& path);  // with every missing level
bool RemoveDirectory(const std::string& path);    // an empty directory
// Names in a directory (no "." or ".."), sorted; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);
std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& path);
// Whole-file helpers.
bool ReadWholeFile(const std::string& path, std::string* bytes);
bool WriteWholeFile(const std::string& path, const std::string& bytes);  // via a temporary + rename

}  // namespace Platform
