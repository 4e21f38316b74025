// Fuzzes the XML registry reader: the bytes go to a temporary file that LoadXML reads; whatever
// loads is saved as XML again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/registry/LocalRegistry.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = FuzzSupport::WriteScratchFile("registry.xml", data, size);
    Tamb::LocalRegistry registry;
    if (registry.LoadXML(input)) {
        const std::string output = FuzzSupport::ScratchPath("saved.xml");
        registry.SaveXML(output);
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
    return 0;
}
