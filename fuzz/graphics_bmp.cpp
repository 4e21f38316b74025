// Fuzzes the bitmap reader on whole files in memory, then converts what it decoded.
#include <cstddef>
#include <cstdint>

#include "graphics/formats/FormatBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = Tamb::Graphic::CFormatBMP::Decode(data, size);
    // The reader bounds what a header may ask for; converting is kept to pictures that fit the
    // fuzzer's time budget.
    if (image && std::int64_t{image->Width()} * image->Height() <= (1 << 22)) {
        auto converted = image->ConvertTo(Tamb::Graphic::ImageFormat::X8R8G8B8);
        if (converted) {
            converted->GetPixel(converted->Width() - 1, converted->Height() - 1);
        }
    }
    return 0;
}
