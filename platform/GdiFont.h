// Internal to the GDI stand-in: glyph rows of the built-in font. Row bits: 0x10 is the left
// column, 0x01 the right one.
#pragma once

#include <array>
#include <cstdint>

namespace Platform::Detail {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 8;
using GlyphRows = std::array<std::uint8_t, kGlyphRows>;

const GlyphRows& Glyph(unsigned char character);

}  // namespace Platform::Detail
