// Drawing texture sections into the 16-bit (R5G6B5) back buffer: the software counterpart of
// the accelerated renderer's textured quads, with the same rules so both give one picture.
//
// A source pixel is skipped when its alpha is 0 or, with a draw key, when its colour equals the
// key. A tint multiplies every channel, alpha included, by the tint's channel / 255. Opaque
// pixels are stored; others are blended per 8-bit channel, (a x s + (255 - a) x d) / 255.
// The caller has clipped the rectangle; the loops do no bounds checks.
#pragma once

#include <cstdint>

namespace Vantor::GfxBasic {

struct SpanSource {
    const std::uint32_t* argb = nullptr;    // first pixel of the section's first row
    const std::uint16_t* rgb565 = nullptr;  // the same pixels reduced, for the plain path
    int pitch = 0;                          // pixels from row to row (both arrays)
    bool opaque = false;                    // every pixel has alpha 255
};

struct SpanTarget {
    std::uint16_t* pixels = nullptr;  // first target pixel
    int pitch = 0;                    // pixels from row to row
};

inline constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;

void BlitSpan(const SpanSource& source, const SpanTarget& target, int w, int h, bool keyOn,
              std::uint32_t key, std::uint32_t tint);

// 8-bit colour to the back buffer's layout, and back (c x 255 / 31, c x 255 / 63).
inline constexpr std::uint16_t Pack565(std::uint32_t argb) {
    return static_cast<std::uint16_t>((((argb >> 19) & 31) << 11) | (((argb >> 10) & 63) << 5) |
                                      ((argb >> 3) & 31));
}
inline constexpr std::uint32_t Unpack565(std::uint16_t v) {
    return 0xFF000000u | ((((v >> 11) & 31) * 255 / 31) << 16) |
           ((((v >> 5) & 63) * 255 / 63) << 8) | ((v & 31) * 255 / 31);
}

}  // namespace Vantor::GfxBasic
