#include "platform/FileVersion.h"

namespace Platform {

std::optional<std::uint64_t> ReadFileVersion(const std::string&) {
    return std::nullopt;  // ELF files carry no version resource
}

std::string GetSystemFolder() {
    return {};
}

}  // namespace Platform
