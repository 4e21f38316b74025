// Packing files into a WAD archive for wadpack's "create".
//
// Inputs are files and folders (taken recursively, in name order). A member is named by its
// input's path relative to the base folder; an input outside the base folder is named from its
// last component. Names must be safe to extract and distinct as the engine compares them. The
// archive is written beside its final place and renamed over it only when complete, so a failed
// run never leaves a half-written archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace WadPack {

// What wadpack puts in the 23 header bytes the reader skips: the writer and the format version.
inline constexpr char kHeader[] = "Vantor WAD v1 (wadpack)";
static_assert(sizeof kHeader - 1 == 23);

struct Member {
    std::string name;
    std::filesystem::path source;
    std::uint64_t size = 0;
};

struct PackResult {
    std::vector<Member> members;
    std::vector<std::string> warnings;  // things left out, for the user
    std::string error;                  // empty on success
};

// The members the inputs make; the archive itself is never packed into itself.
PackResult CollectMembers(const std::filesystem::path& base, const std::vector<std::string>& inputs,
                          const std::filesystem::path& archive);

// Writes the archive; on failure returns the reason and leaves any earlier file untouched.
std::string WriteArchive(const std::filesystem::path& archive, const std::vector<Member>& members);

}  // namespace WadPack
