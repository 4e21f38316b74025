// Fuzz target: the older BTN and ANI readers, at the depth named by the first byte.
#include <cstddef>
#include <cstdint>

#include "foundation/io/MemoryStream.h"
#include "graphics/Common/Grafik/Image/Animation.h"
#include "graphics/Common/Grafik/Image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The depth is the first byte modulo 8 as an index, so 0x0A gives index 2 and depth 16. The
    // remaining bytes are the file.
    const int depths[] = {8, 15, 16, 24, 32, 4, 1, 7};
    const int depth = depths[data[0] % 8];
    {
        Tamb::IO::MemoryStream stream(data + 1, size - 1, Tamb::IO::kModeRead);
        Tamb::Graphic::Image image;
        if (image.LoadBTNAt(&stream, depth) != 0) {
            image.Compress(true);
            image.Convert(32);
        }
    }
    // The second reader gets a fresh stream over the same bytes, because the first one has moved
    // on.
    Tamb::IO::MemoryStream stream(data + 1, size - 1, Tamb::IO::kModeRead);
    Tamb::Graphic::Animation animation;
    animation.LoadAniAt(&stream, depth);
    return 0;
}
