// The built-in 8 x 8 letters of the console font (printable ASCII, 32 to 126), one byte per
// row, bit 0 the leftmost pixel. A public-domain PC-style letter set.
#pragma once

#include <cstdint>

namespace Vantor::Plugin {

inline constexpr int kConsoleGlyphFirst = 32;
inline constexpr int kConsoleGlyphLast = 126;
inline constexpr int kConsoleGlyphSize = 8;

// The rows of a letter; the rows of '?' for codes without one.
const std::uint8_t* ConsoleGlyph(int code);

}  // namespace Vantor::Plugin
