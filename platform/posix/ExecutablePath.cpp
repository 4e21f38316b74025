/*
 * Finds the running program's path through the kernel's /proc/self/exe link; empty on failure.
 */
#include "platform/ExecutablePath.h"

#include <climits>

#include <unistd.h>

namespace Platform {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t len = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (len <= 0) {
        return {};
    }
    // readlink writes no terminating zero, so the length is passed explicitly.
    return std::string(buffer, static_cast<std::size_t>(len));
}

}  // namespace Platform
