// Fuzzes the targa reader on whole files in memory, then converts what it decoded.
#include <cstddef>
#include <cstdint>

#include "graphics/formats/FormatTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = Tamb::Graphic::CFormatTGA::Decode(data, size);
    // The reader bounds what a header may ask for; converting is kept to pictures that fit the
    // fuzzer's time budget.
    if (image && std::int64_t{image->Width()} * image->Height() <= (1 << 22)) {
        auto converted = image->ConvertTo(Tamb::Graphic::ImageFormat::R5G6B5, 0, true, 0xFF00FF);
        if (converted) {
            converted->GetPixel(0, 0);
        }
    }
    return 0;
}
