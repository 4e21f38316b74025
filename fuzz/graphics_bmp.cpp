// Fuzzes the bitmap reader on whole files in memory, then converts what it decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/formats/FormatBMP.h"

namespace {

std::int64_t Le32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Headers may ask for gigabytes, which the reader grants up to its 2 GiB limit; keep the
    // fuzzer's inputs to pictures that fit its memory budget (the limit itself is unit-tested).
    if (size >= 30) {
        const std::int64_t pixels = std::llabs(Le32(data + 18)) * std::llabs(Le32(data + 22));
        if (pixels > (1 << 22)) {
            return 0;
        }
    }
    auto image = Tamb::Graphic::CFormatBMP::Decode(data, size);
    if (image) {
        auto converted = image->ConvertTo(Tamb::Graphic::ImageFormat::X8R8G8B8);
        if (converted) {
            converted->GetPixel(converted->Width() - 1, converted->Height() - 1);
        }
    }
    return 0;
}
