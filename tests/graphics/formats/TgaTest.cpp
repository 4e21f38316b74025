// Targa files: recognition, colour maps, run-length packets, hostile headers, and the writer.
#include <gtest/gtest.h>

#include <string>

#include "graphics/formats/FormatTGA.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::CFormatTGA;
using Tamb::Graphic::ImageData;
using F = Tamb::Graphic::ImageFormat;

namespace {

// Header values for a test file, written out by MakeTga and then read by Decode. The defaults
// describe an uncompressed 2 by 2 image of 24 bits with no id, no colour map and the bottom row
// first, so a test sets only the fields it is about. MakeTga writes field by field, so the padding
// and byte order of this struct never reach the file.
struct Header {
    std::uint8_t idLength = 0;
    std::uint8_t mapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapBits = 0;
    std::uint16_t width = 2;
    std::uint16_t height = 2;
    std::uint8_t depth = 24;
    std::uint8_t descriptor = 0;
};

// Produces the 18 header bytes followed by rest. Nothing is checked against the header: the caller
// puts the id, map and pixels into rest, which lets a test announce more data than it supplies.
std::string MakeTga(const Header& h, const std::string& rest) {
    std::string s;
    // Low byte first, as targa stores its numbers: a width of 5 becomes 05 00.
    auto put16 = [&](std::uint16_t v) {
        s.push_back(static_cast<char>(v));
        s.push_back(static_cast<char>(v >> 8));
    };
    s.push_back(static_cast<char>(h.idLength));
    s.push_back(static_cast<char>(h.mapType));
    s.push_back(static_cast<char>(h.imageType));
    put16(h.mapFirst);
    put16(h.mapLength);
    s.push_back(static_cast<char>(h.mapBits));
    put16(0);
    put16(0);
    put16(h.width);
    put16(h.height);
    s.push_back(static_cast<char>(h.depth));
    s.push_back(static_cast<char>(h.descriptor));
    return s + rest;
}

// Passes the exact byte count, so the decoder can tell where a shortened file ends. A refused file
// comes back as a null pointer.
std::unique_ptr<ImageData> Decode(const std::string& bytes) {
    return CFormatTGA::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(TgaRead, ColourMaps) {
    struct Case {
        const char* name;
        Header header;
        std::string map;
        std::uint32_t index;
        std::uint32_t rgb;  // palette colour at index
    };
    auto make = [](std::uint8_t type, std::uint16_t first, std::uint16_t length,
                   std::uint8_t bits) {
        Header h;
        h.mapType = type;
        h.imageType = 1;
        h.mapFirst = first;
        h.mapLength = length;
        h.mapBits = bits;
        h.depth = 8;
        return h;
    };
    // Map entries are stored blue, green, red. With first index 2 and length 2, the six bytes fill
    // entries 2 and 3, so entry 3 is 04 05 06, or 0x060504, and entry 1 stays 0. The 16-bit entry
    // 0x7C1F has red 31, green 0 and blue 31, which widen to 0xFF00FF. With first index 255, the
    // second entry would be number 256 and is dropped, though its bytes still have to be skipped.
    const Case cases[] = {
        {"24-bit entries from the first index", make(1, 2, 2, 24),
         std::string("\x01\x02\x03\x04\x05\x06", 6), 3, 0x060504},
        {"entries before the first stay black", make(1, 2, 2, 24),
         std::string("\x01\x02\x03\x04\x05\x06", 6), 1, 0},
        {"32-bit entries drop their alpha", make(1, 0, 2, 32),
         std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF", 8), 1, 0x060504},
        {"16-bit entries", make(1, 0, 1, 16), std::string("\x1F\x7C", 2), 0, 0xFF00FF},
        {"no size given: three bytes", make(1, 0, 1, 0), std::string("\x10\x20\x30", 3), 0,
         0x302010},
        {"entries past 255 ignored", make(1, 255, 2, 24),
         std::string("\x01\x02\x03\x04\x05\x06", 6), 255, 0x030201},
        {"no map: grey ramp", make(0, 0, 0, 0), std::string(), 200, 0xC8C8C8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four pixel bytes double as a position check. Stored bottom row first, 00 01 is row 1
        // and 02 03 is row 0, so a map length misjudged by even one byte would shift the values
        // tested below.
        auto image = Decode(MakeTga(c.header, c.map + std::string("\x00\x01\x02\x03", 4)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Format(), F::Indexed8);
        const auto& p = image->GetPalette();
        EXPECT_EQ(p.Count(), 256u);
        EXPECT_EQ((std::uint32_t{p.Red(c.index)} << 16) | (std::uint32_t{p.Green(c.index)} << 8) |
                      p.Blue(c.index),
                  c.rgb);
        // The pixels come right after the map, bottom row first.
        EXPECT_EQ(image->GetPixelValue(0, 1), 0u);
        EXPECT_EQ(image->GetPixelValue(1, 0), 3u);
    }
}

TEST(TgaRead, TrueColourSkipsAColourMapAndTheId) {
    Header h;
    h.idLength = 3;
    h.mapType = 1;
    h.mapLength = 2;
    h.mapBits = 24;
    h.width = 1;
    h.height = 1;
    // Nine bytes stand before the pixel: three of id and a map of 2 entries by 3 bytes. A reader
    // that skipped too few would return letters or 0x77 in place of 0x102030.
    auto image = Decode(MakeTga(h, "abc" + std::string(6, '\x77') + "\x30\x20\x10"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Format(), F::R8G8B8);
    EXPECT_EQ(image->GetPixelValue(0, 0), 0x102030u);
}

TEST(TgaRead, RunLengthPackets) {
    struct Case {
        const char* name;
        std::uint8_t depth;
        std::uint8_t descriptor;
        std::string packets;
        std::vector<std::uint32_t> expected;  // pixels in image order, top row first
    };
    // A packet starts with a count byte: the low seven bits plus one give the pixels, and the high
    // bit marks a run. So 82 07 is three sevens and 00 09 is one raw nine; bottom first, they land
    // as 7 7 in row 1 and 7 9 in row 0. FF announces 128 pixels, of which four fit, and the packet
    // after it is ignored. In the cut 24-bit run the missing third byte counts as zero, giving
    // 0x000201, and pixels that no packet reaches stay 0.
    const Case cases[] = {
        {"run and raw across rows, bottom first",
         8,
         0,
         std::string("\x82\x07\x00\x09", 4),
         {7, 9, 7, 7}},
        {"top first", 8, 0x20, std::string("\x82\x07\x00\x09", 4), {7, 7, 7, 9}},
        {"run past the last pixel stops",
         8,
         0x20,
         std::string("\xFF\x05\x82\x01", 4),
         {5, 5, 5, 5}},
        {"raw packet cut by the end", 8, 0x20, std::string("\x03\x01\x02", 3), {1, 2, 0, 0}},
        {"run value cut by the end",
         24,
         0x20,
         std::string("\x81\x01\x02", 3),
         {0x0201, 0x0201, 0, 0}},
        {"16 bits",
         16,
         0x20,
         std::string("\x81\x1F\x7C\x01\x00\x03\x12\x34", 8),
         {0x7C1F, 0x7C1F, 0x0300, 0x3412}},
        {"32 bits keep alpha",
         32,
         0x20,
         std::string("\x83\x01\x02\x03\x80", 5),
         {0x80030201, 0x80030201, 0x80030201, 0x80030201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        // Type 11 is the run-length form of grey images and type 10 that of true colour, so 8-bit
        // cases need a different type from the rest.
        h.imageType = c.depth == 8 ? 11 : 10;
        h.depth = c.depth;
        h.descriptor = c.descriptor;
        auto image = Decode(MakeTga(h, c.packets));
        ASSERT_TRUE(image);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                pixels.push_back(image->GetPixelValue(x, y));
            }
        }
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(TgaRead, HeadersItCannotUse) {
    struct Case {
        const char* name;
        std::uint8_t depth;
        std::uint16_t width;
        std::uint16_t height;
        bool loads;
    };
    // 65535 by 65535 at 32 bits would take 17179344900 bytes, more than a 32-bit size can hold.
    // The zero-width case has no area at all, so only a check on each side can refuse it. 16384 by
    // 16384 at 8 bits and 16384 by 4096 at 32 bits both come to 268435456 bytes and are refused
    // for this 23-byte file, while 1024 by 1024 at 8 bits still loads.
    const Case cases[] = {
        {"depth 1", 1, 2, 2, false},
        {"depth 0", 0, 2, 2, false},
        {"depth 64", 64, 2, 2, false},
        {"depth 15 as 16", 15, 2, 2, true},
        {"largest 32-bit", 32, 65535, 65535, false},
        {"zero width, taller than the side bound", 24, 0, 65535, false},
        {"wider than the side bound", 8, 16385, 100, false},
        {"largest 8-bit", 8, 65535, 65535, false},
        {"at the side bound, more than the packets can fill", 8, 16384, 16384, false},
        {"32-bit, more than the packets can fill", 32, 16384, 4096, false},
        {"as many pixels as packets could fill", 8, 1024, 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.imageType = 10;
        h.depth = c.depth;
        h.width = c.width;
        h.height = c.height;
        // The short id does not decide the outcome by itself, since the cases marked true load
        // with it as well.
        h.idLength = 255;  // beyond the file
        auto image = Decode(MakeTga(h, std::string("\xFF\x01\x02\x03\x04", 5)));
        ASSERT_EQ(image != nullptr, c.loads);
    }
}

TEST(TgaFormat, Recognition) {
    CFormatTGA tga;
    const std::string dir = VantorTest::MakeScratchDir("tgaid");
    // The footer is 26 bytes: eight zeros, the 16-character signature, a full stop and a closing
    // zero. The length of 2 keeps that last zero, which the literal alone would lose.
    const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE" + std::string(".\0", 2);
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "signed.dat", std::string(30, 'x') + footer));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "plain.TgA", "x"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "plain.dat", std::string(40, 'x')));
    // This name is just "tga" with no dot, and it is expected to count like an extension. Together
    // with plain.TgA it shows that the match ignores case and does not look at the content.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "tga", "x"));
    EXPECT_TRUE(tga.IsFormat(dir + "signed.dat"));
    EXPECT_TRUE(tga.IsFormat(dir + "plain.TgA"));
    EXPECT_TRUE(tga.IsFormat(dir + "tga"));
    EXPECT_FALSE(tga.IsFormat(dir + "plain.dat"));
}

class TgaWrite : public ::testing::Test {
protected:
    std::string dir_ = VantorTest::MakeScratchDir("tga");
    CFormatTGA tga_;

    // Bytes follow i * 13 + 5 cut to eight bits: byte 19 is 252 and byte 20 wraps to 9. As 13 is
    // odd, the pattern repeats only after 256 bytes, so swapped rows or channels in these small
    // images show up as differences.
    static ImageData Filled(F format, int width, int height) {
        ImageData image;
        EXPECT_TRUE(image.CreateData(width, height, format, 0));
        for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
            image.Data()[i] = static_cast<std::uint8_t>(i * 13 + 5);
        }
        return image;
    }
};

TEST_F(TgaWrite, HeaderAndRoundTrip) {
    struct Case {
        F format;
        std::uint8_t imageType;
        std::uint8_t mapType;
        std::uint8_t depth;
        F loadsAs;
    };
    // Both 32-bit formats are written alike, with depth 32 and descriptor 0, so the reader cannot
    // tell them apart and X8R8G8B8 comes back as A8R8G8B8.
    const Case cases[] = {
        {F::Indexed8, 1, 1, 8, F::Indexed8},  {F::X1R5G5B5, 2, 0, 16, F::X1R5G5B5},
        {F::R8G8B8, 2, 0, 24, F::R8G8B8},     {F::X8R8G8B8, 2, 0, 32, F::A8R8G8B8},
        {F::A8R8G8B8, 2, 0, 32, F::A8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        ImageData image = Filled(c.format, 5, 3);
        for (std::uint32_t i = 0; i < image.GetPalette().Count(); ++i) {
            // Entry 3 becomes red 3, green 1, blue 252. Red and blue differ in every entry, so
            // exchanging them on the way out or in would fail the palette comparison.
            image.GetPalette().SetColor(i, static_cast<std::uint8_t>(i), 1,
                                        static_cast<std::uint8_t>(~i));
        }
        const std::string path = dir_ + "w.tga";
        ASSERT_TRUE(tga_.SaveImage(path, &image, nullptr));
        const std::string file = VantorTest::ReadFileBytes(path);
        // A written map is 256 entries of 3 bytes. The indexed file is then 18 + 768 + 15 = 801
        // bytes and the 24-bit one 18 + 45 = 63, which also shows that file rows carry no padding.
        // The size is asserted first because the checks below index into the string.
        const std::size_t map = c.mapType ? 768 : 0;
        const std::size_t rowBytes = 5u * static_cast<std::size_t>(image.BytesPerPixel());
        ASSERT_EQ(file.size(), 18 + map + 3 * rowBytes);
        EXPECT_EQ(file[0], 0);
        EXPECT_EQ(file[1], c.mapType);
        EXPECT_EQ(file[2], c.imageType);
        EXPECT_EQ(file.substr(5, 3),
                  c.mapType ? std::string("\x00\x01\x18", 3) : std::string(3, '\0'));
        EXPECT_EQ(file.substr(8, 4), std::string("\x00\x01\x00\x00", 4));
        EXPECT_EQ(file.substr(12, 4), std::string("\x05\x00\x03\x00", 4));
        EXPECT_EQ(file[16], c.depth);
        EXPECT_EQ(file[17], 0);
        // Bottom row first.
        EXPECT_EQ(file.substr(18 + map, rowBytes),
                  std::string(reinterpret_cast<const char*>(image.Row(2)), rowBytes));

        auto back = tga_.LoadImage(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Format(), c.loadsAs);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->Row(y)), rowBytes),
                      std::string(reinterpret_cast<const char*>(image.Row(y)), rowBytes));
        }
        if (c.format == F::Indexed8) {
            EXPECT_TRUE(back->GetPalette().Equals(image.GetPalette()));
        }
    }
}

TEST_F(TgaWrite, AlphaPlaneFromASecondImage) {
    ImageData rgb = Filled(F::R8G8B8, 3, 2);
    ImageData alpha = Filled(F::Alpha8, 3, 2);
    const std::string path = dir_ + "alpha.tga";
    ASSERT_TRUE(tga_.SaveImage(path, &rgb, &alpha));
    EXPECT_EQ(VantorTest::ReadFileBytes(path)[16], 32);
    auto back = tga_.LoadImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Format(), F::A8R8G8B8);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The plane supplies the top byte: an alpha of 0x12 over the colour 0x46392C must load
            // as 0x1246392C.
            const std::uint32_t expected =
                (std::uint32_t{alpha.Row(y)[x]} << 24) | rgb.GetPixelValue(x, y);
            EXPECT_EQ(back->GetPixelValue(x, y), expected);
        }
    }
    // A plane of the wrong size or depth is refused rather than read beyond.
    ImageData small = Filled(F::Alpha8, 2, 2);
    ImageData wide = Filled(F::R5G6B5, 3, 2);
    EXPECT_FALSE(tga_.SaveImage(dir_ + "bad.tga", &rgb, &small));
    EXPECT_FALSE(tga_.SaveImage(dir_ + "bad.tga", &rgb, &wide));
    // Other formats ignore the plane.
    ImageData argb = Filled(F::A8R8G8B8, 3, 2);
    EXPECT_TRUE(tga_.SaveImage(dir_ + "argb.tga", &argb, &small));
}

TEST_F(TgaWrite, ImagesTooWideForTheHeaderAreRefused) {
    // The header holds the width in 16 bits, so 70000 would be stored as 4464. The buffer is
    // declared before the image and so is destroyed after it, and the final check wants no bytes
    // written at all.
    std::vector<std::uint8_t> memory(70000 * 3);
    ImageData wide;
    wide.AttachData(70000, 1, 0, F::R8G8B8, memory.data());
    EXPECT_FALSE(tga_.SaveImage(dir_ + "no.tga", &wide, nullptr));
    EXPECT_TRUE(VantorTest::ReadFileBytes(dir_ + "no.tga").empty());
}

}  // namespace
