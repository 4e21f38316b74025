// Fuzzes the XML registry reader: the bytes go to a temporary file that LoadXML reads; whatever
// loads is saved as XML again.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/registry/LocalRegistry.h"

namespace {
std::string TempPath(const char* suffix) {
    return "/tmp/vantor_fuzz_registryxml_" + std::to_string(::getpid()) + suffix;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = TempPath(".xml");
    {
        Tamb::IO::FileStream file(input, Tamb::IO::kModeWrite);
        file.WriteBlock(data, size);
    }
    Tamb::LocalRegistry registry;
    if (registry.LoadXML(input)) {
        const std::string output = TempPath(".out.xml");
        registry.SaveXML(output);
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
    return 0;
}
