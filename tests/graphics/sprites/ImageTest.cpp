// Sprites: line sizes, run lists, conversion, files and drawing onto pages.
#include "graphics/Common/Grafik/Image/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/Palette.h"
#include "graphics/pages/GFXPage.h"
#include "platform/DebugViewer.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Graphic::GFXPage;
using Tamb::Graphic::Image;

// A page over its own zeroed memory.
struct TestPage {
    explicit TestPage(int w, int h, int depth) {
        page.Init(nullptr, w, h, depth);
        // The pitch is known only after Init, and the buffer is sized from it rather than from the
        // width, so padded lines fit as well. SetData comes last because assign allocates the
        // storage it points to.
        memory.assign(static_cast<std::size_t>(page.Pitch()) * h, 0);
        page.SetData(memory.data());
    }
    GFXPage page;
    std::vector<std::uint8_t> memory;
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

TEST(ImageTest, LineSizes) {
    struct Case {
        unsigned depth, width;
        std::size_t line;
    };
    // Lines round up to whole bytes and get no further padding: three pixels at 4 bits are 12 bits
    // and take 2 bytes, nine at 1 bit take 2, and three at 24 bits stay at 9.
    const Case cases[] = {{1, 3, 1}, {4, 3, 2},  {15, 3, 6},  {16, 3, 6}, {2, 5, 2},
                          {8, 3, 3}, {24, 3, 9}, {32, 3, 12}, {1, 9, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Image::LineSizeOf(c.depth, c.width), c.line) << c.depth << "/" << c.width;
    }
}

TEST(ImageTest, CompressWritesRunBytes) {
    struct Case {
        int opaque, transparent;
        std::vector<std::uint8_t> bytes;
    };
    // Each row starts with the count of its run bytes, low byte first. A run byte holds up to 127
    // pixels, with the top bit set for transparent ones: 130 opaque and 70 transparent give 0x7F,
    // 0x03 and 0x80 + 70 = 0xC6. A row of one kind throughout shrinks to a single byte, 0x00 for
    // opaque or 0x80 for transparent.
    const Case cases[] = {
        {0, 200, {1, 0, 0x80}},     {130, 70, {3, 0, 0x7F, 0x03, 0xC6}}, {200, 0, {1, 0, 0x00}},
        {3, 2, {2, 0, 0x03, 0x82}}, {254, 1, {3, 0, 0x7F, 0x7F, 0x81}},
    };
    for (const Case& c : cases) {
        Image image(c.opaque + c.transparent, 1, 16);
        image.SetTransparentColour(0xFF00FF);
        for (int x = 0; x < c.opaque + c.transparent; ++x) {
            // The key is read back from the image because pixels need it in the image's own
            // format, not as the RGB value set above.
            image.PutPixel(x, 0, x < c.opaque ? 0x1234 : image.TransparentColour());
        }
        // Passing false only measures: the size is returned, but no list is stored. Passing true
        // returns the same size and keeps the list.
        EXPECT_EQ(image.Compress(false), c.bytes.size());
        EXPECT_EQ(image.CompressListSize(), 0u);
        ASSERT_EQ(image.Compress(true), c.bytes.size());
        const std::vector<std::uint8_t> list(image.CompressList(),
                                             image.CompressList() + image.CompressListSize());
        EXPECT_EQ(list, c.bytes) << c.opaque << "+" << c.transparent;
    }
}

TEST(ImageTest, TransparentColourPerDepth) {
    Image i15(1, 1, 15);
    i15.SetTransparentColour(0xFF00FF);
    // Red and blue at 31 of 31 give 0x7C00 + 0x001F. The way back scales 31 up to 255, so the RGB
    // value returns unchanged.
    EXPECT_EQ(i15.TransparentColour(), 0x7C1Fu);
    EXPECT_EQ(i15.TransparentRGB(), 0xFF00FFu);
    Image i16(1, 1, 16);
    i16.SetTransparentColour(0x00FF00);
    EXPECT_EQ(i16.TransparentColour(), 0x07E0u);
    // At 8 bits the key is a palette index, here 3, so its RGB value can only come from a palette.
    Image i8(1, 1, 8, 0, 3);
    Tamb::Graphic::Palette palette;
    palette.SetColor(3, 1, 2, 3);
    EXPECT_EQ(i8.TransparentRGB(&palette), 0x010203u);
}

TEST(ImageTest, ConvertBetweenDepths) {
    struct Case {
        int from, to;
        std::uint32_t in, out;
    };
    // Channels are rescaled, and the rounding depends on the pair of depths. From 15 to 24 bits,
    // 31 becomes 255, but from 16 bits the channels are only shifted: 31 x 8 = 0xF8 and 63 x 4 =
    // 0xFC. Going from 32 to 24 drops the top byte.
    const Case cases[] = {
        {15, 16, 0x7FFF, 0xFFFF},       {15, 16, 0x0020, 0x0040},  // green (1 x 63 + 15) / 31 = 2
        {16, 15, 0xFFFF, 0x7FFF},       {16, 15, 0x0060, 0x0020},
        {16, 24, 0xFFFF, 0xF8FCF8},  // no bit replication
        {15, 24, 0x7C00, 0xFF0000},     {15, 32, 0x001F, 0x0000FF},
        {24, 16, 0xFFFFFF, 0xFFFF},     {24, 15, 0x808080, 0x4210},
        {32, 24, 0x12345678, 0x345678}, {24, 32, 0x345678, 0x345678},
    };
    for (const Case& c : cases) {
        Image image(2, 1, c.from);
        // The second pixel is used so that a wrong pixel step in either format shows up; pixel 0
        // would sit at offset 0 at any depth.
        image.PutPixel(1, 0, c.in);
        ASSERT_TRUE(image.Convert(c.to)) << c.from << "->" << c.to;
        EXPECT_EQ(image.Depth(), static_cast<unsigned>(c.to));
        EXPECT_EQ(image.GetPixel(1, 0), c.out) << c.from << "->" << c.to;
    }
}

TEST(ImageTest, ConvertFailuresLeaveTheImage) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    Image image(2, 1, 8);
    image.PutPixel(0, 0, 7);
    // An 8-bit image holds indices, so without a palette there are no colours to convert to. The
    // refusal must leave both depth and pixels as they were.
    EXPECT_FALSE(image.Convert(24));
    EXPECT_EQ(NextMessage(*viewer), "Fehler: Image.Convert No Palette (8 to 24).");
    EXPECT_EQ(image.Depth(), 8u);
    EXPECT_EQ(image.GetPixel(0, 0), 7u);
    Image i16(1, 1, 16);
    EXPECT_FALSE(i16.Convert(32));
    EXPECT_EQ(NextMessage(*viewer), "Fehler: Image.Convert Baustelle (16 to 32).");
    // No message may be sent here: messages arrive in order, so a stray one would be read in place
    // of the one expected for the 4-bit image.
    EXPECT_FALSE(i16.Convert(16));  // same depth: nothing, 0
    Image i4(1, 1, 4);
    EXPECT_FALSE(i4.Convert(8));
    EXPECT_EQ(NextMessage(*viewer), "Fehler: Image.Convert Unsupported Format 4.");
}

TEST(ImageTest, ConvertFrom8BitTakesPaletteAndKey) {
    Tamb::Graphic::Palette palette;
    palette.SetColor(2, 255, 0, 255);
    palette.SetColor(5, 0, 255, 0);
    // The key is index 2, which the palette maps to magenta. Convert has to translate the key
    // along with the pixels, or the transparent pixels would turn opaque.
    Image image(2, 1, 8, 0, 2);
    image.PutPixel(0, 0, 5);
    image.PutPixel(1, 0, 2);
    ASSERT_TRUE(image.Convert(16, &palette));
    EXPECT_EQ(image.GetPixel(0, 0), 0x07E0u);
    EXPECT_EQ(image.TransparentColour(), 0xF81Fu);
}

TEST(ImageTest, SaveAndLoadWithRunListAndPalette) {
    const std::string dir = VantorTest::MakeScratchDir("image-files");
    Image image(5, 2, 16);
    image.SetTransparentColour(0xFF00FF);
    image.PutPixel(0, 0, 0x1234);
    image.PutPixel(1, 0, image.TransparentColour());
    // The run list has to exist before Save is asked to write it.
    image.Compress(true);
    Tamb::Graphic::Palette palette;
    palette.SetColor(1, 9, 8, 7);
    ASSERT_EQ(image.Save(dir + "a.igf", true, &palette), 1);
    const std::string bytes = VantorTest::ReadFileBytes(dir + "a.igf");
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[1], 16);
    // 14 bytes of header, 5 x 2 pixels at two bytes, 4 bytes ahead of the run list, the list, one
    // more byte, and 256 palette entries of three bytes.
    EXPECT_EQ(bytes.size(), 14 + 20 + 4 + image.CompressListSize() + 1 + 768);
    // The palette is the last 768 bytes, so offset 3 in it is the red value of entry 1.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[bytes.size() - 768 + 3]), 9);

    Image loaded;
    ASSERT_EQ(loaded.Load(dir + "a.igf"), 1);
    EXPECT_EQ(loaded.Width(), 5u);
    EXPECT_EQ(loaded.Depth(), 16u);
    EXPECT_EQ(loaded.TransparentColour(), image.TransparentColour());
    EXPECT_EQ(loaded.GetPixel(0, 0), 0x1234u);
    // The sizes must agree before the lists are compared, since each string below is built from
    // its own size.
    ASSERT_EQ(loaded.CompressListSize(), image.CompressListSize());
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(loaded.CompressList()),
                    loaded.CompressListSize()),
        std::string(reinterpret_cast<const char*>(image.CompressList()), image.CompressListSize()));

    // The image still holds its run list, but without the extra arguments Save writes the plain
    // kind, 1 instead of 7.
    ASSERT_EQ(image.Save(dir + "b.igf"), 1);
    EXPECT_EQ(VantorTest::ReadFileBytes(dir + "b.igf")[0], 1);
}

TEST(ImageTest, BrokenFilesFailCleanly) {
    const std::string dir = VantorTest::MakeScratchDir("image-broken");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A full header is 14 bytes. The huge case claims 65535 x 65535 pixels at 32 bits with no data
    // behind it. The last case has its single pixel but then announces 65535 list bytes and ends.
    // Explicit lengths are needed because the strings contain zero bytes.
    const Case cases[] = {
        {"empty", ""},
        {"header only", std::string("\x01\x10\x01\x00\x00\x00", 6)},
        {"huge size", std::string("\x01\x20\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 14)},
        {"bad depth", std::string("\x01\x07\x01\x00\x00\x00\x02\x00\x02\x00\x00\x00\x00\x00"
                                  "ab",
                                  16)},
        {"list too long",
         std::string("\x05\x08\x01\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00x\xFF\xFF\x00\x00",
                     19)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "f.igf", c.bytes));
        // A new image for each case keeps leftovers of one failed load out of the next.
        Image image;
        EXPECT_EQ(image.Load(dir + "f.igf"), 0) << c.name;
    }
    Image missing;
    EXPECT_EQ(missing.Load(dir + "nothing-here.igf"), 0);
}

TEST(ImageTest, BtnAndTgaFiles) {
    const std::string dir = VantorTest::MakeScratchDir("image-btn");
    // 2 x 1 pixels at 16 bits (read as 15).
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "a.btn",
                                           std::string("\x02\x00\x01\x00\x34\x12\x78\x56", 8)));
    Image btn;
    // The file holds only width, height and pixels, so the depth is passed in. Pixels are stored
    // low byte first: 0x34 0x12 is 0x1234.
    ASSERT_EQ(btn.LoadBTN(dir + "a.btn", 16), 1);
    EXPECT_EQ(btn.Depth(), 15u);
    EXPECT_EQ(btn.GetPixel(1, 0), 0x5678u);

    // Uncompressed 24-bit TGA, 1 x 2, bottom row first.
    std::string tga(18, '\0');
    // Type 2 is uncompressed true colour; bytes 12 and 14 are the low bytes of width and height,
    // and byte 16 is the depth.
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 2;
    tga[16] = 24;
    tga += std::string("\x01\x02\x03\x04\x05\x06", 6);
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "a.tga", tga));
    Image image;
    ASSERT_EQ(image.LoadTGA(dir + "a.tga"), 1);
    // The first row in the file is the lowest on screen, so it ends up at y = 1. Its bytes are
    // blue, green, red, hence 01 02 03 reads as 0x030201.
    EXPECT_EQ(image.GetPixel(0, 1), 0x030201u);
    EXPECT_EQ(image.GetPixel(0, 0), 0x060504u);
}

// Sprite TGAs are read row by row from the file; a header alone must not reserve the pixels.
TEST(ImageTest, TgaHeadersBeyondTheBoundsAreRefused) {
    const std::string dir = VantorTest::MakeScratchDir("image-tga-hostile");
    struct Case {
        const char* name;
        int width;
        int height;
        int depth;
        bool loads;
    };
    // Every file carries just three bytes after the header. 16384 is the longest side accepted, so
    // 16385 fails on its size alone, while 16384 x 16384 passes that bound and fails for lack of
    // data. The 100 x 100 image needs 30000 bytes and still loads, so a modest shortfall is
    // tolerated.
    const Case cases[] = {
        {"largest 32-bit", 65535, 65535, 32, false},
        {"wider than the side bound", 16385, 1, 8, false},
        {"at the side bound, rows the file cannot hold", 16384, 16384, 8, false},
        {"cut short within the margin", 100, 100, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tga(18, '\0');
        tga[2] = 2;
        // Sizes are split into low and high byte: 16385 is 0x4001 and is stored as 0x01, 0x40.
        tga[12] = static_cast<char>(c.width);
        tga[13] = static_cast<char>(c.width >> 8);
        tga[14] = static_cast<char>(c.height);
        tga[15] = static_cast<char>(c.height >> 8);
        tga[16] = static_cast<char>(c.depth);
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "h.tga", tga + "abc"));
        Image image;
        EXPECT_EQ(image.LoadTGA(dir + "h.tga") == 1, c.loads);
        // A refused file must also leave no pixel buffer behind, not just return a failure.
        EXPECT_EQ(image.GetData() != nullptr, c.loads);
    }
}

TEST(ImageTest, FromAndToImageData) {
    Tamb::Graphic::ImageData data;
    ASSERT_TRUE(data.CreateData(3, 2, Tamb::Graphic::ImageFormat::X1R5G5B5, 16));
    // Two bytes per pixel put byte 4 at the low half of pixel 2, so GetPixel(2, 1) yields 0x00AB.
    data.Row(1)[4] = 0xAB;
    Image image(data);
    EXPECT_EQ(image.Depth(), 15u);
    EXPECT_EQ(image.Width(), 3u);
    EXPECT_EQ(image.GetPixel(2, 1), 0xABu);
    auto back = image.ToImageData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Format(), Tamb::Graphic::ImageFormat::X1R5G5B5);
    EXPECT_EQ(back->Row(1)[4], 0xAB);

    Tamb::Graphic::ImageData alpha4;
    ASSERT_TRUE(alpha4.CreateData(1, 1, Tamb::Graphic::ImageFormat::A4R4G4B4));
    // A constructor has no return value, so a format the image cannot hold shows up as a null data
    // pointer.
    Image refused(alpha4);
    EXPECT_EQ(refused.GetData(), nullptr);
}

TEST(ImageTest, CopyAndSubImage) {
    Image image(4, 3, 32, 77, 5);
    image.PutPixel(3, 2, 0xAABBCCDD);
    image.Compress(true);
    Image copy(image);
    EXPECT_EQ(copy.Spare(), 77u);
    EXPECT_EQ(copy.GetPixel(3, 2), 0xAABBCCDDu);
    EXPECT_EQ(copy.CompressListSize(), image.CompressListSize());
    // Self-assignment must not release the pixels before copying them. The reference keeps
    // compilers from warning about an obvious copy = copy.
    Image& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetPixel(3, 2), 0xAABBCCDDu);
    // The 5 x 5 cut starts at (2, 1) and overlaps the 4 x 3 source in only 2 x 2 pixels. Source
    // (3, 2) moves to (1, 1), and whatever lies outside the source becomes 0.
    auto sub = image.SubImage(2, 1, 5, 5);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Width(), 5u);
    EXPECT_EQ(sub->GetPixel(1, 1), 0xAABBCCDDu);
    EXPECT_EQ(sub->GetPixel(4, 4), 0u);
    // Column 4 is already past the last one, so nothing overlaps and no image is returned.
    EXPECT_FALSE(image.SubImage(4, 0, 1, 1));
}

// ---- drawing onto pages ----

Image Sprite16() {
    // 3 x 2: key, red, green / blue, key, white
    Image image(3, 2, 16);
    image.SetTransparentColour(0xFF00FF);
    const std::uint32_t key = image.TransparentColour();
    const std::uint32_t pixels[6] = {key, 0xF800, 0x07E0, 0x001F, key, 0xFFFF};
    for (int i = 0; i < 6; ++i) {
        image.PutPixel(i % 3, i / 3, pixels[i]);
    }
    return image;
}

TEST(ImagePutTest, FlagsOn16BitPage) {
    const std::uint32_t bg = 0x4208;
    const std::uint32_t key = 0xF81F;
    struct Case {
        int flags;
        std::uint32_t expected[6];
    };
    // Flags 0 copies the key like any other colour; the other sets leave the background there.
    // Mirroring swaps positions inside the sprite's own rectangle: in X the row key, red, green
    // becomes green, red, background. The mask 0xF79E clears the lowest bit of each channel, so
    // halving the sum cannot spill into the next channel: red gives (0xF000 + 0x4208) >> 1 =
    // 0x9904.
    const Case cases[] = {
        {0, {key, 0xF800, 0x07E0, 0x001F, key, 0xFFFF}},
        {Image::kTransparent, {bg, 0xF800, 0x07E0, 0x001F, bg, 0xFFFF}},
        {Image::kTransparent | Image::kMirrorX, {0x07E0, 0xF800, bg, 0xFFFF, bg, 0x001F}},
        {Image::kTransparent | Image::kMirrorY, {0x001F, bg, 0xFFFF, bg, 0xF800, 0x07E0}},
        {Image::kCompressed, {bg, 0xF800, 0x07E0, 0x001F, bg, 0xFFFF}},
        {Image::kAutomatic, {bg, 0xF800, 0x07E0, 0x001F, bg, 0xFFFF}},
        {Image::kTransparent | Image::kHalfBlend,
         {bg, ((0xF800 & 0xF79E) + (bg & 0xF79E)) >> 1, ((0x07E0 & 0xF79E) + (bg & 0xF79E)) >> 1,
          ((0x001F & 0xF79E) + (bg & 0xF79E)) >> 1, bg, ((0xFFFF & 0xF79E) + (bg & 0xF79E)) >> 1}},
    };
    for (const Case& c : cases) {
        TestPage page(5, 4, 16);
        // The corners are inclusive, so 4 and 3 cover the whole 5 x 4 page.
        page.page.FillRect(0, 0, 4, 3, bg);
        Image sprite = Sprite16();
        // kCompressed draws from the run list, so the list must be built after the last pixel is
        // set.
        sprite.Compress(true);
        ASSERT_EQ(sprite.PutImage(&page.page, 1, 1, c.flags), 1);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(page.page.GetPixel(1 + i % 3, 1 + i / 3), c.expected[i])
                << "flags " << c.flags << " pixel " << i;
        }
        // The sprite covers columns 1 to 3, so the pixels on both sides must still be background.
        EXPECT_EQ(page.page.GetPixel(0, 0), bg);
        EXPECT_EQ(page.page.GetPixel(4, 1), bg);
    }
}

TEST(ImagePutTest, ClipsToPageClipAndOrigin) {
    for (int flags : {0, Image::kTransparent, Image::kCompressed,
                      Image::kTransparent | Image::kMirrorX | Image::kMirrorY}) {
        TestPage page(4, 4, 16);
        page.page.SetClip(1, 1, 2, 2);
        page.page.SetOrigin(-1, 0);
        Image sprite(4, 4, 16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // No value is 0, so a page pixel is nonzero exactly where something was drawn. The
                // key 0xFFFF falls on (2, 3), in the last row, which stays outside clip rows 1 and
                // 2 with or without mirroring.
                sprite.PutPixel(x, y, 0x1111 * static_cast<unsigned>(1 + y * 4 + x));
            }
        }
        sprite.SetTransparentValue(0xFFFF);
        sprite.Compress(true);
        ASSERT_EQ(sprite.PutImage(&page.page, 0, 0, flags), 1);
        // The origin goes back to zero so that the readback counts from the corner of the page.
        page.page.SetOrigin(0, 0);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                EXPECT_EQ(page.page.GetPixel(x, y) != 0, inside) << flags << " " << x << "," << y;
            }
        }
        // Nothing visible still counts as drawn.
        EXPECT_EQ(sprite.PutImage(&page.page, 100, -100, flags), 1);
    }
}

TEST(ImagePutTest, ShadowDarkensUnderTheMask) {
    TestPage page(3, 1, 16);
    Image sprite(3, 1, 16);
    sprite.SetTransparentColour(0x000000);
    sprite.PutPixel(0, 0, 0xFFFF);
    sprite.PutPixel(1, 0, 0xFFFF);
    Image mask(3, 1, 16);
    mask.SetTransparentColour(0x000000);
    // The mask is opaque only at x = 1, so only there is the white sprite pixel halved, to 0x7BCF.
    // The mask's own colour never reaches the page, and at x = 2 the sprite itself is transparent.
    mask.PutPixel(1, 0, 0x1234);
    ASSERT_EQ(sprite.PutImage(&page.page, 0, 0, Image::kTransparent | Image::kShadow, &mask), 1);
    EXPECT_EQ(page.page.GetPixel(0, 0), 0xFFFFu);
    EXPECT_EQ(page.page.GetPixel(1, 0), (0xFFFFu & 0xF79E) >> 1);
    EXPECT_EQ(page.page.GetPixel(2, 0), 0u);
    // The shadow flag needs a mask image; without one the call reports failure.
    EXPECT_EQ(sprite.PutImage(&page.page, 0, 0, Image::kTransparent | Image::kShadow), 0);
}

TEST(ImagePutTest, AlphaRunCopyBlendsTheColour) {
    TestPage page(3, 1, 16);
    page.page.FillRect(0, 0, 2, 0, 0xFFFF);
    Image alpha(3, 1, 8);
    alpha.PutPixel(0, 0, 255);
    alpha.PutPixel(1, 0, 128);
    alpha.PutPixel(2, 0, 7);
    alpha.SetTransparentValue(0x100);  // no byte equals it: one opaque run
    alpha.Compress(true);
    // With this flag the 8-bit image supplies weights rather than colours, so its depth may differ
    // from the page's.
    ASSERT_EQ(alpha.PutImage(&page.page, 0, 0, Image::kCompressedAlpha), 1);
    // k = a / 8; per channel (colour x k + page x (32 - k)) >> 5, black without other image.
    const auto onWhite = [](std::uint32_t k) {
        // On white, alpha 128 gives k = 16 and the channels 15, 31, 15, or 0x7BEF. Alpha 255 gives
        // only k = 31 of 32, so green keeps (63 x 1) >> 5 = 1 and the result is 0x0020, not pure
        // black.
        return ((31 * (32 - k)) >> 5) << 11 | ((63 * (32 - k)) >> 5) << 5 | ((31 * (32 - k)) >> 5);
    };
    EXPECT_EQ(page.page.GetPixel(0, 0), onWhite(255 / 8));
    EXPECT_EQ(page.page.GetPixel(1, 0), onWhite(128 / 8));
    EXPECT_EQ(page.page.GetPixel(2, 0), 0xFFFFu);  // weights of 7 or less leave the page
}

TEST(ImagePutTest, DepthMismatchConvertsOrFails) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    TestPage page(2, 1, 16);
    Image sprite(2, 1, 15);
    sprite.PutPixel(0, 0, 0x7FFF);
    ASSERT_EQ(sprite.PutImage(&page.page, 0, 0, 0), 1);
    // PutImage converts the sprite itself, not a temporary copy, so it stays at the page's depth
    // afterwards.
    EXPECT_EQ(sprite.Depth(), 16u);
    EXPECT_EQ(page.page.GetPixel(0, 0), 0xFFFFu);

    TestPage page32(2, 1, 32);
    Image s16(2, 1, 16);
    EXPECT_EQ(s16.PutImage(&page32.page, 0, 0, 0), 0);
    // The failed conversion reports first and PutImage adds its own message, so the two must be
    // read in this order.
    EXPECT_EQ(NextMessage(*viewer), "Fehler: Image.Convert Baustelle (16 to 32).");
    EXPECT_EQ(NextMessage(*viewer), "Image.PutImage: Depth 16 is not equal to actual screen 32.");
    EXPECT_EQ(s16.PutImage(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(NextMessage(*viewer), "Image.PutImage: pPage = NULL");
}

TEST(ImagePutTest, BrokenRunListStopsEarly) {
    TestPage page(4, 2, 16);
    Image sprite(4, 2, 16);
    sprite.PutPixel(0, 1, 0x1234);
    // Row 0 claims 200 run bytes that are not there.
    const std::uint8_t list[] = {200, 0, 0x04};
    // The list is set by hand, since Compress would build a valid one. Its first two bytes
    // announce 200 run bytes, but only one follows.
    sprite.SetCompressList(list, sizeof(list));
    EXPECT_EQ(sprite.PutImage(&page.page, 0, 0, Image::kCompressed), 1);
    // Drawing has to stop at the damaged row. The pixel in row 1 would show if it went on, yet the
    // call still returns 1.
    EXPECT_EQ(page.page.GetPixel(0, 1), 0u);
}

TEST(ImagePutTest, GetImageReadsThePage) {
    TestPage page(4, 4, 16);
    page.page.PutPixel(2, 3, 0xABCD);
    Image image(2, 2, 15);
    // The 2 x 2 area starts at (1, 2), so page pixel (2, 3) arrives at (1, 1).
    ASSERT_EQ(image.GetImage(&page.page, 1, 2), 1);
    EXPECT_EQ(image.Depth(), 16u);  // 15 against a 16-bit page is relabelled
    EXPECT_EQ(image.GetPixel(1, 1), 0xABCDu);
    Image grabbed;
    // From (3, 3) only one pixel of the 3 x 3 area lies on the 4 x 4 page; the image keeps the
    // requested size all the same.
    ASSERT_EQ(grabbed.GetNewImage(&page.page, 3, 3, 3, 3), 1);
    EXPECT_EQ(grabbed.Width(), 3u);
    EXPECT_EQ(grabbed.GetPixel(0, 0), page.page.GetPixel(3, 3));
}

TEST(ImagePutTest, ReplaceColorAndScale) {
    TestPage page(3, 1, 8);
    Image sprite(3, 1, 8, 0, 9);
    sprite.PutPixel(0, 0, 9);
    sprite.PutPixel(1, 0, 4);
    sprite.PutPixel(2, 0, 5);
    // Index 4 is drawn as 6, the key 9 is skipped and leaves the page at 0, and 5 goes through
    // unchanged.
    ASSERT_EQ(sprite.PutImageReplaceColor(&page.page, 0, 0, 4, 6), 1);
    EXPECT_EQ(page.page.GetPixel(0, 0), 0u);
    EXPECT_EQ(page.page.GetPixel(1, 0), 6u);
    EXPECT_EQ(page.page.GetPixel(2, 0), 5u);

    TestPage wide(8, 2, 16);
    Image row(4, 2, 16);
    for (int x = 0; x < 4; ++x) {
        // The values run from 1 to 4, so 0 on the page means untouched. Four pixels from column 2
        // end at column 5.
        row.PutPixel(x, 0, 1 + x);
        row.PutPixel(x, 1, 1 + x);
    }
    ASSERT_EQ(row.PutImageScale(&wide.page, 2, 0, {1.0f, 0.5f}, 0.0f, 1), 1);
    // Row 0 at factor 1: as it is; the page stays untouched outside the drawn span.
    EXPECT_EQ(wide.page.GetPixel(2, 0), 1u);
    EXPECT_EQ(wide.page.GetPixel(5, 0), 4u);
    EXPECT_EQ(wide.page.GetPixel(6, 0), 0u);
}

}  // namespace
