// Fuzzes both palette file layouts through a memory stream.
#include <cstddef>
#include <cstdint>

#include "foundation/io/MemoryStream.h"
#include "graphics/Palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::Graphic::Palette withHeader(0);
    // Each reader gets its own stream, so both start at the first byte of the input.
    Tamb::IO::MemoryStream first(data, size, Tamb::IO::kModeRead);
    withHeader.LoadHeaderAt(&first);
    Tamb::Graphic::Palette pal(16);
    Tamb::IO::MemoryStream second(data, size, Tamb::IO::kModeRead);
    pal.LoadPALAt(&second);
    // The guard covers the three colour bytes and also data[size - 1], which empty input does not
    // have.
    if (size >= 3) {
        pal.NearestIndex(data[0] << 16 | data[1] << 8 | data[2]);
        withHeader.NearestIndex(data[size - 1]);
    }
    return 0;
}
