// Packed device-independent bitmaps built by hand in a byte block (the Windows DIB memory
// layout: a 40-byte information header, the colour table, then the rows bottom first, each
// padded to 4 bytes), and the region of a bitmap's non-transparent pixels for shaped windows.
//
// Blocks read by ImageFromHDIB may come from outside; every size in them is checked against
// the block, so a damaged block is refused instead of read past.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Types.h"

namespace Tamb::Graphic {

class ImageData;

// A packed bitmap: the bytes that a global memory handle held.
using PackedBitmap = std::vector<std::uint8_t>;

// Depths 1, 2, 4, 8, 15, 16, 24 and 32; empty on failure. 16-bit (565) images carry their
// three channel masks (compression 3) so the colours survive the trip.
PackedBitmap CreateHDIBFromImage(const ImageData& image);

// Reads a packed bitmap (40-byte information header or 12-byte core header); the target becomes
// a copy of the result. False for a block it cannot read.
bool ImageFromHDIB(ImageData& target, const PackedBitmap& bitmap);

// The rectangles (right and bottom exclusive) covering every pixel of the bitmap whose colour
// (0x00RRGGBB) differs from rgb, one per run of a row, and their bounds.
struct BitmapRegion {
    std::vector<Platform::RECT> rects;
    Platform::RECT bounds{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
};
std::unique_ptr<BitmapRegion> RegionFromBitmap(const ImageData* bitmap, std::uint32_t rgb);

}  // namespace Tamb::Graphic
