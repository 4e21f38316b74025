// Archives laid out byte by byte, as the reader expects them, for tests that need exact or
// deliberately broken files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace WadTest {

struct RawEntry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

inline void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A 23-byte header, the count (the number of entries unless given), the entries, then data.
inline std::string ArchiveBytes(const std::vector<RawEntry>& entries, const std::string& data = {},
                                std::optional<std::uint32_t> count = {}) {
    std::string out(23, 'h');
    PutU32(out, count.value_or(static_cast<std::uint32_t>(entries.size())));
    for (const RawEntry& entry : entries) {
        PutU32(out, static_cast<std::uint32_t>(entry.name.size()));
        out += entry.name;
        PutU32(out, entry.offset);
        PutU32(out, entry.size);
        PutU32(out, 0xDEADBEEF);  // reserved, ignored by the reader
    }
    return out + data;
}

// A well-formed archive: the members' bytes one after another after the directory.
inline std::string PackedArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::size_t offset = 27;
    for (const auto& [name, bytes] : members) {
        offset += 16 + name.size();
    }
    std::vector<RawEntry> entries;
    std::string data;
    for (const auto& [name, bytes] : members) {
        entries.push_back({name, static_cast<std::uint32_t>(offset + data.size()),
                           static_cast<std::uint32_t>(bytes.size())});
        data += bytes;
    }
    return ArchiveBytes(entries, data);
}

}  // namespace WadTest
