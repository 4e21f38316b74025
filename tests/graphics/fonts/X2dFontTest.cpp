// Bitmap fonts: square sheets, letter font files, the atlas packer, drawing through the
// renderer contract, measuring and wrapping.
#include "graphics/fonts/X2dFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Environment.h"
#include "graphics/fonts/FontPacker.h"
#include "graphics/formats/ImageFormatManager.h"
#include "platform/DebugViewer.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;
using Vantor::FontPacker;
using Vantor::X2dFont;
using VantorTest::RecordingRenderer;

// Background of the test sheet: full red and blue with zero alpha. The ink has full alpha and no
// red, so it can't equal the key.
constexpr std::uint32_t kKey = 0x00FF00FF;

// An image loader that hands out one prepared sheet.
class SheetLoader : public Tamb::Graphic::IImageFormatManager {
public:
    ImageData sheet;
    std::string FormatName(const std::string&) override { return "Sheet"; }
    std::unique_ptr<ImageData> LoadImage(const std::string& path,
                                         Tamb::Graphic::CAbstractFormatInterface**) override {
        // The comparison is exact. Any other name gives null, which is how the tests play a
        // missing file.
        if (path != "sheet.tga") {
            return nullptr;
        }
        // The caller gets its own object, so the prepared sheet remains here for the next load.
        return std::make_unique<ImageData>(sheet);
    }
    std::unique_ptr<Tamb::Graphic::ImageList> LoadImages(
        const std::string&, Tamb::Graphic::CAbstractFormatInterface**) override {
        return nullptr;
    }
    bool SaveImage(const std::string&, const ImageData*) override { return false; }
};

std::string NextMessage(Platform::DebugViewerReceiver& viewer) {
    auto message = viewer.Receive(1000);
    if (!message) {
        return "<none>";
    }
    std::string text = message->bytes;
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

class SquareFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader.sheet.CreateData(256, 256, ImageFormat::X8R8G8B8);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                SetSheet(x, y, kKey);
            }
        }
        // The ink widths differ on purpose: 'A' covers 9 - 3 + 1 = 7 columns and 'I' covers 3, so
        // metrics taken from the wrong cell stand out.
        InkCell('A', 3, 9);
        InkCell('I', 6, 8);
        InkCell('g', 2, 12);
        environment.SetService("ImageLoader", &loader);
    }
    // Runs before the members are destroyed, so the environment drops its pointer while the loader
    // is still alive.
    void TearDown() override { environment.RemoveService("ImageLoader"); }

    void SetSheet(int x, int y, std::uint32_t argb) {
        // Four bytes per pixel match the 32-bit format chosen in SetUp. This must not be used
        // after the sheet has been converted to a narrower format.
        std::memcpy(loader.sheet.Row(y) + 4 * x, &argb, 4);
    }
    // Ink in columns from..to of the letter's 16 x 16 cell (sheet without flag 0x20).
    void InkCell(int code, int from, int to) {
        // 'A' is 65, so 33 / 16 gives row 2 and 33 % 16 gives column 1: its cell starts at (16,
        // 32).
        const int r = (code - 32) / 16, c = (code - 32) % 16;
        for (int x = from; x <= to; ++x) {
            // One inked row per cell is enough to give the letter its left and right edges.
            SetSheet(16 * c + x, 16 * r + 5, 0xFF000000u | static_cast<std::uint32_t>(x));
        }
    }

    SheetLoader loader;
    Tamb::Service::Environment environment;
    RecordingRenderer renderer;
};

TEST_F(SquareFontTest, CutsLettersFromTheSheet) {
    X2dFont font(&renderer, &environment);
    ASSERT_TRUE(font.LoadFontSquare("sheet.tga", 0, kKey));
    // The short layout starts at code 32, so its 128 cells cover codes 32 to 159. The three
    // lookups below test both edges.
    EXPECT_EQ(font.LetterCount(), 128u);
    EXPECT_EQ(font.Letter(31), nullptr);
    EXPECT_NE(font.Letter(159), nullptr);
    EXPECT_EQ(font.Letter(160), nullptr);
    EXPECT_EQ(font.Flags(), X2dFont::kSquare);
    EXPECT_EQ(font.CellWidth(), 16);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0]->path, "sheet.tga");
    EXPECT_EQ(renderer.textures[0]->key, kKey);

    const X2dFont::XLetter* a = font.Letter('A');
    ASSERT_NE(a, nullptr);
    // The ink starts in column 3 and is 7 wide, so the cut begins at 16 + 3 = 19 across. The
    // height stays that of the full cell, although one row has ink, which keeps letters aligned on
    // a line.
    EXPECT_EQ(a->leftOffset, 3);
    EXPECT_EQ(a->advance, 7);
    EXPECT_EQ(a->section.x, 16 * 1 + 3);
    EXPECT_EQ(a->section.y, 16 * 2);
    EXPECT_EQ(a->section.width, 7);
    EXPECT_EQ(a->section.height, 16);
    EXPECT_FLOAT_EQ(a->section.left, 19.0f / 256.0f);

    // A cell without ink has no edges to measure; it gets offset 0 and an advance of 8, half the
    // cell.
    const X2dFont::XLetter* blank = font.Letter('B');
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->leftOffset, 0);
    EXPECT_EQ(blank->advance, 8);

    // The space has an empty cell too, but takes its widths from 'I', so it advances 3 here and
    // not 8.
    const X2dFont::XLetter* space = font.Letter(' ');
    EXPECT_EQ(space->advance, font.Letter('I')->advance);
    EXPECT_EQ(space->section.width, font.Letter('I')->section.width);
}

TEST_F(SquareFontTest, FullSheetCoversAllCodes) {
    X2dFont font(&renderer, &environment);
    ASSERT_TRUE(font.LoadFontSquare("sheet.tga", X2dFont::kFullSheet, kKey));
    EXPECT_EQ(font.LetterCount(), 256u);
    // With this flag the cell number is the code itself, so control codes have letters too.
    EXPECT_NE(font.Letter(0), nullptr);
    // The cell that holds 'A' in the short layout is code 33 here.
    EXPECT_EQ(font.Letter(33)->advance, 7);
}

TEST_F(SquareFontTest, TextureFormatChoice) {
    struct Case {
        ImageFormat sheet;
        std::set<ImageFormat> supported;
        int flags;
        ImageFormat chosen;
    };
    // A supported sheet format is kept. Otherwise a substitute is picked, with Alpha8 ahead of
    // A4R4G4B4 when an A8R8G8B8 sheet could use both. With nothing supported, the sheet's own
    // format is requested all the same, even with kNeedsAlpha.
    const Case cases[] = {
        {ImageFormat::X8R8G8B8, {ImageFormat::X8R8G8B8}, 0, ImageFormat::X8R8G8B8},
        {ImageFormat::A8R8G8B8, {ImageFormat::A4R4G4B4}, 0, ImageFormat::A4R4G4B4},
        {ImageFormat::A8R8G8B8,
         {ImageFormat::Alpha8, ImageFormat::A4R4G4B4},
         0,
         ImageFormat::Alpha8},
        {ImageFormat::X8R8G8B8,
         {ImageFormat::A1R5G5B5},
         X2dFont::kAllowA1R5G5B5,
         ImageFormat::A1R5G5B5},
        {ImageFormat::X8R8G8B8, {}, X2dFont::kNeedsAlpha, ImageFormat::X8R8G8B8},
    };
    const ImageData original = loader.sheet;
    for (const Case& c : cases) {
        // ConvertSelfTo changes the sheet in place, so each case starts again from the original
        // and doesn't inherit losses from the conversion before it.
        loader.sheet = original;
        ASSERT_TRUE(loader.sheet.ConvertSelfTo(c.sheet));
        // A new renderer per case keeps the texture count at one.
        RecordingRenderer local;
        local.supported = c.supported;
        X2dFont font(&local, &environment);
        ASSERT_TRUE(font.LoadFontSquare("sheet.tga", c.flags, kKey));
        ASSERT_EQ(local.textures.size(), 1u);
        EXPECT_EQ(local.textures[0]->format, c.chosen) << static_cast<int>(c.sheet);
    }
}

TEST_F(SquareFontTest, FailuresReportAndKeepTheFontEmpty) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    X2dFont font(&renderer, &environment);
    EXPECT_FALSE(font.LoadFontSquare("missing.tga", 0, kKey));
    EXPECT_EQ(NextMessage(*viewer), "X2dFont::LoadFontSquare File missing.tga not found");
    // The sheet is found this time but its texture can't be made, and the font must not keep
    // letters that have nothing to draw from.
    renderer.failTextures = true;
    EXPECT_FALSE(font.LoadFontSquare("sheet.tga", 0, kKey));
    EXPECT_EQ(font.LetterCount(), 0u);
    // An environment without the "ImageLoader" service makes loading return false.
    Tamb::Service::Environment bare;
    X2dFont noLoader(&renderer, &bare);
    EXPECT_FALSE(noLoader.LoadFontSquare("sheet.tga", 0, kKey));
    // A square font is never rebuilt from its path.
    font.DrawText(0, 0, "A", 0xFFFFFFFF);
    EXPECT_EQ(NextMessage(*viewer), "CBasicFont::DrawText no letters");
}

TEST_F(SquareFontTest, MeasuresText) {
    X2dFont font(&renderer, &environment);
    ASSERT_TRUE(font.LoadFontSquare("sheet.tga", 0, kKey));
    const int a = font.Letter('A')->advance;
    const int i = font.Letter('I')->advance;
    struct Case {
        std::string text;
        int width;
    };
    // Spacing goes between letters and not after the last: "AI" is 7 + 2 + 3 = 12. Code 1 has no
    // letter and adds neither width nor spacing.
    const Case cases[] = {
        {"", 0}, {"A", a}, {"AI", a + i + 2}, {std::string("A\x01I", 3), a + i + 2}, {"\x01", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.TextWidth(c.text), c.width) << c.text;
    }
    // The empty text is measured as this sample, so a blank line still has a height. The sheet
    // ends at code 159, so the height comes from 'y' and 'g'.
    EXPECT_EQ(font.TextHeight(""), font.TextHeight("\xC4\xD6\xDC\xDFyg"));
    EXPECT_EQ(font.TextHeight("A"), 16);
    // Unlike empty text, a text without a single known letter has no height.
    EXPECT_EQ(font.TextHeight("\x01"), 0);
    EXPECT_EQ(font.LetterSpacing(), 2);
}

TEST_F(SquareFontTest, DrawsThroughTheRenderer) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    X2dFont font(&renderer, &environment);
    ASSERT_TRUE(font.LoadFontSquare("sheet.tga", 0, kKey));
    font.DrawText(10, 20, std::string("A\x01I", 3), 0xFFFFFFFF);
    EXPECT_EQ(NextMessage(*viewer), "DrawLetter Unused Letter 0x1");
    // The unknown character is reported but causes no drawing call.
    ASSERT_EQ(renderer.calls.size(), 2u);
    // Opaque white takes the keyed call; the half-transparent red further down takes the tinted
    // one.
    EXPECT_EQ(renderer.calls[0].what, "keyed");
    // The letter lands on the given x itself; its leftOffset of 3 isn't added.
    EXPECT_EQ(renderer.calls[0].x, 10);
    EXPECT_EQ(renderer.calls[0].y, 20);
    EXPECT_EQ(renderer.calls[0].key, kKey);
    EXPECT_EQ(renderer.calls[0].flags, 1);
    // 'A', its spacing, then the unknown character's spacing alone.
    EXPECT_EQ(renderer.calls[1].x, 10 + font.Letter('A')->section.width + 2 + 2);
    // The pen reaches 10 + 7 + 2 + 2 = 21 before 'I'. TextWidth counts nothing for the unknown
    // character, so from here on drawn and measured positions differ by 2.
    EXPECT_EQ(renderer.calls[1].section.x, font.Letter('I')->section.x);

    renderer.calls.clear();
    // Returns the letter's width of 7 without spacing, so a caller that draws letter by letter
    // adds the spacing itself.
    EXPECT_EQ(font.DrawLetter(0, 0, 'A', 0x80FF0000), font.Letter('A')->section.width);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].what, "tinted");
    EXPECT_EQ(renderer.calls[0].tint, 0x80FF0000u);
}

TEST_F(SquareFontTest, WrapsText) {
    X2dFont font(&renderer, &environment);
    ASSERT_TRUE(font.LoadFontSquare("sheet.tga", 0, kKey));
    // Shared by the calls below without being cleared, so the exact comparisons also require
    // WrapText to replace the old contents.
    std::vector<std::string> lines;
    // Widths 0 and 5 are narrower than the 7 of a lone 'A'. Wrapping must still come to an end
    // there and keep the forced break.
    for (int width : {0, 5, 1000}) {
        X2dFont::Box box{width, 0};
        // The text holds a backslash followed by an n, two characters that count as a line break;
        // the last case uses a real newline.
        font.WrapText("AI\\nIA", box, lines);
        ASSERT_GE(lines.size(), 2u) << width;
        if (width == 1000) {
            EXPECT_EQ(lines, (std::vector<std::string>{"AI", "IA"}));
            // The box works both ways: its width is the limit on entry, and on return it holds the
            // width of the text and the height of its lines.
            EXPECT_EQ(box.width, font.TextWidth("AI"));
            EXPECT_EQ(box.height, 2 * font.TextHeight(""));
        }
    }
    // The limit is 7 + 2 + 7 + 2 + 3 + 2 + 7 = 30, while "AA AA" needs 39. The second word fits in
    // part, but it must move down whole and not be split.
    X2dFont::Box box{font.TextWidth("AA A"), 0};
    font.WrapText("AA AA AA", box, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"AA", "AA", "AA"}));
    X2dFont::Box line{1000, 0};
    font.WrapText("one\ntwo", line, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

// ---- letter font files and the packer ----

std::string U32(std::uint32_t v) {
    // Low byte first, so 7 becomes 07 00 00 00. The braces build the string from single
    // characters, which keeps the zero bytes.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// A letter font file of Indexed8 letters; each letter's bytes are its code.
std::string LetterFile(const std::vector<std::tuple<int, int, int>>& letters) {
    std::string file;
    file += '\x03';
    file += static_cast<char>(ImageFormat::Indexed8);
    file += U32(static_cast<std::uint32_t>(letters.size()));
    file += U32(7);  // an unknown block kind is skipped
    // Kind 1 introduces the letters. The kind 7 before it has no payload here, so skipping it
    // means passing over its four bytes.
    file += U32(1);
    for (const auto& [code, w, h] : letters) {
        // Three numbers of four bytes, then w * h pixels of one byte each: a 3 x 2 letter takes 12
        // + 6 = 18 bytes.
        file += U32(static_cast<std::uint32_t>(code)) + U32(static_cast<std::uint32_t>(w)) +
                U32(static_cast<std::uint32_t>(h));
        file += std::string(static_cast<std::size_t>(w * h), static_cast<char>(code));
    }
    // A zero in the place of the next block kind ends the list.
    file += U32(0);
    return file;
}

TEST(FontPackerTest, SixteenBySixteenFillsTheAtlasExactly) {
    FontPacker packer(256, 256);
    // 16 columns by 16 rows of 16-pixel squares make 256, which uses up the whole area.
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(packer.Insert(16, 16, i)) << i;
    }
    // Not even one pixel is left. A refused insert must add no placement either, as the count
    // below checks.
    EXPECT_FALSE(packer.Insert(1, 1, 256));
    EXPECT_FALSE(packer.Insert(16, 16, 257));
    const auto places = packer.Placements();
    ASSERT_EQ(places.size(), 256u);
    // Counts how often each pixel is covered. Exactly 1 everywhere rules out overlaps and gaps
    // together.
    std::vector<int> covered(256 * 256, 0);
    for (const auto& p : places) {
        for (int y = p.y; y < p.y + p.height; ++y) {
            for (int x = p.x; x < p.x + p.width; ++x) {
                ++covered[static_cast<std::size_t>(y * 256 + x)];
            }
        }
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int c) { return c == 1; }));
    // Pre-order: the first strip runs left to right along the top.
    EXPECT_EQ(places[0].x, 0);
    EXPECT_EQ(places[1].x, 16);
    EXPECT_EQ(places[1].y, 0);
}

TEST(FontPackerTest, SplitsAlongTheLargerLeftover) {
    // The first piece leaves 7 columns and no rows, so the free area is 7 x 4 at x = 3. The next
    // two stack there at y 0 and 2, and 12 + 14 + 14 = 40 pixels fill the atlas.
    FontPacker packer(10, 4);
    ASSERT_TRUE(packer.Insert(3, 4, 1));  // a left column, the rest to its right
    ASSERT_TRUE(packer.Insert(7, 2, 2));
    ASSERT_TRUE(packer.Insert(7, 2, 3));
    EXPECT_FALSE(packer.Insert(1, 1, 4));
    const auto places = packer.Placements();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].x, 3);
    EXPECT_EQ(places[1].y, 0);
    EXPECT_EQ(places[2].y, 2);
}

TEST(LetterFontTest, LoadsPacksAndUploads) {
    const std::string dir = VantorTest::MakeScratchDir("letterfont");
    // The letters come out of order and 66 appears twice with different sizes, so sorting and
    // replacement are both tested.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "a.fnt",
                                           LetterFile({{66, 4, 5}, {65, 3, 2}, {66, 2, 2}})));
    RecordingRenderer renderer;
    // A letter font reads its file without the image loader, so it needs no environment.
    X2dFont font(&renderer, nullptr);
    ASSERT_TRUE(font.LoadFont(dir + "a.fnt", 0, 0));
    EXPECT_EQ(font.LetterCount(), 2u);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0]->format, ImageFormat::Alpha8);
    const X2dFont::XLetter* a = font.Letter('A');
    const X2dFont::XLetter* b = font.Letter('B');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Ascending codes: 'A' (3 x 2) first at the origin, the later 'B' (2 x 2) replaced the
    // first one.
    EXPECT_EQ(a->section.x, 0);
    EXPECT_EQ(a->section.y, 0);
    EXPECT_EQ(a->advance, 3);
    EXPECT_EQ(b->section.width, 2);
    const ImageData& atlas = renderer.textures[0]->uploaded;
    ASSERT_EQ(atlas.Format(), ImageFormat::Alpha8);
    // The last pixel of 'A', at column 2 and row 1. Each letter's pixels hold its own code, so a
    // letter copied to the wrong place is noticed; the Indexed8 bytes arrive unchanged as Alpha8.
    EXPECT_EQ(atlas.GetPixelValue(2, 1), 'A');
    EXPECT_EQ(atlas.GetPixelValue(b->section.x + 1, b->section.y + 1), 'B');
    // Atlas space outside the letters must be zero.
    EXPECT_EQ(atlas.GetPixelValue(200, 200), 0u);

    renderer.calls.clear();
    font.DrawText(0, 0, "AB", 0xFFFFFFFF);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[1].x, 3 + 2);
}

TEST(LetterFontTest, FullAtlasReportsTheLetter) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    std::vector<std::tuple<int, int, int>> letters;
    // One letter more than the 256 that fit. Packing goes by ascending code, so 256 is the one
    // reported, and the letters already placed are dropped with it.
    for (int code = 0; code < 257; ++code) {
        letters.emplace_back(code, 16, 16);
    }
    const std::string dir = VantorTest::MakeScratchDir("letterfont-full");
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "full.fnt", LetterFile(letters)));
    RecordingRenderer renderer;
    X2dFont font(&renderer, nullptr);
    EXPECT_FALSE(font.LoadFont(dir + "full.fnt", 0, 0));
    EXPECT_EQ(NextMessage(*viewer), "Failed to insert section (Letter 256), Section full!");
    EXPECT_EQ(font.LetterCount(), 0u);
}

TEST(LetterFontTest, BrokenFilesAndRebuildOnDraw) {
    const std::string dir = VantorTest::MakeScratchDir("letterfont-broken");
    RecordingRenderer renderer;
    X2dFont font(&renderer, nullptr);
    const std::string good = LetterFile({{65, 3, 2}});
    // An empty file, a wrong first byte, a file cut in the middle of the letter's width, a format
    // byte of 0, and a letter whose sides multiply to about 2^48, too large for 32 bits, with no
    // pixels behind it.
    const std::string broken[] = {
        "",
        "\x02",
        good.substr(0, 20),
        std::string("\x03\x00", 2) + U32(1) + U32(1),
        std::string("\x03\x01", 2) + U32(1) + U32(1) + U32(65) + U32(0xFFFFFF) + U32(0xFFFFFF),
    };
    for (const std::string& bytes : broken) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "b.fnt", bytes));
        // The result isn't checked; what counts is that no letters remain. The same font is used
        // throughout, so a failed load must not disturb the next.
        font.LoadFont(dir + "b.fnt", 0, 0);
        EXPECT_EQ(font.LetterCount(), 0u);
    }
    EXPECT_FALSE(font.LoadFont(dir + "none.fnt", 0, 0));
    // A file font with no letters rebuilds itself from its path when asked to draw.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "b.fnt", good));
    // The last load named none.fnt, yet b.fnt is rebuilt: a file that can't be opened doesn't
    // replace the remembered path. The same call then goes on to draw the letter.
    font.DrawText(0, 0, "A", 0xFFFFFFFF);
    EXPECT_EQ(font.LetterCount(), 1u);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

}  // namespace
