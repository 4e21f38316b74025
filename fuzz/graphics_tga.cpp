// Fuzzes the targa reader on whole files in memory, then converts what it decoded.
#include <cstddef>
#include <cstdint>

#include "graphics/formats/FormatTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep decoded pictures within the fuzzer's memory budget (sizes are 16-bit here).
    if (size >= 16) {
        const std::int64_t pixels =
            std::int64_t{data[12] | (data[13] << 8)} * std::int64_t{data[14] | (data[15] << 8)};
        if (pixels > (1 << 22)) {
            return 0;
        }
    }
    auto image = Tamb::Graphic::CFormatTGA::Decode(data, size);
    if (image) {
        auto converted = image->ConvertTo(Tamb::Graphic::ImageFormat::R5G6B5, 0, true, 0xFF00FF);
        if (converted) {
            converted->GetPixel(0, 0);
        }
    }
    return 0;
}
