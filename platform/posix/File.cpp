/*
 * File and folder operations over POSIX calls that accept paths with backslashes and with the
 * wrong letter case. The functions taking a path pass it through MapPath first, which looks for
 * the spelling actually on disk. File wraps one descriptor: Open must succeed before Read, Write
 * or Seek, which otherwise fail with EBADF, and error_ holds an errno value for the caller.
 * WriteWholeFile builds on File to replace a file in one step.
 */
#include "platform/File.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// lstat does not follow links, so a symbolic link counts as existing even when its target is
// missing.
bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` equal to `name` ignoring ASCII case (the first in byte order when
// several are), or empty.
std::string FindCaseless(const std::string& directory, const std::string& name) {
    // An empty directory is the start of a relative path, which opendir knows only as ".".
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) {
        return {};
    }
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 &&
            (best.empty() || entry->d_name < best)) {
            best = entry->d_name;
        }
    }
    closedir(dir);
    return best;
}

// Must be called straight after the failing call, before anything else can change errno.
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

// An exact match wins; otherwise the path is rebuilt component by component with the case found on
// disk. If the disk holds data/maps/X.TXT, then "Data\Maps\x.txt" becomes "Data/Maps/x.txt", and
// the loop turns it into "data", "data/maps" and finally "data/maps/X.TXT". A path whose tail does
// not exist keeps that tail as given, so it can still be used to create something.
std::string MapPath(const std::string& path) {
    const std::string normal = NormalizeSeparators(path);
    if (normal.empty() || Exists(normal)) {
        return normal;
    }
    std::string mapped = normal[0] == '/' ? "/" : "";
    std::size_t start = 0;
    bool matching = true;  // once a component is missing, the rest is kept as given
    while (start <= normal.size()) {
        std::size_t end = normal.find('/', start);
        if (end == std::string::npos) {
            end = normal.size();
        }
        const std::string part = normal.substr(start, end - start);
        // Empty parts come from leading, doubled or trailing slashes and are skipped, so "a//b" is
        // rebuilt as "a/b".
        if (!part.empty()) {
            if (!mapped.empty() && mapped.back() != '/') {
                mapped += '/';
            }
            std::string chosen = part;
            if (matching && part != "." && part != ".." && !Exists(mapped + part)) {
                // mapped already has its on-disk spelling here, so the search runs in a folder
                // that can be opened.
                const std::string found = FindCaseless(mapped, part);
                if (found.empty()) {
                    matching = false;
                } else {
                    chosen = found;
                }
            }
            mapped += chosen;
        }
        start = end + 1;
    }
    // The loop drops a trailing slash, so it is put back.
    if (normal.back() == '/' && mapped.back() != '/') {
        mapped += '/';
    }
    return mapped;
}

// An object that already holds a file refuses another Open until Close is called.
bool File::Open(const std::string& path, int mode) {
    if (fd_ >= 0) {
        return false;
    }
    int flags = O_CLOEXEC;
    switch (mode) {
        case kFileRead:
        case kFileReadShared:
            flags |= O_RDONLY;
            break;
        case kFileWrite:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case kFileReadWrite:
            flags |= O_RDWR;
            break;
        case kFileAppend:
            // O_APPEND is not used: the position is moved to the end once, after opening, and a
            // later Seek can move writes elsewhere.
            flags |= O_WRONLY | O_CREAT;
            break;
        default:
            error_ = EINVAL;
            return false;
    }
    // The process umask takes bits away from 0666 when a file is created.
    const int fd = open(MapPath(path).c_str(), flags, 0666);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    struct stat info;
    // open accepts a folder for reading, so folders have to be turned away here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error_ = EISDIR;  // a folder is no file, as on the original platform
        close(fd);
        return false;
    }
    fd_ = fd;
    error_ = 0;
    if (mode == kFileAppend && lseek(fd_, 0, SEEK_END) < 0) {
        error_ = errno;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

// Repeats read until count bytes have arrived, since one call may deliver fewer. A result below
// count means the file ended or a later read failed; 0 means end of file when count is not 0.
std::int64_t File::Read(void* buffer, std::size_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = read(fd_, out + done, std::min<std::size_t>(count - done, SSIZE_MAX));
        if (got < 0) {
            // A signal interrupted the call before it transferred anything, so it is simply
            // repeated.
            if (errno == EINTR) {
                continue;
            }
            return done > 0 ? static_cast<std::int64_t>(done) : ReportErrno(&error_);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    error_ = 0;
    return static_cast<std::int64_t>(done);
}

// When an error follows a partial write, the bytes written so far are returned and error_ is set.
// Callers therefore have to compare the result with count, not just test for -1.
std::int64_t File::Write(const void* data, std::size_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = write(fd_, in + done, std::min<std::size_t>(count - done, SSIZE_MAX));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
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
    // Origins 0, 1 and 2 are start, current position and end; other values fail with EINVAL.
    const int whence = origin == 0   ? SEEK_SET
                       : origin == 1 ? SEEK_CUR
                       : origin == 2 ? SEEK_END
                                     : -1;
    if (whence < 0) {
        error_ = EINVAL;
        return -1;
    }
    const off_t at = lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) {
        return ReportErrno(&error_);
    }
    return at;
}

// Asks the descriptor, so the read and write position does not move.
std::int64_t File::Size() {
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0) {
        return -1;
    }
    return info.st_size;
}

bool File::Flush() {
    // fsync waits until the system has passed the data to the storage device.
    return fd_ >= 0 && fsync(fd_) == 0;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(MapPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info;
    return stat(MapPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t FileSize(const std::string& path) {
    struct stat info;
    if (stat(MapPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

bool DeleteFile(const std::string& path) {
    return unlink(MapPath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return rename(MapPath(from).c_str(), MapPath(to).c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
    const std::string mapped = MapPath(path);
    // An existing folder counts as success, but an existing file of that name does not.
    return mkdir(mapped.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(mapped));
}

bool CreateDirectories(const std::string& path) {
    const std::string mapped = MapPath(path);
    if (mapped.empty()) {
        return false;
    }
    // Creates each prefix in turn: "a/b/c" makes "a", "a/b" and "a/b/c". Starting at 1 keeps the
    // leading slash of an absolute path from yielding an empty prefix.
    for (std::size_t at = 1; at <= mapped.size(); ++at) {
        if (at == mapped.size() || mapped[at] == '/') {
            const std::string level = mapped.substr(0, at);
            if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // EEXIST is also what mkdir reports for a plain file in the way, so the end result is checked.
    return DirectoryExists(mapped);
}

bool RemoveDirectory(const std::string& path) {
    return rmdir(MapPath(path).c_str()) == 0;
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(MapPath(path).c_str());
    if (!dir) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    // readdir gives no particular order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string GetCurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SetCurrentDirectory(const std::string& path) {
    return chdir(MapPath(path).c_str()) == 0;
}

// The bytes go to a temporary file beside the target, which is then renamed over it, so readers
// see either the old or the new content. Being in the same folder normally keeps both on one file
// system, which rename requires, and the pid keeps two processes from sharing a temporary file.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const std::string target = MapPath(path);
    const std::string temporary = target + ".tmp" + std::to_string(getpid());
    File file;
    if (!file.Open(temporary, kFileWrite)) {
        return false;
    }
    // Flushed before the rename, so the new name does not come to stand for data not yet on disk.
    const bool written =
        file.Write(bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size()) &&
        file.Flush();
    file.Close();
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Platform
