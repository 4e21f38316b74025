/*
 * Builds and converts icons as plain pixel and mask arrays of equal length. A key colour splits a
 * bitmap into a mask and a colour copy, half the size becomes the hot spot, and the grey copy
 * derives its own size from that hot spot. The mask is merged into the pixels only when an icon
 * goes to a window.
 */
#include "foundation/win/Icons.h"

#include "platform/WindowIcon.h"

namespace Tamb::CWinUtils {

CIcon MakeGrayIcon(const CIcon& icon, bool flat) {
    CIcon grey;
    if (!icon.IsValid()) {
        return grey;
    }
    // Halving and doubling drops the last column or row of an odd side: a bitmap 33 wide has hot
    // spot 16 and a grey copy 32 wide.
    const int width = icon.hotSpot.x * 2;
    const int height = icon.hotSpot.y * 2;
    if (width <= 0 || height <= 0) {
        return grey;
    }
    grey.hotSpot = icon.hotSpot;
    grey.colour.width = width;
    grey.colour.height = height;
    grey.colour.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    // Everything starts transparent, so the part of the copy that lies beyond the source image
    // stays invisible; the loops fill only the overlap.
    grey.mask.assign(grey.colour.pixels.size(), 1);
    for (int y = 0; y < height && y < icon.colour.height; ++y) {
        for (int x = 0; x < width && x < icon.colour.width; ++x) {
            const std::size_t from = static_cast<std::size_t>(y) * icon.colour.width + x;
            const std::size_t to = static_cast<std::size_t>(y) * width + x;
            const std::uint32_t pixel = icon.colour.pixels[from];
            grey.mask[to] = icon.mask[from];
            // Black is copied unchanged, so a flat copy keeps black outlines instead of turning
            // them into level 128.
            if ((pixel & 0xFFFFFF) == 0) {
                grey.colour.pixels[to] = pixel;
                continue;
            }
            const double r = (pixel >> 16) & 0xFF;
            const double g = (pixel >> 8) & 0xFF;
            const double b = pixel & 0xFF;
            const auto level =
                flat ? 128u : static_cast<std::uint32_t>(0.299 * r + 0.587 * g + 0.114 * b);
            // The multiplication repeats the level in all three channels and alpha is kept:
            // 0xFFFF0000 has level 76 (0x4C) and becomes 0xFF4C4C4C.
            grey.colour.pixels[to] = (pixel & 0xFF000000u) | (level * 0x010101u);
        }
    }
    return grey;
}

bool MakeMaskBitmaps(const IconImage& bitmap, std::uint32_t transparentColour,
                     std::vector<std::uint8_t>* mask, IconImage* colour) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || mask == nullptr || colour == nullptr ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        return false;
    }
    *colour = bitmap;
    mask->assign(bitmap.pixels.size(), 0);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        if ((bitmap.pixels[i] & 0xFFFFFF) == (transparentColour & 0xFFFFFF)) {
            (*mask)[i] = 1;
            colour->pixels[i] = 0;
        }
    }
    return true;
}

CIcon MakeIconFromBitmap(const IconImage& bitmap, std::uint32_t transparentColour) {
    CIcon icon;
    if (!MakeMaskBitmaps(bitmap, transparentColour, &icon.mask, &icon.colour)) {
        return CIcon();
    }
    icon.hotSpot = {bitmap.width / 2, bitmap.height / 2};
    return icon;
}

bool SetWindowIcon(Platform::HWND window, const CIcon& icon) {
    if (!icon.IsValid()) {
        return false;
    }
    // The platform call takes no mask, so masked pixels are zeroed, alpha included, in a copy that
    // leaves the icon itself unchanged. IsValid has ensured that the mask is as long as the
    // pixels.
    std::vector<std::uint32_t> pixels = icon.colour.pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (icon.mask[i] != 0) {
            pixels[i] = 0;
        }
    }
    return Platform::SetWindowIcon(window, icon.colour.width, icon.colour.height, pixels.data());
}

}  // namespace Tamb::CWinUtils
