// The registry stand-in's file reader: any bytes as the current user's registry file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "fuzz/ScratchFolder.h"
#include "platform/Registry.h"

namespace {

// Walks every key and reads every value, as the engine's lookups would.
void Visit(const std::string& path, int depth) {
    // Key nesting comes from the input, so the recursion is bounded; levels 0 to 64 are visited.
    if (depth > 64) {
        return;
    }
    for (const std::string& name : Platform::RegEnumValues(Platform::HKEY_CURRENT_USER, path)) {
        // Each value is read as both string and number, whatever type the file gave it.
        Platform::RegGetString(Platform::HKEY_CURRENT_USER, path, name);
        Platform::RegGetDword(Platform::HKEY_CURRENT_USER, path, name);
    }
    for (const std::string& key : Platform::RegEnumKeys(Platform::HKEY_CURRENT_USER, path)) {
        Visit(path.empty() ? key : path + "\\" + key, depth + 1);
    }
}

const std::string& UserFile() {
    static const std::string file = [] {
        // Set before the path is requested, so that the registry file lands in the scratch folder.
        // The initialiser runs once per process.
        setenv("XDG_CONFIG_HOME", FuzzSupport::ScratchFolder(), 1);
        const std::string path = Platform::RegistryFilePath(Platform::HKEY_CURRENT_USER);
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        return path;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The scope closes the stream, so all bytes are written before the registry reads the
        // file.
        std::ofstream out(UserFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Without this, the walk could see keys cached from the previous input.
    Platform::RegistryDropCache();
    Visit("", 0);
    return 0;
}
