// The running executable's path from the module file name, with '/' separators as the rest of
// the engine expects.
#include "platform/ExecutablePath.h"

#include <algorithm>

#include <windows.h>

namespace Platform {

std::string ExecutablePath() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::replace(buffer.begin(), buffer.end(), '\\', '/');
    return buffer;
}

}  // namespace Platform
