// Fuzzes reading the configuration file "vantor.cfg" (an XML document) from a scratch file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Configuration.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzSupport::WriteScratchFile("vantor.cfg", data, size);
    const Tamb::Gamebase::VantorConfig config = Tamb::Gamebase::ReadVantorConfig(path);
    if (config.sound) {
        (void)Tamb::Gamebase::LibraryNameFromText(*config.sound);
    }
    return 0;
}
