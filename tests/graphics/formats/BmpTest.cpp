// Windows bitmaps: run-length decoding, hostile headers, and the writer's layout and round
// trips.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/formats/FormatBMP.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::CFormatBMP;
using Tamb::Graphic::ImageData;
using F = Tamb::Graphic::ImageFormat;

namespace {

// The casts keep one byte each, so this appends bits 0 to 15, low byte first, and drops anything
// higher. Put32 relies on that when it passes its whole value here: 0x12345678 goes out as 78 56,
// then as 34 12 after the shift.
void Put16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v);
    Put16(s, v >> 16);
}

// The defaults give a plain uncompressed 7x3 image with 8 bits per pixel, which decodes, so a test
// only sets the fields it is about. A row of 7 bytes is padded to 8, which makes 24 bytes of
// pixels for the three rows.
struct Header {
    std::int32_t width = 7;
    std::int32_t height = 3;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t infoSize = 40;
    std::uint32_t dataOffset = 0;  // 0: right behind header and palette
};

// A bitmap file: headers, `paletteEntries` grey entries, then `pixels`.
std::string MakeBmp(const Header& h, std::uint32_t paletteEntries, const std::string& pixels) {
    std::string s = "BM";
    Put32(s, 0);
    Put32(s, 0);
    // 54 is the 14-byte file header plus the 40-byte info header, and a palette entry takes 4
    // bytes: 256 entries put the pixels at 54 + 1024 = 1078. A zero dataOffset selects this
    // computed value, so a file whose offset field is really zero cannot be made with this helper.
    Put32(s, h.dataOffset != 0 ? h.dataOffset : 54 + paletteEntries * 4);
    // Only the field changes with infoSize. The info header written here is 40 bytes long whatever
    // it claims, which lets a test state a false size.
    Put32(s, h.infoSize);
    Put32(s, static_cast<std::uint32_t>(h.width));
    Put32(s, static_cast<std::uint32_t>(h.height));
    Put16(s, 1);
    Put16(s, h.bits);
    Put32(s, h.compression);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, h.colorsUsed);
    Put32(s, 0);
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        // The cast wraps from entry 16 on (16 * 16 = 256 becomes 0), so a 256-entry palette
        // repeats the same 16 greys. Entry 1 is 0x10, the value the palette checks further down
        // look for.
        const char v = static_cast<char>(i * 16);
        s += std::string{v, v, v, 0};
    }
    return s + pixels;
}

// Goes straight to the static decoder in memory, with no file and no extension involved. A refused
// bitmap comes back as a null pointer, which the tests on bad headers depend on.
std::unique_ptr<ImageData> Decode(const std::string& bytes) {
    return CFormatBMP::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Lists the palette indices row by row, top row first. Packed formats are converted to Indexed8
// before reading, while an Indexed8 image is copied, so both branches leave `bytes` owning an
// image of one kind.
std::vector<std::vector<std::uint32_t>> Indices(const ImageData& image) {
    std::unique_ptr<ImageData> bytes = image.Format() == F::Indexed8
                                           ? std::make_unique<ImageData>(image)
                                           : image.ConvertTo(F::Indexed8);
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = 0; y < bytes->Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < bytes->Width(); ++x) {
            rows.back().push_back(bytes->GetPixelValue(x, y));
        }
    }
    return rows;
}

using Rows = std::vector<std::vector<std::uint32_t>>;

// ImageMagick writes no 4-bit run-length bitmaps, so this one is built by hand.
TEST(BmpRle, FourBitRunsLiteralsDeltasAndPadding) {
    // The length of 26 has to be passed because the data is full of zero bytes; a string built
    // from the pointer alone would end at the first of them. It must be kept in step with any
    // change to the bytes.
    const std::string data = std::string(
        "\x05\x12"              // run: 1 2 1 2 1
        "\x00\x03\x34\x50"      // literal 3 4 5, one pixel past the edge
        "\x00\x00"              // end of line
        "\x00\x02\x02\x00"      // move right 2
        "\x02\xFF"              // run: 15 15
        "\x00\x00"              // end of line
        "\x00\x05\x12\x34\x50"  // literal of 5 nibbles: 3 bytes + pad
        "\x00"
        "\x02\x77"  // run after the literal: 7 7
        "\x00\x01",
        26);  // end of bitmap
    Header h;
    h.bits = 4;
    // Compression 2 is run-length coding for 4-bit pixels, 1 is the 8-bit kind used in the next
    // test. The depth has to match it.
    h.compression = 2;
    auto image = Decode(MakeBmp(h, 16, data));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Format(), F::Indexed4);
    // Data lines are stored bottom up, so the first line of the data is the last row here. There,
    // a run of 5 and a literal of 3 make 8 pixels for a width of 7, and the final 5 is dropped.
    // The middle row keeps zeros where the delta skipped. In the top row the closing 7 7 comes out
    // right only if the literal's pad byte was consumed.
    const Rows expected = {{1, 2, 3, 4, 5, 7, 7}, {0, 0, 15, 15, 0, 0, 0}, {1, 2, 1, 2, 1, 3, 4}};
    EXPECT_EQ(Indices(*image), expected);
}

// All images are 4 pixels wide, so a few bytes of data reach each edge. What the data does not
// cover has to read as index 0.
TEST(BmpRle, EightBitEdgeCases) {
    struct Case {
        const char* name;
        std::string data;
        std::int32_t height;
        Rows expected;  // image rows, top first
    };
    // Explicit lengths keep the zero bytes. In the first case a run of 9 fills the 4 pixels of the
    // bottom row and the other 5 are discarded, not carried over, so the next line starts at
    // column 0 with its 1 1. A delta holds columns, then rows: 01 09 leaves a two-row image and
    // the run after it draws nothing, whereas 01 01 lands on column 1 of the top row. The odd
    // literal's pad byte must be skipped for the 9 to become the fourth pixel.
    const Case cases[] = {
        {"run past the row end is clipped",
         std::string("\x09\x07\x00\x00\x02\x01", 6),
         2,
         {{1, 1, 0, 0}, {7, 7, 7, 7}}},
        {"end of bitmap leaves the rest zero",
         std::string("\x02\x05\x00\x01\x04\x09", 6),
         2,
         {{0, 0, 0, 0}, {5, 5, 0, 0}}},
        {"delta below the image stops",
         std::string("\x00\x02\x01\x09\x04\x03", 6),
         2,
         {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"delta into the next row",
         std::string("\x00\x02\x01\x01\x01\x08", 6),
         2,
         {{0, 8, 0, 0}, {0, 0, 0, 0}}},
        {"odd literal is padded",
         std::string("\x00\x03\x01\x02\x03\x00\x01\x09", 8),
         1,
         {{1, 2, 3, 9}}},
        {"literal cut by the file's end", std::string("\x00\x06\x04\x05", 4), 1, {{4, 5, 0, 0}}},
        {"top-down rows",
         std::string("\x04\x03\x00\x00\x04\x06", 6),
         -2,
         {{3, 3, 3, 3}, {6, 6, 6, 6}}},
        {"more lines than rows",
         std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x01\x01", 10),
         2,
         {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"run on a line beyond the last",
         std::string("\x00\x00\x00\x00\x04\x02", 6),
         1,
         {{0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = 4;
        // The sign only sets the row order. For -2 the first data line becomes the top row, and
        // the image still has two rows.
        h.height = c.height;
        h.compression = 1;
        auto image = Decode(MakeBmp(h, 256, c.data));
        ASSERT_TRUE(image);
        EXPECT_EQ(Indices(*image), c.expected);
    }
}

TEST(BmpRead, UnsupportedDepthsReport) {
    ImageTest::MessageLog log;
    for (std::uint16_t bits : {0, 2, 3, 48, 64}) {
        Header h;
        h.bits = bits;
        EXPECT_FALSE(Decode(MakeBmp(h, 0, std::string(64, '\x01')))) << bits;
    }
    // The text can be checked only while the log is listening; the null results above are tested
    // either way.
    if (log.Listening()) {
        EXPECT_TRUE(log.Saw("CFormatBMP::Load  biBitCount 2 not supported yet.\n"));
    }
}

// Headers that lie about sizes, counts and offsets give a clean failure or an image of what
// the file holds, never a read or write outside a buffer or an impossible allocation.
TEST(BmpRead, LyingHeaders) {
    // Where `loads` is false the width and height are placeholders, since there is no image to
    // compare them with.
    struct Case {
        const char* name;
        Header header;
        std::uint32_t paletteEntries;
        bool loads;
        int width;
        int height;
    };
    // Starts from the valid default header and applies one change, so each row of the table shows
    // just the fields that lie.
    auto make = [](auto change) {
        Header h;
        change(h);
        return h;
    };
    // The refused sizes fail for different reasons. A side of 16385 is over the bound by itself,
    // in either row order, while 16384 x 16384 keeps to the bound but needs 268,435,456 bytes from
    // a file with 32 bytes of pixels. INT_MIN is a case of its own because it has no positive
    // counterpart in an int.
    const Case cases[] = {
        {"width beyond any buffer", make([](Header& h) { h.width = INT_MAX; }), 256, false, 0, 0},
        {"huge area", make([](Header& h) { h.width = h.height = 50000; }), 256, false, 0, 0},
        {"negative width", make([](Header& h) { h.width = -7; }), 256, false, 0, 0},
        {"lowest height", make([](Header& h) { h.height = INT_MIN; }), 256, false, 0, 0},
        {"zero width, many rows", make([](Header& h) {
             // With a width of 0 the area is 0 too, so a limit on area or byte count alone would
             // let these rows through.
             h.width = 0;
             h.height = INT_MAX;
         }),
         256, false, 0, 0},
        {"widest and tallest", make([](Header& h) {
             h.width = INT_MAX;
             h.height = INT_MIN;
         }),
         256, false, 0, 0},
        {"wider than the side bound", make([](Header& h) { h.width = 16385; }), 256, false, 0, 0},
        {"taller than the side bound, top down", make([](Header& h) { h.height = -16385; }), 256,
         false, 0, 0},
        {"at the side bound, rows the file cannot hold", make([](Header& h) {
             h.width = 16384;
             h.height = 16384;
         }),
         256, false, 0, 0},
        {"24-bit strip of 16,711,717 pixels", make([](Header& h) {
             // A row takes 50,135,151 bytes, padded to 50,135,152, and 23 rows come to
             // 1,153,108,496. That still fits a signed 32-bit integer, so a check for overflow
             // would not stop it.
             h.width = 16711717;
             h.height = 23;
             h.bits = 24;
         }),
         0, false, 0, 0},
        {"run-length data too short for its rows", make([](Header& h) {
             // Compressed rows have no fixed size, so this goes through a different estimate from
             // the raw case above; 32 bytes are still far too few for 16384 rows.
             h.width = 16384;
             h.height = 16384;
             h.compression = 1;
         }),
         256, false, 0, 0},
        {"rows within the margin of a truncated file", make([](Header& h) { h.height = 8000; }),
         256, true, 7, 8000},
        {"colour count beyond the file", make([](Header& h) { h.colorsUsed = 0xFFFFFFFF; }), 256,
         true, 7, 3},
        {"info size beyond the file", make([](Header& h) { h.infoSize = 0xFFFFFFF0; }), 256, true,
         7, 3},
        {"data offset beyond the file", make([](Header& h) { h.dataOffset = 0x7FFFFFFF; }), 256,
         true, 7, 3},
        {"data offset inside the header", make([](Header& h) { h.dataOffset = 20; }), 256, true, 7,
         3},
        {"bit fields without masks", make([](Header& h) {
             // No palette is written, so the pixel data starts right behind the header, where
             // masks would otherwise stand.
             h.bits = 16;
             h.compression = 3;
         }),
         0, true, 7, 3},
        {"RLE run-length on 24 bits read raw", make([](Header& h) {
             // Run-length coding type 1 belongs to 8-bit pixels. At 24 bits the field is ignored
             // and the rows are taken as raw bytes.
             h.bits = 24;
             h.compression = 1;
         }),
         0, true, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 32 bytes cover the default image's 24 and fall short of the larger ones. The case with
        // 8000 rows would need 64,000 bytes and must load all the same, as a truncated file.
        auto image = Decode(MakeBmp(c.header, c.paletteEntries, std::string(32, '\x03')));
        ASSERT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(image->Width(), c.width);
            EXPECT_EQ(image->Height(), c.height);
        }
    }
}

// A fuzzer's find: this header once made the reader clear a buffer of gigabytes.
TEST(BmpRead, TinyFileAskingForAHugeImage) {
    // The 29 bytes end inside the 54 bytes of headers, so not every header field is present. The
    // count is passed because of the embedded zeros.
    const std::string file(
        "\x42\x4D\x00\x00\x00\x00\x20\x00\x3E\x00\x00\x00\x00\x00\x00\x00\x0D\x00\x4D\x00"
        "\x00\x00\x00\x20\x4D\x00\x00\x00\x01",
        29);
    EXPECT_EQ(Decode(file), nullptr);
}

TEST(BmpRead, DataOffsetSkipsAGap) {
    Header h;
    h.width = 2;
    h.height = 1;
    // Headers and palette take 54 + 1024 bytes and the gap 6 more, so the pixels start at 1084. A
    // reader that ignored the field would return 0xAA instead of 5 for the first pixel.
    h.dataOffset = 54 + 1024 + 6;
    auto image =
        Decode(MakeBmp(h, 256, std::string("\xAA\xAA\xAA\xAA\xAA\xAA\x05\x06\x00\x00", 10)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelValue(0, 0), 5u);
    EXPECT_EQ(image->GetPixelValue(1, 0), 6u);
    // The palette is still found directly behind the info header; moving the pixel data must not
    // move it.
    EXPECT_EQ(image->GetPalette().Red(1), 16);
}

TEST(BmpRead, ShortPaletteIsReadWhereColoursUsedSays) {
    Header h;
    h.width = 2;
    h.height = 1;
    // Two entries take 8 bytes, which puts the pixels at 62. Reading a full 256 entries, as for a
    // count of 0, would run on into the pixel data.
    h.colorsUsed = 2;
    auto image = Decode(MakeBmp(h, 2, std::string("\x01\x00\x00\x00", 4)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(0, 0), 0xFF101010u);
    // The palette in memory has its full size even though the file supplied just two colours.
    EXPECT_EQ(image->GetPalette().Count(), 256u);
}

// GoogleTest builds a new fixture object for each test, so no writer state carries over between
// them. File names are appended to dir_ without a separator.
class BmpWrite : public ::testing::Test {
protected:
    std::string dir_ = VantorTest::MakeScratchDir("bmp");
    CFormatBMP bmp_;
};

TEST_F(BmpWrite, ThreePixelRowLayout) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 2, F::R8G8B8, 0));
    // In memory the rows lie back to back without padding: 2 rows of 3 pixels at 3 bytes are
    // exactly 18 bytes. In the file each 9-byte row grows to 12.
    for (int i = 0; i < 18; ++i) {
        image.Data()[i] = static_cast<std::uint8_t>(i + 1);
    }
    ASSERT_TRUE(bmp_.SaveImage(dir_ + "a.bmp", &image, nullptr));
    const std::string file = VantorTest::ReadFileBytes(dir_ + "a.bmp");
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    // Reads a little-endian field. Each char goes through uint8_t first, because a signed char of
    // 0x80 or more would otherwise spread its sign over the higher bytes.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 3])) << 24;
    };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    // A positive height marks the rows as stored bottom up, which the two row checks below
    // confirm.
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(file[28], 24);
    // Bottom row first: bytes 10..18 of the image, then three zero bytes.
    EXPECT_EQ(file.substr(54, 12), std::string("\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\0\0\0", 12));
    EXPECT_EQ(file.substr(66, 3), std::string("\x01\x02\x03", 3));
}

// Saves an image of every listed format, checks the header bytes and loads it again. The odd
// widths leave spare bits in packed rows: 13 one-bit pixels leave 3 in the second byte, 9 leave 7.
TEST_F(BmpWrite, RoundTrips) {
    struct Case {
        F format;
        int width;
        std::uint32_t paletteEntries;  // written, 4 bytes each
        int bitCount;
    };
    const Case cases[] = {
        {F::Indexed8, 13, 256, 8}, {F::Indexed4, 13, 16, 4}, {F::Indexed1, 13, 2, 1},
        {F::Indexed1, 9, 2, 1},    {F::X1R5G5B5, 13, 0, 16}, {F::R8G8B8, 13, 0, 24},
        {F::X8R8G8B8, 5, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        ImageData image;
        ASSERT_TRUE(image.CreateData(c.width, 3, c.format, 0));
        for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
            // 29 is odd, so the pattern takes 256 steps to repeat and shifted or swapped rows show
            // up in the comparison.
            image.Data()[i] = static_cast<std::uint8_t>(i * 29 + 7);
        }
        for (std::uint32_t i = 0; i < image.GetPalette().Count(); ++i) {
            // Red rises, blue falls and green stays fixed, so mixed-up channels or reordered
            // entries make the palettes differ.
            image.GetPalette().SetColor(i, static_cast<std::uint8_t>(i), 200,
                                        static_cast<std::uint8_t>(255 - i));
        }
        const std::string path = dir_ + "round.bmp";
        ASSERT_TRUE(bmp_.CanSave(&image));
        ASSERT_TRUE(bmp_.SaveImage(path, &image, nullptr));
        const std::string file = VantorTest::ReadFileBytes(path);
        EXPECT_EQ(file[28], c.bitCount);
        // Two bytes are enough for the offsets that occur: 1078 with 256 entries, 118 with 16, 62
        // with 2 and 54 without a palette.
        EXPECT_EQ(static_cast<std::uint8_t>(file[10]) | static_cast<std::uint8_t>(file[11]) << 8,
                  static_cast<int>(54 + 4 * c.paletteEntries));
        auto back = bmp_.LoadImage(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Format(), c.format);
        EXPECT_EQ(back->Width(), c.width);
        EXPECT_EQ(back->Height(), 3);
        EXPECT_TRUE(back->GetPalette().Equals(image.GetPalette()));
        for (int y = 0; y < 3; ++y) {
            // Bits of a packed row beyond its last pixel are free to differ.
            const int bits = image.LineSize() * 8 - c.width * Tamb::Graphic::BitsPerPixel(c.format);
            // Bytes before the last are compared whole, the last one only after its spare low bits
            // are shifted out. Pixels fill a byte from the high end, so for 13 one-bit pixels in
            // two bytes the shift is 3 and 5 bits remain.
            const int last = image.LineSize() - 1;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->Row(y)), last),
                      std::string(reinterpret_cast<const char*>(image.Row(y)), last));
            EXPECT_EQ(back->Row(y)[last] >> bits, image.Row(y)[last] >> bits);
        }
    }
}

TEST(BmpFormat, RecognisedByItsMagic) {
    CFormatBMP bmp;
    EXPECT_FALSE(bmp.SaveImages("x.bmp", nullptr));
    const std::string dir = VantorTest::MakeScratchDir("bmpid");
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "bm.dat", "BM"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "b.dat", "B"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "mb.bmp", "MB.."));
    EXPECT_TRUE(bmp.IsFormat(dir + "bm.dat"));
    EXPECT_FALSE(bmp.IsFormat(dir + "b.dat"));
    EXPECT_FALSE(bmp.IsFormat(dir + "mb.bmp"));
}

}  // namespace
