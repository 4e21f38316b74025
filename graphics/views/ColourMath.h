// Small colour helpers shared by the drawing views, the sprites and the pages: exact division
// by 255, channel packing for the 555 and 565 layouts and colour modulation. Header-only so
// the per-pixel loops inline them.
#pragma once

#include <cstdint>

namespace Tamb::Graphic::Colour {

// x / 255 for 0 <= x <= 65534, without a division.
inline constexpr std::uint32_t Div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline constexpr std::uint32_t Red(std::uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
inline constexpr std::uint32_t Green(std::uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
inline constexpr std::uint32_t Blue(std::uint32_t argb) {
    return argb & 0xFF;
}
inline constexpr std::uint32_t Alpha(std::uint32_t argb) {
    return argb >> 24;
}

inline constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                    std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// 8-bit channels reduced by truncation.
inline constexpr std::uint16_t To555(std::uint32_t rgb) {
    return static_cast<std::uint16_t>(((Red(rgb) >> 3) << 10) | ((Green(rgb) >> 3) << 5) |
                                      (Blue(rgb) >> 3));
}
inline constexpr std::uint16_t To565(std::uint32_t rgb) {
    return static_cast<std::uint16_t>(((Red(rgb) >> 3) << 11) | ((Green(rgb) >> 2) << 5) |
                                      (Blue(rgb) >> 3));
}

// Channels expanded with c x 255 / 31 and c x 255 / 63; alpha 0.
inline constexpr std::uint32_t From555(std::uint32_t v) {
    return Argb(0, ((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
}
inline constexpr std::uint32_t From565(std::uint32_t v) {
    return Argb(0, ((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31);
}

// Modulation of an ARGB colour c by m: -1 on either side is the identity.
inline constexpr std::uint32_t Modulate(std::uint32_t c, std::uint32_t m) {
    if (m == 0xFFFFFFFFu) {
        return c;
    }
    if (c == 0xFFFFFFFFu) {
        return m;
    }
    return Argb(Alpha(c) * Alpha(m) / 255, Red(c) * Red(m) / 255, Green(c) * Green(m) / 255,
                Blue(c) * Blue(m) / 255);
}

// (a x s + (255 - a) x t) / 255 for one channel.
inline constexpr std::uint32_t Mix255(std::uint32_t s, std::uint32_t t, std::uint32_t a) {
    return Div255(a * s + (255 - a) * t);
}

}  // namespace Tamb::Graphic::Colour
