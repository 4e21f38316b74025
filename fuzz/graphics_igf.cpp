// Fuzzes the IGF reader on whole files in memory, then converts what it decoded.
#include <cstddef>
#include <cstdint>

#include "graphics/formats/FormatIGF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep decoded pictures within the fuzzer's memory budget (sizes are 16-bit here).
    if (size >= 10) {
        const std::int64_t pixels =
            std::int64_t{data[6] | (data[7] << 8)} * std::int64_t{data[8] | (data[9] << 8)};
        if (pixels > (1 << 22)) {
            return 0;
        }
    }
    auto image = Tamb::Graphic::CFormatIGF::Decode(data, size);
    if (image) {
        auto converted = image->ConvertTo(Tamb::Graphic::ImageFormat::A8R8G8B8, 0, true, 0);
        if (converted) {
            converted->GetPixel(0, 0);
        }
    }
    return 0;
}
