#include "core/AppPath.h"

#include <strings.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ExecutablePath.h"

namespace Tamb {
namespace {

bool EndsWithFolder(const std::string& path, const char* folder) {
    const std::size_t len = std::strlen(folder);
    return path.size() >= len && strcasecmp(path.c_str() + path.size() - len, folder) == 0;
}

// Drops the last folder of a path that ends with '/'.
void RemoveLastFolder(std::string& path) {
    const std::size_t cut = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
    path.erase(cut == std::string::npos ? 0 : cut + 1);
}

}  // namespace

std::string DataFolderFromExecutable(const std::string& executablePath) {
    std::string folder = executablePath;
    const std::size_t slash = folder.find_last_of('/');
    folder.erase(slash == std::string::npos ? 0 : slash + 1);
    // Only the end of the name is compared, so "PreRelease/" counts as a Release folder too.
    // The whole folder goes, so the result still ends with a separator.
    if (EndsWithFolder(folder, "release/")) {
        RemoveLastFolder(folder);
    }
    if (EndsWithFolder(folder, "debug/")) {
        RemoveLastFolder(folder);
    }
    if (folder.empty()) {
        folder = "./";
    }
    return folder;
}

}  // namespace Tamb

const char* AppPath(const char* format, ...) {
    static const std::string dataFolder =
        Tamb::DataFolderFromExecutable(Platform::ExecutablePath());
    static std::string result;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string tail(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0) {
        std::vsnprintf(tail.data(), tail.size() + 1, format, args);
    }
    va_end(args);
    result = dataFolder + tail;
    return result.c_str();
}
