// Reading archives for wadpack's "list", "extract" and "check": opening with a reason for the
// user when it fails, finding what is wrong with a directory, and extracting members without
// ever writing outside the target folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/wad/WADFile.h"

namespace WadPack {

struct Archive {
    Vantor::Asset::WADFile wad;
    std::uint64_t fileSize = 0;
};

// Empty on success, else why the archive cannot be read.
std::string OpenArchive(const std::string& path, Archive& archive);

// Each thing wrong with the archive: a cut directory, members outside the file or on top of the
// directory or of each other, names the engine cannot tell apart, names unsafe to extract.
std::vector<std::string> CheckArchive(const Archive& archive);

bool IsInside(const Vantor::Asset::WADFile::Entry& entry, std::uint64_t fileSize);

// A handle on the target folder that every extracted member is written below. Folders are
// walked one part at a time without following symbolic links, so neither a name nor a link
// already in the target can lead out of it.
class TargetFolder {
public:
    TargetFolder() = default;
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    ~TargetFolder();

    // Creates the folder when missing; empty on success, else the reason.
    std::string Open(const std::string& path);
    // Writes the bytes as the named file; empty on success, else the reason.
    std::string Write(const std::string& name, const std::uint8_t* bytes, std::size_t size);

private:
    int fd_ = -1;
};

}  // namespace WadPack
