// The parts of the file layer that need no system call of their own: the same on every system.
#include "platform/File.h"

namespace Platform {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

std::int64_t File::Tell() {
    return Seek(0, 1);
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    File file;
    if (!bytes || !file.Open(path, kFileRead)) {
        return false;
    }
    bytes->clear();
    char chunk[65536];
    for (;;) {
        const std::int64_t got = file.Read(chunk, sizeof chunk);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes->append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace Platform
