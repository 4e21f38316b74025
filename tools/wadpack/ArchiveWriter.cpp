/*
 * Turns files and folders into a member list and writes that list as a WAD archive. CollectMembers
 * names each input and passes it to a Collector, which checks names, rejects duplicates and
 * records sizes across all inputs. WriteArchive then has WriteTo lay out header, count, directory
 * and data in that order. The directory is computed from the recorded sizes before any data is
 * copied, so CopyMember must deliver exactly those sizes or fail. The first error stops the work
 * in both stages.
 */
#include "ArchiveWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "MemberNames.h"
#include "assets/wad/WADFile.h"

namespace WadPack {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return WadPack::Quoted(path.string());
}

// The path's parts joined by the archive separator, "." and empty parts dropped.
std::string JoinName(const fs::path& path) {
    std::string name;
    for (const fs::path& part : path) {
        const std::string text = part.string();
        if (text.empty() || text == ".") {
            continue;
        }
        if (!name.empty()) {
            name += kSeparator;
        }
        name += text;
    }
    return name;
}

// Chooses the member name of a file, or the prefix for a folder's files. "data/./sfx/" becomes
// "data\sfx", and "." becomes an empty prefix, so its files are named from the folder down. An
// absolute path or one that still starts with ".." after normalising, such as "../x/snd", gives
// only its last component, "snd", taken after links are resolved.
std::string NamePrefix(const std::string& input, const fs::path& resolved) {
    const fs::path normal = fs::path(input).lexically_normal();
    if (normal.is_relative() && !normal.empty() && *normal.begin() != "..") {
        return JoinName(normal);
    }
    std::error_code ec;
    return fs::weakly_canonical(resolved, ec).filename().string();
}

class Collector {
public:
    Collector(const fs::path& archive, PackResult& result) : result_(result) {
        std::error_code ec;
        archive_ = fs::weakly_canonical(archive, ec);
    }

    bool AddFile(const fs::path& source, std::string name) {
        std::error_code ec;
        // Both sides are canonical, so the archive is recognised however its path is spelled. It
        // counts as success, because an old archive lying in a packed folder is no reason to stop.
        if (fs::weakly_canonical(source, ec) == archive_) {
            return true;
        }
        if (const std::string reason = UnsafeReason(name); !reason.empty()) {
            result_.error =
                "cannot store " + Quoted(source) + " as '" + Printable(name) + "': " + reason;
            return false;
        }
        // seen_ spans all inputs, so giving both a folder and a file inside it fails here when
        // they lead to the same member name. The source is kept as the value to name both files in
        // the message.
        const auto [it, added] = seen_.emplace(Vantor::Asset::WADFile::FoldedName(name), source);
        if (!added) {
            result_.error = Quoted(it->second) + " and " + Quoted(source) +
                            " would both be the member '" + Printable(name) +
                            "' (names ignore letter case and the kind of slash)";
            return false;
        }
        // This size goes into the directory later, and CopyMember holds the file to it.
        const std::uintmax_t size = fs::file_size(source, ec);
        if (ec) {
            result_.error = "cannot read " + Quoted(source) + ": " + ec.message();
            return false;
        }
        result_.members.push_back({std::move(name), source, size});
        return true;
    }

    bool AddFolder(const fs::path& folder, const std::string& prefix) {
        std::vector<std::pair<std::string, fs::path>> files;
        std::error_code ec;
        // A failed increment sets ec and ends the loop; the check after it turns that into an
        // error, so a partly read folder is not packed.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::directory_entry& entry = *it;
            std::error_code kindError;
            // is_symlink looks at the link itself while is_directory follows it. The iterator does
            // not descend into linked folders, so their contents would otherwise go missing
            // without a word. A link to a regular file falls to the next branch and is packed as
            // that file.
            if (entry.is_symlink(kindError) && entry.is_directory(kindError)) {
                result_.warnings.push_back("skipping " + Quoted(entry.path()) +
                                           ": a symbolic link to a folder");
            } else if (entry.is_regular_file(kindError)) {
                const std::string relative = JoinName(entry.path().lexically_relative(folder));
                files.emplace_back(prefix.empty() ? relative : prefix + kSeparator + relative,
                                   entry.path());
            } else if (!entry.is_directory(kindError)) {
                result_.warnings.push_back("skipping " + Quoted(entry.path()) +
                                           ": not a regular file");
            }
        }
        if (ec) {
            result_.error = "cannot read the folder " + Quoted(folder) + ": " + ec.message();
            return false;
        }
        // Directory iteration has no defined order; sorting by member name makes the same tree
        // give the same member order.
        std::sort(files.begin(), files.end());
        for (auto& [name, source] : files) {
            if (!AddFile(source, std::move(name))) {
                return false;
            }
        }
        return true;
    }

private:
    PackResult& result_;
    fs::path archive_;
    std::map<std::string, fs::path> seen_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemError() {
    return std::strerror(errno);
}

// Writes the lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02
// 01.
bool WriteU32(std::FILE* out, std::uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return std::fwrite(bytes, 1, 4, out) == 4;
}

// Copies exactly the member's size from its source; a file that changed size since it was
// listed is an error, not a silently wrong archive.
std::string CopyMember(std::FILE* out, const Member& member) {
    FilePtr in(std::fopen(member.source.c_str(), "rb"));
    if (!in) {
        return "cannot read " + Quoted(member.source) + ": " + SystemError();
    }
    std::vector<char> block(1 << 16);
    std::uint64_t left = member.size;
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        const std::size_t got = std::fread(block.data(), 1, want, in.get());
        if (got != want) {
            return Quoted(member.source) + " changed while it was being packed";
        }
        if (std::fwrite(block.data(), 1, got, out) != got) {
            return {};  // the caller reports the write error
        }
        left -= got;
    }
    // Reaching the recorded size is not enough: a file listed with 100 bytes that now has 101
    // still has a byte to read here. An empty member skips the loop and is tested by this line
    // alone.
    if (std::fgetc(in.get()) != EOF) {
        return Quoted(member.source) + " changed while it was being packed";
    }
    return {};
}

std::string WriteTo(std::FILE* out, const std::vector<Member>& members) {
    // Data starts after the whole directory, so its length must be known first. The constants have
    // to match what is written below: 23 header bytes and a 4-byte count, then per entry four
    // 4-byte fields plus the name. Members "a" of 10 bytes and "bc" of 5 give 27 + 17 + 18 = 62,
    // so they start at 62 and 72.
    std::uint64_t offset = Vantor::Asset::WADFile::kDirectoryStart;
    for (const Member& member : members) {
        offset += Vantor::Asset::WADFile::kEntryFixedSize + member.name.size();
    }
    bool ok = std::fwrite(kHeader, 1, 23, out) == 23 &&
              WriteU32(out, static_cast<std::uint32_t>(members.size()));
    for (const Member& member : members) {
        // Tests the member's end, not just its start, and does so before the casts to 32 bits
        // below could cut off high bits.
        if (offset + member.size > 0xFFFFFFFFull) {
            return "the archive would pass 4 GiB, the most its 32-bit offsets can address";
        }
        ok = ok && WriteU32(out, static_cast<std::uint32_t>(member.name.size())) &&
             std::fwrite(member.name.data(), 1, member.name.size(), out) == member.name.size() &&
             WriteU32(out, static_cast<std::uint32_t>(offset)) &&
             WriteU32(out, static_cast<std::uint32_t>(member.size)) && WriteU32(out, 0);
        offset += member.size;
    }
    for (const Member& member : members) {
        if (!ok) {
            break;
        }
        if (std::string error = CopyMember(out, member); !error.empty()) {
            return error;
        }
        // CopyMember returns an empty string on a failed write as well, so the stream's error flag
        // is what tells the two apart.
        ok = std::ferror(out) == 0;
    }
    return ok ? std::string() : "write error: " + SystemError();
}

}  // namespace

PackResult CollectMembers(const fs::path& base, const std::vector<std::string>& inputs,
                          const fs::path& archive) {
    PackResult result;
    Collector collector(archive, result);
    for (const std::string& input : inputs) {
        // Shown in messages, so it stays as the user wrote it unless another base was given.
        const fs::path resolved =
            fs::path(input).is_absolute() || base == "." ? fs::path(input) : base / input;
        std::error_code ec;
        const fs::file_status status = fs::status(resolved, ec);
        if (!fs::exists(status)) {
            result.error = "cannot pack " + Quoted(resolved) + ": no such file or folder";
            return result;
        }
        const std::string prefix = NamePrefix(input, resolved);
        if (fs::is_directory(status)) {
            if (!collector.AddFolder(resolved, prefix)) {
                return result;
            }
        } else if (fs::is_regular_file(status)) {
            if (!collector.AddFile(resolved, prefix)) {
                return result;
            }
        } else {
            result.error = "cannot pack " + Quoted(resolved) + ": not a regular file or folder";
            return result;
        }
    }
    return result;
}

std::string WriteArchive(const fs::path& archive, const std::vector<Member>& members) {
    // The temporary file sits in the archive's own folder because a rename cannot cross file
    // systems; the process id keeps runs at the same time apart.
    const fs::path temporary = archive.string() + ".wadpack-" + std::to_string(getpid());
    std::string error;
    {
        FilePtr out(std::fopen(temporary.c_str(), "wb"));
        if (!out) {
            return "cannot write " + Quoted(archive) + ": " + SystemError();
        }
        error = WriteTo(out.get(), members);
        // fclose flushes buffered data, so a full disk may show up only here. release hands the
        // file over first, or FilePtr would close it a second time.
        if (error.empty() && std::fclose(out.release()) != 0) {
            error = "write error: " + SystemError();
        }
    }
    std::error_code ec;
    if (error.empty()) {
        fs::rename(temporary, archive, ec);
        if (ec) {
            error = "cannot replace " + Quoted(archive) + ": " + ec.message();
        }
    }
    if (!error.empty()) {
        // Reuses ec and ignores the outcome, so that the user sees the original error.
        fs::remove(temporary, ec);
    }
    return error;
}

}  // namespace WadPack
