/*
 * Turns asset attributes into usable values: both number readers share one strict parser and then
 * apply their own range, while file names are resolved separately.
 */
#include "plugins/common/AssetText.h"

#include <cerrno>
#include <cstdlib>

#include "core/AppPath.h"

namespace Vantor::Plugin {
namespace {

std::optional<long long> ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ') {
        ++begin;
    }
    if (*begin == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtoll reports overflow through errno and never clears it, so an old error would refuse a
    // good number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 0);
    // Trailing spaces are skipped, so "12 " is 12, but "12px" stops at the p and is refused.
    while (end != nullptr && *end == ' ') {
        ++end;
    }
    if (errno != 0 || end == begin || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int AssetInt(const std::string& text, int fallback) {
    const auto value = ParseNumber(text);
    if (!value || *value < -2147483648LL || *value > 2147483647LL) {
        return fallback;
    }
    return static_cast<int>(*value);
}

std::optional<std::uint32_t> AssetColourKey(const std::string& text) {
    const auto value = ParseNumber(text);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value) | 0xFF000000u;
}

std::string AssetFilePath(const std::string& file) {
    if (file.empty() || file[0] == '/') {
        return file;
    }
    return AppPath("%s", file.c_str());
}

}  // namespace Vantor::Plugin
