/*
 * Lays out a bitmap's header and pixel rows as bytes in memory; writing them anywhere is left to
 * the caller. Header and Stride both take the depth from StoredBits, so the declared depth and the
 * row size agree. CopyRowsBottomUp needs a target of at least Stride times the image height, which
 * the caller allocates first.
 */
#include "graphics/formats/BitmapInfo.h"

#include <algorithm>
#include <cstring>

#include "graphics/ImageData.h"

namespace Tamb::Graphic::BitmapInfo {
namespace {

// Low byte first; the vector is not grown, so it must already reach past the last byte written.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t StoredBits(const ImageData& image) {
    const int bits = image.BitsPerPixel();
    return static_cast<std::uint32_t>(bits == 15 ? 16 : std::max(bits, 0));
}

}  // namespace

std::size_t Stride(const ImageData& image) {
    const std::uint64_t width = static_cast<std::uint64_t>(std::max(image.Width(), 0));
    // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16
    // bytes.
    return static_cast<std::size_t>((StoredBits(image) * width + 31) / 32 * 4);
}

std::vector<std::uint8_t> Header(const ImageData& image, bool bitFields, std::uint32_t imageSize,
                                 std::uint32_t colours) {
    // The zero fill supplies the header fields not set below and the fourth byte of each colour
    // entry.
    std::vector<std::uint8_t> out(
        kHeaderSize + (bitFields ? kMasksSize : 0) + std::size_t{colours} * 4, 0);
    PutU32(out, 0, kHeaderSize);
    PutU32(out, 4, static_cast<std::uint32_t>(image.Width()));
    // A positive height declares bottom-first rows, matching CopyRowsBottomUp; CFormatBMP::Decode
    // takes a negative one as top-first.
    PutU32(out, 8, static_cast<std::uint32_t>(image.Height()));
    PutU16(out, 12, 1);
    PutU16(out, 14, StoredBits(image));
    PutU32(out, 16, bitFields ? kBitFields : 0);
    PutU32(out, 20, imageSize);
    std::size_t at = kHeaderSize;
    if (bitFields) {
        PutU32(out, at, 0xF800);
        PutU32(out, at + 4, 0x07E0);
        PutU32(out, at + 8, 0x001F);
        at += kMasksSize;
    }
    const Palette& palette = image.GetPalette();
    for (std::uint32_t i = 0; i < colours; ++i, at += 4) {
        if (i < palette.Count() && palette.Entries() != nullptr) {
            const std::uint8_t* e = palette.Entries() + std::size_t{i} * 3;
            out[at] = e[2];
            out[at + 1] = e[1];
            out[at + 2] = e[0];
        }
    }
    return out;
}

void CopyRowsBottomUp(const ImageData& image, std::uint8_t* target) {
    if (image.Data() == nullptr) {
        return;
    }
    const std::size_t stride = Stride(image);
    const std::size_t line =
        std::min(static_cast<std::size_t>(std::max(image.LineSize(), 0)), stride);
    for (int y = 0; y < image.Height(); ++y) {
        std::memcpy(target + static_cast<std::size_t>(image.Height() - 1 - y) * stride,
                    image.Row(y), line);
    }
}

}  // namespace Tamb::Graphic::BitmapInfo
