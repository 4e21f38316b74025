// Letter sheets from glyph sources: where each code lands in the two layouts the bitmap font
// reads (32..159 in the top rows; every ISO-8859-1 code), and sources the tool refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FontSheet.h"

namespace {

using PixelArt::Picture;
using PixelArt::SourceLine;

// The tool's defaults for background and ink, as 0xAARRGGBB: the sources below have no key or ink
// line.
constexpr std::uint32_t kKey = 0xFFFF00FF;
constexpr std::uint32_t kInk = 0xFFFFFFFF;

// Source text as the reader gives it: one line per entry, split into words.
std::vector<SourceLine> Source(const std::vector<std::string>& text) {
    std::vector<SourceLine> lines;
    for (const std::string& line : text) {
        SourceLine source;
        source.number = static_cast<int>(lines.size()) + 1;
        source.text = line;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            source.words.push_back(word);
        }
        lines.push_back(source);
    }
    return lines;
}

// A one-pixel glyph for the code: its ink lands one pixel right of the cell's corner.
std::vector<std::string> Sheet(const std::string& codes, const std::string& glyph) {
    std::vector<std::string> text = {"cell 8 8"};
    if (!codes.empty()) {
        text.push_back("codes " + codes);
    }
    text.push_back("glyph " + glyph);
    text.push_back("X");
    return text;
}

// A cell's index is the code less the layout's first code, sixteen to a row: 0x9F is 159 - 32 =
// 127, column 15 of row 7, while with 0 255 the letter A stays 65, column 1 of row 4.
TEST(FontSheetTest, EachCodeLandsInItsLayoutsCell) {
    const struct {
        const char* codes;
        const char* glyph;
        int column, row;
    } kCases[] = {
        {"", "A", 1, 2},  // 65 - 32
        {"32 159", "0x9F", 15, 7}, {"", "space", 0, 0},      {"0 255", "A", 1, 4},
        {"0 255", "space", 0, 2},  {"0 255", "0xC4", 4, 12}, {"0 255", "0xDC", 12, 13},
        {"0 255", "0xFF", 15, 15},
    };
    for (const auto& c : kCases) {
        Picture sheet;
        std::string error;
        ASSERT_TRUE(PixelArt::BuildFontSheet(Source(Sheet(c.codes, c.glyph)), sheet, error))
            << c.glyph << ": " << error;
        EXPECT_EQ(sheet.width, 128);
        EXPECT_EQ(sheet.height, 128) << "sixteen rows of cells in both layouts";
        // Exactly one inked pixel on the whole sheet shows that the glyph was not also drawn in
        // another cell.
        int inked = 0;
        for (std::uint32_t pixel : sheet.pixels) {
            inked += pixel == kInk ? 1 : 0;
        }
        EXPECT_EQ(inked, 1) << c.glyph;
        EXPECT_EQ(sheet.At(c.column * 8 + 1, c.row * 8), kInk) << c.codes << " " << c.glyph;
        EXPECT_EQ(sheet.At(c.column * 8, c.row * 8), kKey);
    }
}

// Codes below 32 are refused even with 0 255, though that layout has cells for them, and an
// unreadable code such as 0xZZ gets the same range message. The hint about 0 255 appears here for
// codes which that layout would hold. A codes line after a glyph is refused at its own line.
TEST(FontSheetTest, RefusesCodesOutsideItsLayoutAndMalformedLines) {
    const struct {
        std::vector<std::string> text;
        const char* message;
    } kCases[] = {
        {Sheet("", "0xC4"), "line 2: glyph code out of 32..159 (codes 0 255 holds them all)"},
        {Sheet("32 159", "0xA0"), "line 3: glyph code out of 32..159 (codes 0 255 holds them all)"},
        {Sheet("0 255", "0x1F"), "line 3: glyph code out of 32..255"},
        {Sheet("0 255", "0x100"), "line 3: glyph code out of 32..255"},
        {Sheet("0 255", "0xZZ"), "line 3: glyph code out of 32..255"},
        {Sheet("0 200", "A"), "line 2: codes are '32 159' or '0 255'"},
        {{"glyph A", "X", "codes 0 255"}, "line 3: codes must come before the first glyph"},
    };
    for (const auto& c : kCases) {
        Picture sheet;
        std::string error;
        EXPECT_FALSE(PixelArt::BuildFontSheet(Source(c.text), sheet, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
