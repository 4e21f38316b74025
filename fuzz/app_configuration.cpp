// Fuzzes reading the configuration file "vantor.cfg" (an XML document) from a scratch file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz-vantor-" + std::to_string(getpid()) + ".cfg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const Tamb::Gamebase::VantorConfig config = Tamb::Gamebase::ReadVantorConfig(path);
    if (config.sound) {
        (void)Tamb::Gamebase::LibraryNameFromText(*config.sound);
    }
    return 0;
}
