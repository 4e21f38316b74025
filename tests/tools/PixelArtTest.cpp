// pixelart: sprite sheets and the font sheet from text grids. Small sources show the palette,
// the colour key, mirrored sprites, where the letters land, and that every mistake in a source
// is reported with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontSheet.h"
#include "SpriteSheet.h"
#include "graphics/ImageData.h"
#include "graphics/formats/FormatTGA.h"
#include "tests/support/TestSupport.h"

namespace {

using PixelArt::Picture;
using PixelArt::SourceLine;

// Opaque colours as 0xAARRGGBB. Most sources write six digits, RRGGBB, and the tool adds the full
// alpha.
constexpr std::uint32_t kKey = 0xFFFF00FF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// The source as the tool reads it from a file.
std::vector<SourceLine> Source(const std::string& text) {
    // A real file in a fresh folder takes the text through ReadSource, so its splitting and line
    // numbers are under test as well.
    const std::string path = VantorTest::MakeScratchDir("pixelart") + "source.txt";
    EXPECT_TRUE(VantorTest::WriteFileBytes(path, text));
    std::vector<SourceLine> lines;
    std::string error;
    // EXPECT, because GoogleTest's ASSERT macros work only in functions that return void.
    EXPECT_TRUE(PixelArt::ReadSource(path, lines, error)) << error;
    return lines;
}

// Hands back the message of a build that must fail; a source that is accepted counts as a test
// failure and is printed.
std::string SpriteError(const std::string& text) {
    Picture sheet;
    std::vector<PixelArt::SpritePlacement> placements;
    std::string error;
    EXPECT_FALSE(PixelArt::BuildSpriteSheet(Source(text), sheet, placements, error)) << text;
    return error;
}

std::string FontError(const std::string& text) {
    Picture sheet;
    std::string error;
    EXPECT_FALSE(PixelArt::BuildFontSheet(Source(text), sheet, error)) << text;
    return error;
}

// Left covers columns 0 to 3 of rows 1 and 2. Right holds the same rows backwards from column 4,
// so rrb. becomes .brr and r... becomes ...r; a dot is the key colour.
TEST(PixelArtSprites, PaletteKeyAndMirroredHalves) {
    Picture sheet;
    std::vector<PixelArt::SpritePlacement> placements;
    std::string error;
    // The source also covers a whole comment line, a comment after a colour, and a colour written
    // with 0x and its alpha.
    ASSERT_TRUE(PixelArt::BuildSpriteSheet(Source("# a comment line\n"
                                                  "sheet 8 4\n"
                                                  "key FF00FF\n"
                                                  "colour . key\n"
                                                  "colour r FF0000   # red\n"
                                                  "colour b 0xFF0000FF\n"
                                                  "sprite Left 0 1\n"
                                                  "rrb.\n"
                                                  "r...\n"
                                                  "mirror Right 4 1 Left\n"),
                                           sheet, placements, error))
        << error;
    ASSERT_EQ(sheet.width, 8);
    ASSERT_EQ(sheet.height, 4);
    const std::vector<std::uint32_t> expected = {
        kKey, kKey, kKey,  kKey, kKey, kKey,  kKey, kKey,  //
        kRed, kRed, kBlue, kKey, kKey, kBlue, kRed, kRed,  //
        kRed, kKey, kKey,  kKey, kKey, kKey,  kKey, kRed,  //
        kKey, kKey, kKey,  kKey, kKey, kKey,  kKey, kKey,
    };
    EXPECT_EQ(sheet.pixels, expected);
    // A mirrored sprite gets a placement of its own, with the size of its source: two rows of four
    // give 4 x 2.
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[1].name, "Right");
    EXPECT_EQ(std::vector<int>(
                  {placements[1].x, placements[1].y, placements[1].width, placements[1].height}),
              std::vector<int>({4, 1, 4, 2}));
}

TEST(PixelArtSprites, MistakesAreReportedWithTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"# comment\n\nsheet x 8\n", "line 3: bad sheet size"},
        {"sheet 0 8\n", "line 1: bad sheet size"},
        {"sheet 8 8\nkey zz\n", "line 2: bad key colour"},
        {"sheet 8 8\ncolour a 12345\n", "line 2: bad colour"},
        {"sheet 8 8\ncolour a FF0000\nsprite S 0 0\n", "line 3: sprite S has no rows"},
        {"sheet 8 8\ncolour a FF0000\nsprite S 0 0\naa\na\n", "line 5: row of S is 1 wide, not 2"},
        {"sheet 8 8\ncolour a FF0000\nsprite S 0 0\naa\nab\n", "line 5: unknown colour 'b'"},
        {"sheet 4 4\ncolour a FF0000\nsprite S 3 3\naa\n", "line 3: S does not fit on the sheet"},
        {"sheet 8 8\nsprite S x 0\n", "line 2: bad sprite position"},
        {"sheet 8 8\nmirror M 0 0 Nope\n", "line 2: unknown sprite Nope"},
        {"sheet 8 8\nbogus words\n", "line 2: cannot read 'bogus words'"},
        {"colour a FF0000\n", "no sheet size given"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpriteError(c.source), c.error) << c.source;
    }
}

TEST(PixelArtFont, LettersLandInTheirCellsWithMarginAndShade) {
    Picture sheet;
    std::string error;
    // Unlike a sprite, a glyph may have no rows: space stays blank.
    ASSERT_TRUE(PixelArt::BuildFontSheet(Source("cell 8 8\n"
                                                "scale 2\n"
                                                "key FF00FF\n"
                                                "ink FF0000\n"
                                                "shade 0000FF\n"
                                                "glyph space\n"
                                                "glyph A\n"
                                                "X.\n"
                                                ".X\n"),
                                         sheet, error))
        << error;
    // Sixteen cells a row, letters from 32: 'A' (65) is cell 1 of row 2.
    ASSERT_EQ(sheet.width, 128);
    // Sixteen rows of eight pixels, though 32..159 fills only eight rows. The cell size is in
    // sheet pixels, and scale does not enlarge it.
    ASSERT_EQ(sheet.height, 128);
    const int cellX = 8, cellY = 16;
    // Each glyph pixel is a 2 x 2 block, one block of margin on the left, the lower row shaded.
    const struct {
        int x, y;
        std::uint32_t colour;
    } pixels[] = {
        {cellX + 1, cellY, kKey},      {cellX + 2, cellY, kRed},      {cellX + 3, cellY, kRed},
        {cellX + 2, cellY + 1, kBlue}, {cellX + 3, cellY + 1, kBlue}, {cellX + 4, cellY, kKey},
        {cellX + 4, cellY + 2, kRed},  {cellX + 5, cellY + 3, kBlue}, {cellX + 2, cellY + 2, kKey},
    };
    // Grid pixel (column, row) starts at cellX + 2 * (column + 1), cellY + 2 * row, so the X at
    // (1, 1) begins at cellX + 4, cellY + 2.
    for (const auto& p : pixels) {
        EXPECT_EQ(sheet.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    // Ink and shade both count: two grid pixels of 2 x 2 make 8.
    int inked = 0;
    for (std::uint32_t pixel : sheet.pixels) {
        inked += pixel != kKey ? 1 : 0;
    }
    EXPECT_EQ(inked, 8) << "a blank space and two blocks of 'A'";
}

TEST(PixelArtFont, MistakesAreReportedWithTheirLine) {
    // The margin counts towards the width: XXXX needs 5 pixels, so a cell of 4 is too narrow. A
    // third row in a cell two high is refused at that row. cell 4 4 is a valid size, but not after
    // a glyph line.
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"ink red\n", "line 1: bad colour"},
        {"cell x 8\n", "line 1: bad cell size"},
        {"cell 8 8\nscale 0\n", "line 2: bad scale"},
        {"glyph 0x20\ncell 4 4\n", "line 2: bad cell size"},
        {"glyph 0x1F\n", "line 1: glyph code out of 32..159"},
        {"glyph 0xZZ\n", "line 1: glyph code out of 32..159"},
        {"cell 4 4\n\nglyph A\nXXXX\n", "line 4: glyph does not fit its cell"},
        {"cell 8 2\nglyph A\nX\nX\nX\n", "line 5: glyph does not fit its cell"},
        {"glyph A\nXoX\n", "line 2: cannot read 'XoX'"},
        {"cell 8 8\n", "no glyphs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontError(c.source), c.error) << c.source;
    }
}

TEST(PixelArtTga, TheEngineReadsWhatTheToolWrites) {
    // Uneven sides, marks in opposite corners and four different channel bytes make a swapped
    // size, a flipped image, mixed-up channels or a lost alpha show.
    Picture picture(3, 2, kKey);
    picture.At(0, 0) = kRed;
    picture.At(2, 1) = 0x80123456;
    const std::string path = VantorTest::MakeScratchDir("pixelart-tga") + "out.tga";
    ASSERT_TRUE(PixelArt::WriteTga(path, picture));
    const std::string bytes = VantorTest::ReadFileBytes(path);
    const auto image = Tamb::Graphic::CFormatTGA::Decode(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Stops before the loop when decoding failed; image is tested before it is dereferenced.
    ASSERT_TRUE(image && image->Width() == 3 && image->Height() == 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image->GetPixel(x, y), picture.At(x, y)) << x << "," << y;
        }
    }
    // A path in a folder that does not exist must give false.
    EXPECT_FALSE(PixelArt::WriteTga("/nonexistent/folder/out.tga", picture));
}

}  // namespace
