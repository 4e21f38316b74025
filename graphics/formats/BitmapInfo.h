// The parts a BMP file and a packed device-independent bitmap share: the 40-byte information
// header with its channel masks and colour table, and the rows stored bottom first, each padded
// to 4 bytes. CFormatBMP writes them behind its file header, CreateHDIBFromImage into a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tamb::Graphic {

class ImageData;

namespace BitmapInfo {

constexpr std::uint32_t kHeaderSize = 40;
constexpr std::uint32_t kBitFields = 3;  // compression: three channel masks follow the header
constexpr std::uint32_t kMasksSize = 12;

// Bytes a row of the image takes in a bitmap, padded to 4.
std::size_t Stride(const ImageData& image);

// The information header (15-bit images are stored as 16-bit), then the 5-6-5 channel masks
// when bitFields is set, then `colours` colour-table entries from the image's palette (entries
// the palette lacks are black). imageSize is the header's pixel byte count (0 is allowed for
// uncompressed bitmaps).
std::vector<std::uint8_t> Header(const ImageData& image, bool bitFields, std::uint32_t imageSize,
                                 std::uint32_t colours);

// Copies the rows bottom first into target, Stride apart; the padding is left as it was.
void CopyRowsBottomUp(const ImageData& image, std::uint8_t* target);

}  // namespace BitmapInfo
}  // namespace Tamb::Graphic
