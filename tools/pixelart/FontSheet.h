// A square letter sheet (16 columns of 16 rows of cells) from a text source:
//   codes 32 159 | 0 255    which codes the sheet holds (default 32 159): 32..159 fill the top
//                           eight rows, the bitmap font's usual sheet; 0..255 fill all sixteen
//                           rows, every ISO-8859-1 code at row code / 16 (the font's flag 32)
//   cell <width> <height>   size of one letter cell on the sheet
//   scale <n>               each glyph pixel becomes an n x n block
//   key <RRGGBB>            background (the colour key)
//   ink <RRGGBB>            glyph colour; shade <RRGGBB> colours the bottom row of each block
//   glyph <c>|0xNN|space    followed by rows of 'X' (ink) and '.' (empty); no rows: blank.
//                           Before the first glyph: cell, scale and codes fix the sheet
#pragma once

#include <string>
#include <vector>

#include "PixelArt.h"

namespace PixelArt {

bool BuildFontSheet(const std::vector<SourceLine>& lines, Picture& sheet, std::string& error);

}  // namespace PixelArt
