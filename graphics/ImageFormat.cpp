// Table lookups on the pixel-format numbers.
#include "graphics/ImageFormat.h"

namespace Tamb::Graphic {

// A format that is missing from this switch counts as having no storage: BytesPerPixel divides the
// result by 8, and LineSizeOf then returns 0 bytes for its rows.
int BitsPerPixel(ImageFormat format) {
    switch (format) {
        case ImageFormat::Indexed8:
        case ImageFormat::Alpha8:
            return 8;
        case ImageFormat::A1R5G5B5:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::R5G6B5:
        case ImageFormat::A4R4G4B4:
            return 16;
        case ImageFormat::R8G8B8:
            return 24;
        case ImageFormat::X8R8G8B8:
        case ImageFormat::A8R8G8B8:
            return 32;
        case ImageFormat::Indexed4:
            return 4;
        case ImageFormat::Indexed1:
            return 1;
        case ImageFormat::Indexed2:
            return 2;
        default:
            return 0;
    }
}

// The packed formats get 0 because several pixels share a byte, so row sizes must come from
// LineSizeOf and not from width times this value.
int BytesPerPixel(ImageFormat format) {
    switch (format) {
        case ImageFormat::Indexed4:
        case ImageFormat::Indexed1:
        case ImageFormat::Indexed2:
            return 0;
        default:
            return BitsPerPixel(format) / 8;
    }
}

bool HasAlpha(ImageFormat format) {
    return format == ImageFormat::A1R5G5B5 || format == ImageFormat::A8R8G8B8 ||
           format == ImageFormat::Alpha8 || format == ImageFormat::A4R4G4B4;
}

// This does not invert BitsPerPixel: A8R8G8B8 has 32 bits, but 32 gives X8R8G8B8, so a round trip
// through the depth loses the alpha channel.
ImageFormat FormatFromDepth(int bits) {
    switch (bits) {
        case 1:
            return ImageFormat::Indexed1;
        case 2:
            return ImageFormat::Indexed2;
        case 4:
            return ImageFormat::Indexed4;
        case 8:
            return ImageFormat::Indexed8;
        case 15:
            return ImageFormat::X1R5G5B5;
        case 16:
            return ImageFormat::R5G6B5;
        case 24:
            return ImageFormat::R8G8B8;
        case 32:
            return ImageFormat::X8R8G8B8;
        default:
            return ImageFormat::None;
    }
}

std::int64_t LineSizeOf(ImageFormat format, std::int64_t width) {
    if (width <= 0) {
        return 0;
    }
    switch (format) {
        case ImageFormat::Indexed4:
            // Adding one less than the pixels per byte rounds the division up. Five Indexed4
            // pixels take (5 + 1) / 2 = 3 bytes, nine Indexed1 pixels (9 + 7) / 8 = 2, five
            // Indexed2 pixels (5 + 3) / 4 = 2.
            return (width + 1) / 2;
        case ImageFormat::Indexed1:
            return (width + 7) / 8;
        case ImageFormat::Indexed2:
            return (width + 3) / 4;
        default:
            return width * BytesPerPixel(format);
    }
}

int PaletteEntriesOf(ImageFormat format) {
    switch (format) {
        case ImageFormat::Indexed8:
            return 256;
        case ImageFormat::Indexed4:
            return 16;
        case ImageFormat::Indexed1:
            return 2;
        case ImageFormat::Indexed2:
            return 4;
        default:
            return 0;
    }
}

}  // namespace Tamb::Graphic
