// A square letter sheet (16 columns, letters 32 to 159 in the top eight rows) from a text source:
//   cell <width> <height>   size of one letter cell on the sheet
//   scale <n>               each glyph pixel becomes an n x n block
//   key <RRGGBB>            background (the colour key)
//   ink <RRGGBB>            glyph colour; shade <RRGGBB> colours the bottom row of each block
//   glyph <c>|0xNN|space    followed by rows of 'X' (ink) and '.' (empty); no rows: blank
#pragma once

#include <string>
#include <vector>

#include "PixelArt.h"

namespace PixelArt {

bool BuildFontSheet(const std::vector<SourceLine>& lines, Picture& sheet, std::string& error);

}  // namespace PixelArt
