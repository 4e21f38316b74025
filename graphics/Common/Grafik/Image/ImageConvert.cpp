// Image::Convert: in-place depth conversion of a sprite. The run list is kept; the transparent
// colour follows only where the rules say so (from 8 bits, and between 15 and 16 bits).
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/Palette.h"
#include "graphics/views/ColourMath.h"

namespace Tamb::Graphic {

namespace {

// Components must be in 0 to 255, since a larger one would spill into its neighbour. The low bits
// are cut, not rounded: 255, 128, 0 gives 31, 16, 0, the word 7E00.
std::uint32_t Pack555(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}
std::uint32_t Pack565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// 555 to 565: red up one bit, green widened with rounding, blue kept.
std::uint32_t Word555To565(std::uint32_t v) {
    // Green 16 becomes (16 * 63 + 15) / 31 = 33, and 31 becomes 63, so full green stays full.
    const std::uint32_t g = (v >> 5) & 31;
    return (((v >> 10) & 31) << 11) | (((g * 63 + 15) / 31) << 5) | (v & 31);
}
// 565 to 555: the lowest green bit dropped.
std::uint32_t Word565To555(std::uint32_t v) {
    // Halving undoes the widening above: 33 goes back to 16, so a 555 word keeps its colour
    // through 565 and back.
    return (((v >> 11) & 31) << 10) | ((((v >> 5) & 63) >> 1) << 5) | (v & 31);
}

// One pixel from the source depth into the target depth; the pair has been checked.
std::uint32_t ConvertPixel(unsigned from, unsigned to, std::uint32_t v, const Palette* palette) {
    std::uint32_t r = 0;
    std::uint32_t g = 0;
    std::uint32_t b = 0;
    switch (from) {
        case 8:
            r = palette->Red(v);
            g = palette->Green(v);
            b = palette->Blue(v);
            break;
        case 15:
            // The 16-bit words are converted directly, since a detour through 8-bit components
            // would lose the rounding rule for green.
            if (to == 16) {
                return Word555To565(v);
            }
            // Scales so that 31 reaches 255; 16 becomes 131.
            r = ((v >> 10) & 31) * 255 / 31;
            g = ((v >> 5) & 31) * 255 / 31;
            b = (v & 31) * 255 / 31;
            break;
        case 16:
            if (to == 15) {
                return Word565To555(v);
            }
            // Without bit replication.
            r = (v >> 11) * 8;
            // The shift leaves green at four times its 6-bit value, 63 giving 252. White FFFF thus
            // becomes 248, 252, 248, not 255 throughout.
            g = (v & 0x07E0) >> 3;
            b = (v & 31) * 8;
            break;
        default:  // 24 and 32
            r = (v >> 16) & 0xFF;
            g = (v >> 8) & 0xFF;
            b = v & 0xFF;
            break;
    }
    switch (to) {
        case 15:
            return Pack555(r, g, b);
        case 16:
            return Pack565(r, g, b);
        default:  // 24 and 32: the fourth byte 0
            return (r << 16) | (g << 8) | b;
    }
}

// No pair leads to 8 bits, and 16 goes to 15 and 24 alone. The depths below 8 fall into the
// default case.
bool PairExists(unsigned from, unsigned to) {
    switch (from) {
        case 8:
            return to == 15 || to == 16 || to == 24 || to == 32;
        case 15:
            return to == 16 || to == 24 || to == 32;
        case 16:
            return to == 15 || to == 24;
        case 24:
            return to == 15 || to == 16 || to == 32;
        case 32:
            return to == 15 || to == 16 || to == 24;
        default:
            return false;
    }
}

}  // namespace

bool Image::Convert(int depth, const Palette* palette) {
    const unsigned from = depth_;
    const auto to = static_cast<unsigned>(depth);
    // An equal depth also gives false, but without a message. Whenever Convert returns false, the
    // image is unchanged.
    if (from == to) {
        return false;
    }
    if (from != 8 && from != 15 && from != 16 && from != 24 && from != 32) {
        DebugPrint("Fehler: Image.Convert Unsupported Format %lu.",
                   static_cast<unsigned long>(from));
        return false;
    }
    if (!PairExists(from, to)) {
        DebugPrint("Fehler: Image.Convert Baustelle (%d to %d).", static_cast<int>(from), depth);
        return false;
    }
    // ConvertPixel uses the palette without a test of its own, so a missing one has to be stopped
    // here.
    if (from == 8 && palette == nullptr) {
        DebugPrint("Fehler: Image.Convert No Palette (%d to %d).", static_cast<int>(from), depth);
        return false;
    }
    return ConvertTo(depth, palette);
}

bool Image::ConvertTo(int depth, const Palette* palette) {
    const unsigned from = depth_;
    const auto to = static_cast<unsigned>(depth);
    // The result is built in a second image, so a failed allocation leaves this one intact and
    // GetPixel can go on reading at the old depth.
    Image converted;
    if (data_ == nullptr || !converted.Create(width_, height_, depth, spare_, transparent_)) {
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            converted.PutPixel(x, y, ConvertPixel(from, to, GetPixel(x, y), palette));
        }
    }
    // For the other pairs the transparent value passed to Create stays as it is, in the old
    // depth's form.
    if (from == 8 || (from == 15 && to == 16) || (from == 16 && to == 15)) {
        converted.transparent_ = ConvertPixel(from, to, transparent_, palette);
    }
    // Pixels and depth must change together, because LineSize() follows depth_. The run list and
    // its spans remain valid: they count pixels, not bytes, and the width is the same.
    data_ = std::move(converted.data_);
    depth_ = converted.depth_;
    transparent_ = converted.transparent_;
    return true;
}

}  // namespace Tamb::Graphic
