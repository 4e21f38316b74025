// A private folder for fuzz targets whose readers take a file, not bytes: made by mkdtemp, so
// no other user can plant a link under a name the target would write through, and removed
// with everything in it when the fuzzer exits, so no run leaves files behind.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace FuzzSupport {

namespace Detail {

// A plain array: it is still there when the exit handler below runs.
inline char gFolder[64] = "";

inline void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

}  // namespace Detail

inline const char* ScratchFolder() {
    static const bool made = [] {
        // In memory where the system has it: targets whose engine code syncs its files to
        // disk after every write run several times faster there.
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::snprintf(Detail::gFolder, sizeof Detail::gFolder, "%s/vantor-fuzz-XXXXXX", base);
            if (mkdtemp(Detail::gFolder) != nullptr) {
                std::atexit(Detail::RemoveFolder);
                return true;
            }
        }
        std::perror("fuzz target: cannot make its scratch folder");
        std::abort();
    }();
    (void)made;
    return Detail::gFolder;
}

inline std::string ScratchPath(const std::string& name) {
    return std::string(ScratchFolder()) + "/" + name;
}

// Writes the input to the scratch file `name` and returns its path.
inline std::string WriteScratchFile(const std::string& name, const std::uint8_t* data,
                                    std::size_t size) {
    const std::string path = ScratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace FuzzSupport
