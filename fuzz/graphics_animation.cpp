// Fuzz target: the animation file reader, then playing the animation through every mode.
#include <cstddef>
#include <cstdint>

#include "foundation/io/MemoryStream.h"
#include "graphics/Common/Grafik/Image/Animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::IO::MemoryStream stream(data, size, Tamb::IO::kModeRead);
    Tamb::Graphic::Animation animation(&stream);
    const std::uint32_t mode = animation.Mode();
    for (int i = 0; i < 8; ++i) {
        animation.Advance();
    }
    animation.SetPosition(mode);
    animation.CompressAll(0);
    return 0;
}
