// Files on the C runtime's descriptors (binary mode, not inherited by child processes). Windows
// takes '\' and '/' alike and matches names without case, so mapping a path only turns its
// separators into '/', the form the engine composes paths in. Errors are errno values.
#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include "platform/win32/WindowsHeader.h"

namespace Platform {
namespace {

bool StatPath(const std::string& path, struct _stat64* info) {
    // Works on a copy: "C:/data/" is looked up as "C:/data", while "C:/" and "/" keep their
    // separator.
    std::string native = path;
    // _stat refuses a trailing separator except on a drive's root.
    while (native.size() > 1 && native.back() == '/' && native[native.size() - 2] != ':') {
        native.pop_back();
    }
    return _stat64(native.c_str(), info) == 0;
}

// Must directly follow the failed call, since a later runtime call may change errno. The -1 lets
// callers report and return in one expression.
int ReportErrno(int* error) {
    *error = errno;
    return -1;
}

}  // namespace

std::string NormalizeSeparators(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string MapPath(const std::string& path) {
    return NormalizeSeparators(path);
}

// An object that already holds a file refuses a second Open and keeps the first one, with error_
// unchanged. Both read modes open alike here, since _SH_DENYNO lets others read and write the file
// meanwhile.
bool File::Open(const std::string& path, int mode) {
    if (fd_ >= 0) {
        return false;
    }
    int flags = _O_BINARY | _O_NOINHERIT;
    switch (mode) {
        case kFileRead:
        case kFileReadShared:
            flags |= _O_RDONLY;
            break;
        case kFileWrite:
            flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
            break;
        case kFileReadWrite:
            // Without _O_CREAT and _O_TRUNC a missing file is an error and existing contents stay.
            flags |= _O_RDWR;
            break;
        case kFileAppend:
            // _O_APPEND is not used: the position is moved to the end once, after opening, so a
            // later Seek also decides where the next Write lands.
            flags |= _O_WRONLY | _O_CREAT;
            break;
        default:
            error_ = EINVAL;
            return false;
    }
    const std::string mapped = MapPath(path);
    struct _stat64 info;
    if (StatPath(mapped, &info) && (info.st_mode & _S_IFDIR)) {
        error_ = EISDIR;  // a folder is no file
        return false;
    }
    int fd = -1;
    // The permission bits matter only when the call creates the file.
    const errno_t failed = _sopen_s(&fd, mapped.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (failed != 0 || fd < 0) {
        error_ = failed != 0 ? failed : errno;
        return false;
    }
    fd_ = fd;
    error_ = 0;
    if (mode == kFileAppend && _lseeki64(fd_, 0, SEEK_END) < 0) {
        error_ = errno;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) {
        _close(fd_);
        fd_ = -1;
    }
}

std::int64_t File::Read(void* buffer, std::size_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // _read returns an int, so one call may not ask for more than INT_MAX bytes. A request for
        // 3221225472 bytes is split into 2147483647 and 1073741825.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count - done, INT_MAX));
        const int got = _read(fd_, out + done, chunk);
        if (got < 0) {
            // Bytes already read count more than the error: the caller gets the short count, and
            // error_ is set only if nothing was read.
            return done > 0 ? static_cast<std::int64_t>(done) : ReportErrno(&error_);
        }
        // End of file: the result is shorter than count, or 0 if the position was already at the
        // end.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    error_ = 0;
    return static_cast<std::int64_t>(done);
}

std::int64_t File::Write(const void* data, std::size_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count - done, INT_MAX));
        const int put = _write(fd_, in + done, chunk);
        if (put <= 0) {
            // A write that takes no bytes without failing sets no errno, so it is reported as a
            // full disk. Unlike in Read, error_ is set even when a partial count is returned.
            error_ = put < 0 ? errno : ENOSPC;
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        done += static_cast<std::size_t>(put);
    }
    error_ = 0;
    return static_cast<std::int64_t>(done);
}

std::int64_t File::Seek(std::int64_t offset, int origin) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    const int whence = origin == 0   ? SEEK_SET
                       : origin == 1 ? SEEK_CUR
                       : origin == 2 ? SEEK_END
                                     : -1;
    if (whence < 0) {
        error_ = EINVAL;
        return -1;
    }
    const std::int64_t at = _lseeki64(fd_, offset, whence);
    if (at < 0) {
        return ReportErrno(&error_);
    }
    return at;
}

// Asks the descriptor, so the file position does not move. A failure gives -1 and leaves error_ as
// it was.
std::int64_t File::Size() {
    struct _stat64 info;
    if (fd_ < 0 || _fstat64(fd_, &info) != 0) {
        return -1;
    }
    return info.st_size;
}

bool File::Flush() {
    // _commit makes the system write its buffers for the file to disk, not merely accept the data.
    return fd_ >= 0 && _commit(fd_) == 0;
}

bool FileExists(const std::string& path) {
    struct _stat64 info;
    return StatPath(MapPath(path), &info) && (info.st_mode & _S_IFREG);
}

bool DirectoryExists(const std::string& path) {
    struct _stat64 info;
    return StatPath(MapPath(path), &info) && (info.st_mode & _S_IFDIR);
}

// A folder gives -1 like a missing path, so 0 means an existing empty file.
std::int64_t FileSize(const std::string& path) {
    struct _stat64 info;
    if (!StatPath(MapPath(path), &info) || !(info.st_mode & _S_IFREG)) {
        return -1;
    }
    return info.st_size;
}

bool DeleteFile(const std::string& path) {
    return DeleteFileA(MapPath(path).c_str()) != 0;
}

// MOVEFILE_COPY_ALLOWED turns a move to another volume into a copy and a delete, so such a move is
// not a single step.
bool RenameFile(const std::string& from, const std::string& to) {
    // As rename(2): an existing target is replaced.
    return MoveFileExA(MapPath(from).c_str(), MapPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

// A folder that is already there counts as success; a file of that name does not, because
// DirectoryExists is false for it.
bool CreateDirectory(const std::string& path) {
    const std::string mapped = MapPath(path);
    return CreateDirectoryA(mapped.c_str(), nullptr) != 0 || DirectoryExists(mapped);
}

bool CreateDirectories(const std::string& path) {
    const std::string mapped = MapPath(path);
    if (mapped.empty()) {
        return false;
    }
    // Each '/' and the end of the path closes one level: "a/b/c" creates "a", "a/b" and "a/b/c" in
    // turn. Starting at 1 keeps a leading '/' from giving an empty level, on which back() would be
    // invalid.
    for (std::size_t at = 1; at <= mapped.size(); ++at) {
        if (at == mapped.size() || mapped[at] == '/') {
            const std::string level = mapped.substr(0, at);
            // Drive roots ("C:") and the share part of "//server/share" exist or fail later.
            if (level.back() == ':' || level == "/" || level == "//") {
                continue;
            }
            if (!CreateDirectoryA(level.c_str(), nullptr) &&
                ::GetLastError() != ERROR_ALREADY_EXISTS && !DirectoryExists(level)) {
                // A failure on an upper level is passed over, as the levels below may still be
                // reachable; only the last level decides.
                if (at == mapped.size()) {
                    return false;
                }
            }
        }
    }
    // ERROR_ALREADY_EXISTS is also what a file of that name gives, so the result is checked to be
    // a folder.
    return DirectoryExists(mapped);
}

bool RemoveDirectory(const std::string& path) {
    return RemoveDirectoryA(MapPath(path).c_str()) != 0;
}

// An empty path lists the current folder. A folder that cannot be read gives an empty list, just
// as an empty one does.
std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::string pattern = MapPath(path);
    if (pattern.empty()) {
        pattern = ".";
    }
    if (pattern.back() != '/') {
        pattern += '/';
    }
    pattern += '*';
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    // The order in which the system finds entries depends on the file system; sorting by bytes
    // makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string GetCurrentDirectory() {
    char buffer[MAX_PATH * 4];
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    // If the buffer is too small the call returns the size it needs and no usable path, hence the
    // test against the buffer size.
    if (length == 0 || length >= sizeof buffer) {
        return {};
    }
    return NormalizeSeparators(std::string(buffer, length));
}

bool SetCurrentDirectory(const std::string& path) {
    return SetCurrentDirectoryA(MapPath(path).c_str()) != 0;
}

// The bytes go to a temporary file beside the target, which then takes the target's place, so a
// failed write leaves the old contents intact. The process id keeps two processes from sharing a
// temporary name.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const std::string target = MapPath(path);
    const std::string temporary = target + ".tmp" + std::to_string(GetCurrentProcessId());
    File file;
    if (!file.Open(temporary, kFileWrite)) {
        return false;
    }
    const bool written =
        file.Write(bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size()) &&
        file.Flush();
    // The file must be closed before the move: the runtime opens it without delete sharing, and
    // Windows refuses to rename it while it is open.
    file.Close();
    if (!written || !MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Platform
