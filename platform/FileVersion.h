// Version information of files and the system folder, for the version probes. On Linux no file
// carries Windows version information and there is no system folder, so both are empty; on
// Windows they come from GetFileVersionInfo and GetSystemDirectory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// The fixed file version (four 16-bit parts, most significant first); none when the file has
// no readable version information.
std::optional<std::uint64_t> ReadFileVersion(const std::string& path);
// The system folder without a trailing separator; empty when there is none.
std::string GetSystemFolder();

}  // namespace Platform
