// Pixel formats of the engine's images and the helpers every image module asks about them.
//
// The numbers are fixed: they are stored in letter font files and exchanged with the renderer
// plug-ins, so never renumber them. Value 10 is unused and never produced or accepted.
#pragma once

#include <cstdint>

namespace Tamb::Graphic {

enum class ImageFormat : std::uint32_t {
    None = 0,
    Indexed8 = 1,   // one byte, palette index
    A1R5G5B5 = 2,   // word: bit 15 alpha (1 = opaque), 10-14 red, 5-9 green, 0-4 blue
    X1R5G5B5 = 3,   // as A1R5G5B5 with bit 15 unused
    R5G6B5 = 4,     // word: 11-15 red, 5-10 green, 0-4 blue
    R8G8B8 = 5,     // bytes blue, green, red
    X8R8G8B8 = 6,   // bytes blue, green, red, unused
    A8R8G8B8 = 7,   // bytes blue, green, red, alpha (the word reads 0xAARRGGBB)
    Alpha8 = 8,     // one byte alpha, colour white
    A4R4G4B4 = 9,   // word: 12-15 alpha, 8-11 red, 4-7 green, 0-3 blue
    Indexed4 = 11,  // two pixels per byte, left pixel in the high nibble
    Indexed1 = 12,  // eight pixels per byte, left pixel in bit 7
    Indexed2 = 13,  // four pixels per byte; never read or written pixel by pixel
};

// Storage bits per pixel (X1R5G5B5 counts 16 here); 0 for None, 10 and unknown values.
int BitsPerPixel(ImageFormat format);

// Whole bytes per pixel; 0 for the packed formats (Indexed4/1/2) and anything unknown.
int BytesPerPixel(ImageFormat format);

// True for A1R5G5B5, A8R8G8B8, Alpha8 and A4R4G4B4.
bool HasAlpha(ImageFormat format);

// The format used for a bit depth: 1, 2, 4, 8 indexed; 15 X1R5G5B5; 16 R5G6B5; 24 R8G8B8;
// 32 X8R8G8B8; None for anything else.
ImageFormat FormatFromDepth(int bits);

// Bytes one row of `width` pixels occupies (a partly used last byte counts whole); 0 for
// formats without pixels. 64-bit so that no width overflows it.
std::int64_t LineSizeOf(ImageFormat format, std::int64_t width);

// Entries CreateData gives the palette of an image of this format (256, 16, 2, 4 or 0).
int PaletteEntriesOf(ImageFormat format);

// The format's number, as stored in files and messages.
constexpr std::uint32_t FormatNumber(ImageFormat format) {
    return static_cast<std::uint32_t>(format);
}

}  // namespace Tamb::Graphic
