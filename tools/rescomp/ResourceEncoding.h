// Byte layouts of the compiled resources, the same as the original resource formats: string
// blocks of 16 counted UTF-16 strings, and VS_VERSIONINFO trees of (length, value length, type,
// key, value, children) nodes aligned to 32 bits.
#pragma once

#include <string>

#include "tools/rescomp/ResourceScript.h"

namespace ResComp {

struct CompiledResource {
    std::string type;  // "#6", "#16" or a name
    std::string name;
    std::uint16_t language = 0;
    std::string bytes;
};

// Every resource of the script, string blocks first (one per 16 ids and language), then the
// version information (language neutral), then the binaries.
std::vector<CompiledResource> Compile(const ResourceScript& script);

// The generated C++ source. library: export the table as "VantorResourceTable" instead of
// handing it to the executable's start-up.
std::string GenerateSource(const std::vector<CompiledResource>& resources, bool library,
                           const std::string& origin);

}  // namespace ResComp
