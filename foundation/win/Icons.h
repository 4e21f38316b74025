// Icon images of CWinUtils: an icon is a colour image (0xAARRGGBB pixels) with a mask (one
// byte per pixel, 1 where the icon is transparent) and a hot spot, the centre for icons. They
// are made from the engine's 32-bit pixel data, so a window icon can come from a sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace Tamb::CWinUtils {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

struct CIcon {
    IconImage colour;
    std::vector<std::uint8_t> mask;  // 1 = transparent
    Platform::POINT hotSpot;

    bool IsValid() const {
        return colour.width > 0 && colour.height > 0 &&
               colour.pixels.size() == static_cast<std::size_t>(colour.width) * colour.height &&
               mask.size() == colour.pixels.size();
    }
};

// A grey copy: every non-black pixel becomes grey level g (g * 0x010101), 128 when flat, else
// 0.299 red + 0.587 green + 0.114 blue; the size is twice the hot spot; the mask is kept. An
// invalid icon gives an invalid one.
CIcon MakeGrayIcon(const CIcon& icon, bool flat);
// The mask (1 where the pixel has the transparent colour, alpha ignored) and a colour copy in
// which those pixels are black. False for an empty or inconsistent image.
bool MakeMaskBitmaps(const IconImage& bitmap, std::uint32_t transparentColour,
                     std::vector<std::uint8_t>* mask, IconImage* colour);
CIcon MakeIconFromBitmap(const IconImage& bitmap, std::uint32_t transparentColour);

// Shows the icon as the window's icon on the desktop, transparent where the mask says so.
bool SetWindowIcon(Platform::HWND window, const CIcon& icon);

}  // namespace Tamb::CWinUtils
