// WADFile: one WAD archive (a 23-byte header, a directory of names, offsets and sizes, then the
// members' raw bytes), read from a file or from memory.
//
// Members come out as read-mode memory streams through OpenEntry. For an archive in memory the
// stream views the caller's buffer (which must outlive the archive); for an archive on disk the
// member is read into one entry buffer shared by all members, so a member's stream is valid only
// until the next OpenEntry or Close. Names are looked up without regard to letter case, and '\'
// and '/' count as the same separator; the first matching entry wins.
//
// Archives may come from anywhere: the directory is read only as far as the data goes, and a
// member that does not lie inside the archive is never read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/ByteBuffer.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/MemoryStream.h"

namespace Vantor::Asset {

class WADFile : public Tamb::IO::FileStream {
public:
    static constexpr std::size_t kHeaderSize = 23;
    // Header and entry count.
    static constexpr std::size_t kDirectoryStart = kHeaderSize + 4;
    // Name length, offset, size and the reserved word around each name.
    static constexpr std::size_t kEntryFixedSize = 16;

    struct Entry {
        std::string name;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    WADFile() = default;
    WADFile(const WADFile&) = delete;
    WADFile& operator=(const WADFile&) = delete;
    ~WADFile() override;

    using Tamb::IO::FileStream::Open;
    // Opens the archive file and reads its directory; a missing file fails without a message.
    bool Open(const std::string& path);
    // Reads the archive from a buffer that must outlive the archive.
    bool OpenFromMemory(const Tamb::IO::ByteBuffer& buffer);
    // Reads the directory from any stream.
    bool Open(Tamb::IO::IIOStream& stream);
    void Close() override;

    int EntryCount() const { return static_cast<int>(directory_.size()); }
    // Empty out of range.
    std::string EntryName(int index) const;
    // The first entry of that name, or -1.
    int FindEntry(std::string_view name) const;
    // 0 when not found or out of range.
    std::uint32_t EntryOffset(std::string_view name) const;
    std::uint32_t EntryOffset(int index) const;
    std::uint32_t EntrySize(std::string_view name) const;
    std::uint32_t EntrySize(int index) const;
    // Sum of all member sizes.
    std::uint64_t TotalSize() const;

    // A read-mode stream over exactly the member's bytes; closed when the index is out of range,
    // the member lies outside the archive or the archive file cannot be read.
    Tamb::IO::MemoryStream OpenEntry(int index);

    // Empty for an archive read from memory or from another stream.
    const std::string& ArchivePath() const { return path_; }
    const std::vector<Entry>& Directory() const { return directory_; }
    // The entry count the archive claims; more than EntryCount() when the directory is cut short.
    std::uint32_t DeclaredEntryCount() const { return declaredCount_; }
    bool IsDirectoryTruncated() const { return truncated_; }
    // Entries read whole; a cut directory may end with one more, its missing values 0.
    int CompleteEntryCount() const { return completeCount_; }
    // Offset of the first byte after the directory.
    std::uint64_t DirectoryEnd() const { return directoryEnd_; }

    // Archive names compare equal without regard to case, with either separator.
    static bool NamesEqual(std::string_view a, std::string_view b);
    // The form two names share when they compare equal.
    static std::string FoldedName(std::string_view name);

private:
    const Entry* EntryAt(int index) const;
    bool ReadDirectory(Tamb::IO::IIOStream& stream);

    Tamb::IO::MemoryStream memory_;
    Tamb::IO::ByteBuffer entryBuffer_;
    std::string path_;
    std::vector<Entry> directory_;
    std::uint32_t declaredCount_ = 0;
    bool truncated_ = false;
    int completeCount_ = 0;
    std::uint64_t directoryEnd_ = 0;
};

}  // namespace Vantor::Asset
