/*
 * Draws a letter sheet from already split source lines in a single pass. Settings gather in local
 * variables until the first glyph line, which creates the sheet from the cell size and background
 * known by then. Each glyph line then consumes the pixel rows that follow it, moving the same line
 * index as the main loop. The first mistake ends the work with a message naming its line, and the
 * sheet may by then be partly drawn.
 */
#include "FontSheet.h"

#include <algorithm>
#include <cstdlib>

namespace PixelArt {
namespace {

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, const SourceLine& line, const std::string& what) {
    error = "line " + std::to_string(line.number) + ": " + what;
    return false;
}

// The whole text must be a number: "16px" stops after two characters and is refused, though value
// already holds 16 by then. Text without digits or out of int's range makes stoi throw, which also
// ends as false.
bool ToInt(const std::string& text, int& value, int base = 10) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used, base);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool IsGlyphRow(const SourceLine& line) {
    return line.words.size() == 1 && line.words[0].find_first_not_of("X.") == std::string::npos;
}

// A single character stands for itself, so "5" is code 53, not 5; the unsigned cast keeps
// ISO-8859-1 letters above 127 positive. "0x41" gives 65. Anything else gives -1, which the
// caller's range check rejects.
int GlyphCode(const std::string& word) {
    if (word == "space") {
        return ' ';
    }
    if (word.size() == 1) {
        return static_cast<unsigned char>(word[0]);
    }
    int code = -1;
    if (word.rfind("0x", 0) == 0 && ToInt(word.substr(2), code, 16)) {
        return code;
    }
    return -1;
}

}  // namespace

bool BuildFontSheet(const std::vector<SourceLine>& lines, Picture& sheet, std::string& error) {
    int cellWidth = 16, cellHeight = 16, scale = 1;
    int firstCode = 32, lastCode = 159;
    std::uint32_t key = 0xFFFF00FF, ink = 0xFFFFFFFF, shade = 0xFFFFFFFF;
    bool started = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        const std::vector<std::string>& w = line.words;
        // The first word is read without a check, so every line passed in must hold at least one.
        if (w[0] == "cell" && w.size() == 3) {
            // Once a glyph is drawn the sheet's size is fixed, and a new cell size would misplace
            // the glyphs that follow.
            if (started || !ToInt(w[1], cellWidth) || !ToInt(w[2], cellHeight) || cellWidth <= 0 ||
                cellHeight <= 0) {
                return Fail(error, line, "bad cell size");
            }
        } else if (w[0] == "codes" && w.size() == 3) {
            if (started) {
                return Fail(error, line, "codes must come before the first glyph");
            }
            // The two layouts the bitmap font reads.
            if (w[1] == "32" && w[2] == "159") {
                firstCode = 32;
                lastCode = 159;
            } else if (w[1] == "0" && w[2] == "255") {
                firstCode = 0;
                lastCode = 255;
            } else {
                return Fail(error, line, "codes are '32 159' or '0 255'");
            }
        } else if (w[0] == "scale" && w.size() == 2) {
            // Unlike cell and codes, scale is accepted between glyphs and holds for those after
            // it.
            if (!ToInt(w[1], scale) || scale <= 0) {
                return Fail(error, line, "bad scale");
            }
        } else if ((w[0] == "key" || w[0] == "ink" || w[0] == "shade") && w.size() == 2) {
            // Ink and shade also apply from here on, while key is used just once, to fill the
            // sheet at the first glyph.
            std::uint32_t& target = w[0] == "key" ? key : w[0] == "ink" ? ink : shade;
            if (!ParseColour(w[1], target)) {
                return Fail(error, line, "bad colour");
            }
        } else if (w[0] == "glyph" && w.size() == 2) {
            if (!started) {
                sheet = Picture(cellWidth * 16, cellHeight * 16, key);
                started = true;
            }
            const int code = GlyphCode(w[1]);
            // Codes below 32 are refused in both layouts, even though the sheet for 0..255 has
            // cells for them.
            if (code < std::max(firstCode, 32) || code > lastCode) {
                return Fail(
                    error, line,
                    "glyph code out of 32.." + std::to_string(lastCode) +
                        (code > lastCode && code <= 255 ? " (codes 0 255 holds them all)" : ""));
            }
            // In the 32..159 layout 'A' (65) is the 33rd cell after the first: column 1, row 2. In
            // the 0..255 layout it lands in column 1, row 4.
            const int cellX = (code - firstCode) % 16 * cellWidth;
            const int cellY = (code - firstCode) / 16 * cellHeight;
            int y = 0;
            // Looks one line ahead and stops at the first line that is not a glyph row, leaving it
            // for the main loop. A glyph without rows keeps its cell blank.
            while (i + 1 < lines.size() && IsGlyphRow(lines[i + 1])) {
                const std::string& row = lines[++i].words[0];
                // The extra column is the left margin. A 16 x 16 cell at scale 2 takes rows of up
                // to 7 pixels, (7 + 1) * 2 = 16, and 8 rows.
                if ((static_cast<int>(row.size()) + 1) * scale > cellWidth ||
                    (y + 1) * scale > cellHeight) {
                    return Fail(error, lines[i], "glyph does not fit its cell");
                }
                for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                    if (row[x] != 'X') {
                        continue;
                    }
                    // At scale 3 the block's first two lines get ink and the last gets shade. At
                    // scale 1 the only line would be the last, so it stays ink.
                    for (int by = 0; by < scale; ++by) {
                        for (int bx = 0; bx < scale; ++bx) {
                            // One pixel of margin on the left keeps letters apart on the sheet.
                            sheet.At(cellX + scale + x * scale + bx, cellY + y * scale + by) =
                                by == scale - 1 && scale > 1 ? shade : ink;
                        }
                    }
                }
                ++y;
            }
        } else {
            return Fail(error, line, "cannot read '" + line.text + "'");
        }
    }
    if (!started) {
        error = "no glyphs";
        return false;
    }
    return true;
}

}  // namespace PixelArt
