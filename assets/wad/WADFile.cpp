/*
 * Reads a WAD archive's directory into memory and then serves names, offsets, sizes and member
 * bytes from it. Opening a path or a buffer ends in the stream overload of Open, which hands over
 * to ReadDirectory. Lookups by name turn the name into an index with FindEntry, and EntryAt does
 * the range check for index lookups. OpenEntry takes bytes from memory_ when that is open and
 * otherwise opens the file at path_ again, so these two members decide where a member's data comes
 * from.
 */
#include "assets/wad/WADFile.h"

#include "core/DebugOutput.h"

namespace Vantor::Asset {

using Tamb::IO::ByteBuffer;
using Tamb::IO::IIOStream;
using Tamb::IO::MemoryStream;

namespace {

// Folds ASCII letters only and ignores the locale, so accented or other high bytes must match
// exactly.
char FoldNameByte(char c) {
    if (c == '/') {
        return '\\';
    }
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// What an empty member's stream views, so it opens like any other member.
constexpr std::uint8_t kNoBytes[1] = {0};

}  // namespace

WADFile::~WADFile() = default;

bool WADFile::NamesEqual(std::string_view a, std::string_view b) {
    // Folding never changes a length, so unequal sizes settle it, and the loop may index b by a's
    // size.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldNameByte(a[i]) != FoldNameByte(b[i])) {
            return false;
        }
    }
    return true;
}

std::string WADFile::FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = FoldNameByte(c);
    }
    return folded;
}

bool WADFile::Open(const std::string& path) {
    // One object holds one archive: opening another one lets go of the current one first.
    Close();
    if (!FileStream::Open(path, Tamb::IO::kModeRead)) {
        return false;
    }
    // The stream overload clears path_ because this stream is not memory_, so path_ can only be
    // set after it succeeds.
    if (!Open(static_cast<IIOStream&>(*this))) {
        FileStream::Close();
        return false;
    }
    path_ = path;
    return true;
}

bool WADFile::OpenFromMemory(const ByteBuffer& buffer) {
    Close();
    // With path_ empty, a failed memory open leaves OpenEntry no earlier file to fall back on.
    path_.clear();
    if (!memory_.OpenView(buffer, Tamb::IO::kModeRead)) {
        DebugPrint("Memory open failed");
        return false;
    }
    if (!Open(memory_)) {
        DebugPrint("open from stream");
        memory_.Close();
        return false;
    }
    return true;
}

bool WADFile::Open(IIOStream& stream) {
    // OpenFromMemory passes memory_ itself; closing it here would end the very stream about to be
    // read.
    if (&stream != &memory_) {
        directory_.clear();
        path_.clear();
        memory_.Close();
        entryBuffer_.Clear();
    }
    if (!stream.IsGood()) {
        DebugPrint("WADFile::Open stream is not good");
        return false;
    }
    return ReadDirectory(stream);
}

// Fails only when the header is short. A cut directory still succeeds, with truncated_ set and the
// entries found so far kept.
bool WADFile::ReadDirectory(IIOStream& stream) {
    directory_.clear();
    declaredCount_ = 0;
    truncated_ = false;
    completeCount_ = 0;
    directoryEnd_ = kDirectoryStart;

    char header[kHeaderSize];
    if (stream.ReadBlock(header, kHeaderSize) < kHeaderSize) {
        return false;
    }
    declaredCount_ = stream.ReadU32();
    if (stream.IsEOF()) {
        truncated_ = true;
        DebugPrint("WADFile::Open entry count missing");
        return true;
    }
    // The directory grows only with entries that are really there, so a hostile count cannot
    // make it allocate or loop beyond the archive's own size.
    for (std::uint32_t i = 0; i < declaredCount_; ++i) {
        Entry entry;
        stream.ReadString(entry.name);
        entry.offset = stream.ReadU32();
        entry.size = stream.ReadU32();
        // The reserved word is read and dropped so that the next entry starts at the right byte.
        stream.ReadU32();
        if (stream.IsEOF()) {
            truncated_ = true;
            // A cut entry keeps what it has, its missing values being 0; nothing at all read is
            // no entry.
            if (!entry.name.empty()) {
                directory_.push_back(std::move(entry));
            }
            break;
        }
        // Counted before the name is moved away below. A first entry with a 5-byte name gives 27 +
        // 16 + 5 = 48.
        directoryEnd_ += kEntryFixedSize + entry.name.size();
        directory_.push_back(std::move(entry));
        ++completeCount_;
    }
    if (truncated_) {
        DebugPrint("WADFile::Open directory truncated after %d of %u entries", completeCount_,
                   declaredCount_);
    }
    return true;
}

// Leaves directory_ and path_ alone, so names and sizes can still be looked up afterwards.
void WADFile::Close() {
    FileStream::Close();
    memory_.Close();
    entryBuffer_.Clear();
}

// Also turns the -1 of a failed FindEntry into null, which is how the lookups by name come to
// return 0.
const WADFile::Entry* WADFile::EntryAt(int index) const {
    if (index < 0 || index >= EntryCount()) {
        return nullptr;
    }
    return &directory_[static_cast<std::size_t>(index)];
}

std::string WADFile::EntryName(int index) const {
    const Entry* entry = EntryAt(index);
    return entry != nullptr ? entry->name : std::string();
}

// Scans from the front and folds as it compares, so the cost grows with the directory.
int WADFile::FindEntry(std::string_view name) const {
    for (std::size_t i = 0; i < directory_.size(); ++i) {
        if (NamesEqual(directory_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint32_t WADFile::EntryOffset(std::string_view name) const {
    return EntryOffset(FindEntry(name));
}

std::uint32_t WADFile::EntryOffset(int index) const {
    const Entry* entry = EntryAt(index);
    return entry != nullptr ? entry->offset : 0;
}

std::uint32_t WADFile::EntrySize(std::string_view name) const {
    return EntrySize(FindEntry(name));
}

std::uint32_t WADFile::EntrySize(int index) const {
    const Entry* entry = EntryAt(index);
    return entry != nullptr ? entry->size : 0;
}

std::uint64_t WADFile::TotalSize() const {
    // Summed in 64 bits: two members of 3,000,000,000 bytes give 6,000,000,000 instead of
    // wrapping.
    std::uint64_t total = 0;
    for (const Entry& entry : directory_) {
        total += entry.size;
    }
    return total;
}

MemoryStream WADFile::OpenEntry(int index) {
    const Entry* entry = EntryAt(index);
    if (entry == nullptr) {
        return MemoryStream();
    }
    // Added in 64 bits so the range check cannot wrap: offset 0xFFFFFFF0 with size 0x20 ends at
    // 0x100000010, not at 0x10.
    const std::uint64_t end = std::uint64_t{entry->offset} + entry->size;
    const std::uint8_t* bytes = kNoBytes;
    if (memory_.IsOpen()) {
        if (end > static_cast<std::uint64_t>(memory_.GetSize())) {
            DebugPrint("WADFile::OpenEntry %s lies outside the archive", entry->name.c_str());
            return MemoryStream();
        }
        if (entry->size > 0) {
            bytes = memory_.Data() + entry->offset;
        }
        return MemoryStream(bytes, entry->size, Tamb::IO::kModeRead);
    }
    // An archive read from some other stream has a directory but no source to fetch members from.
    if (path_.empty()) {
        return MemoryStream();
    }
    // A separate stream, so the archive's own read position does not move.
    FileStream file(path_, Tamb::IO::kModeRead);
    if (!file.IsGood()) {
        return MemoryStream();
    }
    // Checked before sizing the buffer, so a hostile size never allocates more than the file.
    if (end > static_cast<std::uint64_t>(file.GetSize())) {
        DebugPrint("WADFile::OpenEntry %s lies outside the archive", entry->name.c_str());
        return MemoryStream();
    }
    // From here on, the stream handed out for the previous disk member is no longer valid.
    entryBuffer_.Clear();
    if (entry->size > 0) {
        entryBuffer_.Resize(entry->size);
        file.Seek(entry->offset, Tamb::IO::kSeekSet);
        if (file.ReadBlock(entryBuffer_.Data(), entry->size) != entry->size) {
            DebugPrint("WADFile::OpenEntry %s cannot be read", entry->name.c_str());
            entryBuffer_.Clear();
            return MemoryStream();
        }
        bytes = entryBuffer_.Data();
    }
    return MemoryStream(bytes, entry->size, Tamb::IO::kModeRead);
}

}  // namespace Vantor::Asset
