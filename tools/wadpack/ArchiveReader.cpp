/*
 * Opens WAD archives, finds faults in their directories and writes extracted members below a
 * target folder. OpenArchive fills an Archive with the parsed file and its size, and CheckArchive
 * compares the directory entries with that size and with each other. TargetFolder holds one
 * directory descriptor from Open until its destruction, and Write resolves member names from
 * there. Except in CheckArchive, which returns a list, errors come back as a message, with an
 * empty string for success.
 */
#include "ArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "MemberNames.h"

namespace WadPack {

namespace fs = std::filesystem;
using Vantor::Asset::WADFile;

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// With O_NOFOLLOW and O_DIRECTORY, openat reports a symbolic link or a non-folder as ELOOP or
// ENOTDIR, whose system texts would not tell the user that extraction stopped on purpose.
std::string WhyOpenFailed(const std::string& part, int error) {
    if (error == ELOOP || error == ENOTDIR) {
        return Quoted(part) + " is a symbolic link or not a folder; refusing to write through it";
    }
    return Quoted(part) + ": " + std::strerror(error);
}

}  // namespace

std::string OpenArchive(const std::string& path, Archive& archive) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return "cannot open " + Quoted(path) + ": no such file";
    }
    if (fs::is_directory(status)) {
        return Quoted(path) + " is a folder, not an archive";
    }
    // This open only serves to get errno for the message: wad.Open returns just true or false, so
    // a missing permission has to be caught here.
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return "cannot open " + Quoted(path) + ": " + std::strerror(errno);
    }
    close(fd);
    archive.fileSize = fs::file_size(path, ec);
    if (!archive.wad.Open(path)) {
        return Quoted(path) + " is not a WAD archive: it is shorter than the " +
               std::to_string(WADFile::kDirectoryStart) + "-byte header";
    }
    return {};
}

// The sum is made in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 with size 0x20 ends at
// 0x100000010, while a 32-bit sum would give 0x10 and seem to fit.
bool IsInside(const WADFile::Entry& entry, std::uint64_t fileSize) {
    return std::uint64_t{entry.offset} + entry.size <= fileSize;
}

std::vector<std::string> CheckArchive(const Archive& archive) {
    std::vector<std::string> problems;
    const WADFile& wad = archive.wad;
    if (wad.IsDirectoryTruncated()) {
        problems.push_back("the directory is cut short: only " +
                           std::to_string(wad.CompleteEntryCount()) + " of its " +
                           std::to_string(wad.DeclaredEntryCount()) + " entries are complete");
    }
    std::map<std::string, std::string> seen;
    std::vector<const WADFile::Entry*> placed;
    for (const WADFile::Entry& entry : wad.Directory()) {
        const std::string name = Quoted(entry.name);
        if (const std::string reason = UnsafeReason(entry.name); !reason.empty()) {
            problems.push_back(name + " cannot be extracted safely: " + reason);
        }
        // emplace leaves the first entry in place, so a third entry of the same folded name is
        // also reported against the first.
        const auto [it, added] = seen.emplace(WADFile::FoldedName(entry.name), entry.name);
        if (!added) {
            problems.push_back(name + " has the same name as " + Quoted(it->second) +
                               ", which hides it");
        }
        if (!IsInside(entry, archive.fileSize)) {
            problems.push_back(name + " lies outside the file (offset " +
                               std::to_string(entry.offset) + ", size " +
                               std::to_string(entry.size) + ", file size " +
                               std::to_string(archive.fileSize) + ")");
        } else if (entry.size > 0) {
            // Empty members occupy no bytes and cannot overlap anything. For the others, starting
            // before the directory's end is enough to overlap it, but that end is only used when
            // the directory is complete.
            if (!wad.IsDirectoryTruncated() && entry.offset < wad.DirectoryEnd()) {
                problems.push_back(name + " overlaps the header or directory (offset " +
                                   std::to_string(entry.offset) + ", directory ends at " +
                                   std::to_string(wad.DirectoryEnd()) + ")");
            }
            placed.push_back(&entry);
        }
    }
    // A stable sort keeps directory order among equal offsets, so the later entry is the one
    // reported as overlapping.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto* a, const auto* b) { return a->offset < b->offset; });
    // After sorting by offset, a member overlaps another exactly when it starts before the
    // furthest end seen so far.
    const WADFile::Entry* furthest = nullptr;
    // Comparing neighbours alone would miss cases. With A at 100 to 150, B at 110 to 120 and C at
    // 130 to 135, C starts after B ends but still lies in A; furthest stays at A, so both B and C
    // are reported.
    for (const WADFile::Entry* entry : placed) {
        if (furthest != nullptr &&
            entry->offset < std::uint64_t{furthest->offset} + furthest->size) {
            problems.push_back(Quoted(entry->name) + " overlaps " + Quoted(furthest->name));
        }
        if (furthest == nullptr || std::uint64_t{entry->offset} + entry->size >
                                       std::uint64_t{furthest->offset} + furthest->size) {
            furthest = entry;
        }
    }
    return problems;
}

TargetFolder::~TargetFolder() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::string TargetFolder::Open(const std::string& path) {
    std::error_code ec;
    // The error code is not looked at because the open below fails too if the folder is unusable,
    // and gives the reason.
    fs::create_directories(path, ec);
    fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return "cannot use " + Quoted(path) + " as the target folder: " + std::strerror(errno);
    }
    return {};
}

// Needs a successful Open first; while fd_ is -1, openat fails and the error is returned. An
// existing file of the same name is emptied and rewritten, and a size of 0 leaves an empty file.
std::string TargetFolder::Write(const std::string& name, const std::uint8_t* bytes,
                                std::size_t size) {
    if (const std::string reason = UnsafeReason(name); !reason.empty()) {
        return "refusing to extract " + Quoted(name) + ": " + reason;
    }
    const std::vector<std::string> parts = NameParts(name);
    int folder = fd_;
    // Keeps the intermediate folders open until return, since folder is only a borrowed number.
    // Descriptor can be neither copied nor moved, hence the pointers. fd_ stays out of the list
    // because it must survive for the next call.
    std::vector<std::unique_ptr<Descriptor>> opened;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // O_NOFOLLOW guards only the last component of a path, so each part is opened on its own,
        // relative to the folder before it.
        int next =
            openat(folder, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            // EEXIST is accepted because something else may have created the name since the first
            // openat; the second openat then decides whether it is a real folder.
            if (mkdirat(folder, parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
                return "cannot create the folder " + Quoted(parts[i]) + " for " + Quoted(name) +
                       ": " + std::strerror(errno);
            }
            next =
                openat(folder, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            return "cannot extract " + Quoted(name) + ": " + WhyOpenFailed(parts[i], errno);
        }
        opened.push_back(std::make_unique<Descriptor>(next));
        folder = next;
    }
    const Descriptor file(openat(folder, parts.back().c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        return "cannot extract " + Quoted(name) + ": " + WhyOpenFailed(parts.back(), errno);
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply repeated.
    while (written < size) {
        const ssize_t n = write(file.Get(), bytes + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return "cannot write " + Quoted(name) + ": " + std::strerror(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace WadPack
