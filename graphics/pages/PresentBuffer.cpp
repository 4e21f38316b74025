// Page memory to a platform pixel view.
#include "graphics/pages/PresentBuffer.h"

namespace Tamb::Graphic::Detail {

namespace {

// Fills a pixel view from page memory, either by pointing straight at the rows or by expanding
// them to 0x00RRGGBB values in the staging vector. Indexed depths look each pixel up in the
// palette, where an index past its end gives black, while 24-bit pixels are only widened. The view
// owns nothing: the page memory or the staging vector must stay alive and unresized while it is in
// use.
std::uint32_t PaletteColour(const Palette& palette, std::uint32_t index) {
    if (index >= palette.Count() || palette.Entries() == nullptr) {
        return 0;
    }
    const std::uint8_t* e = palette.Entries() + 3 * index;
    return (static_cast<std::uint32_t>(e[0]) << 16) | (e[1] << 8) | e[2];
}

}  // namespace

bool PresentableView(const std::uint8_t* data, int width, int height, int pitch, int depth,
                     const Palette& palette, std::vector<std::uint32_t>& staging,
                     Platform::PixelView& view) {
    if (data == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Set before the depth is checked, so an unsupported depth returns false with the size already
    // changed.
    view.width = width;
    view.height = height;
    switch (depth) {
        case 15:
            // No copy is made for this depth, nor for 16 and 32: the view shares the page's rows
            // and pitch, and staging is left as it was.
            view.pixels = data;
            view.pitch = pitch;
            view.format = Platform::PixelFormat::Rgb555;
            return true;
        case 16:
            view.pixels = data;
            view.pitch = pitch;
            view.format = Platform::PixelFormat::Rgb565;
            return true;
        case 32:
            view.pixels = data;
            view.pitch = pitch;
            view.format = Platform::PixelFormat::Xrgb8888;
            return true;
        case 1:
        case 4:
        case 8:
        case 24:
            break;
        default:
            return false;
    }
    // Staging is sized to width times height with no row padding, which is why the view's pitch
    // becomes width * 4 bytes and not the page's own.
    staging.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint32_t* out = staging.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            switch (depth) {
                case 1:
                    // The leftmost pixel is the highest bit, matching how GFXPage stores it: x =
                    // 10 reads bit 5 of byte 1.
                    out[x] = PaletteColour(palette, (row[x >> 3] >> (7 - (x & 7))) & 1);
                    break;
                case 4:
                    out[x] = PaletteColour(
                        palette, (x & 1) != 0 ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                    break;
                case 8:
                    out[x] = PaletteColour(palette, row[x]);
                    break;
                default:
                    // Only 24 bits gets here, as the first switch let through just 1, 4, 8 and 24.
                    out[x] = row[3 * x] | (row[3 * x + 1] << 8) |
                             (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
                    break;
            }
        }
    }
    view.pixels = staging.data();
    view.pitch = width * 4;
    view.format = Platform::PixelFormat::Xrgb8888;
    return true;
}

}  // namespace Tamb::Graphic::Detail
