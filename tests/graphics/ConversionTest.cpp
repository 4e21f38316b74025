// The conversion matrix pixel by pixel, its colour-key rules, the missing pairs, and the
// ConvertTo / ConvertSelfTo wrappers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/ImageData.h"
#include "tests/graphics/ImageTestSupport.h"

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;
using F = Tamb::Graphic::ImageFormat;

namespace {

// Colour used throughout: red 200, green 100, blue 50.
constexpr std::uint32_t kRgb = 0x00C86432;
// Each channel of 200, 100, 50 loses its low three bits: 25, 12, 6, packed as 25 << 10 | 12 << 5 |
// 6 = 0x6586. Bit 15 is clear, so tests that expect an opaque A1R5G5B5 pixel write 0x8000 | k555.
constexpr std::uint32_t k555 = 0x6586;         // 25, 12, 6
// Green keeps six bits here, 100 >> 2 = 25, which gives 25 << 11 | 25 << 5 | 6 = 0xCB26. Going
// through 555 first loses that extra bit, so such conversions give 0xCB06 instead.
constexpr std::uint32_t k565 = 0xCB26;         // 25, 25, 6
// A key may be compared after reduction to 15 bits, where this one becomes 2, 6, 10 = 0x08CA.
// Neither the table's source pixels nor the two palette colours reduce to that value; keep this
// true when adding cases.
constexpr std::uint32_t kKeyOff = 0x00123456;  // matches nothing below

// Picks the formats that ImageTest::PutIndex can write. Indexed2 is not among them: it has zero
// bytes per pixel, so MakeSource would store nothing for it and the pixels would stay 0.
bool IsPacked(F f) {
    return f == F::Indexed4 || f == F::Indexed1;
}

// Palette entries 1, 5 and 7 hold the colour; 10 holds (10, 20, 30).
ImageData MakeSource(F format, const std::vector<std::uint32_t>& pixels) {
    ImageData image;
    // EXPECT is needed here because the ASSERT macros return without a value, which a function
    // returning an image cannot do. Pitch 0 asks for the tightest row, and the new pixels and
    // palette start as zero, so palette entries not set below are black.
    EXPECT_TRUE(image.CreateData(static_cast<int>(pixels.size()), 1, format, 0));
    for (std::uint32_t i : {1u, 5u, 7u}) {
        // The palette size decides which entries exist: Indexed1 has two, so it gets entry 1
        // alone, Indexed4 and Indexed8 get all three, and formats without a palette have a count
        // of 0 and skip the loop body.
        if (i < image.GetPalette().Count()) {
            image.GetPalette().SetColor(i, 200, 100, 50);
        }
    }
    // The second colour is (10, 20, 30). It reduces to 1, 2, 3 = 0x0443 in 555 and to 1, 5, 3 =
    // 0x08A3 in 565, the values the table expects for index 10.
    if (image.GetPalette().Count() > 10) {
        image.GetPalette().SetColor(10, 10, 20, 30);
    }
    for (std::size_t x = 0; x < pixels.size(); ++x) {
        // Pixels smaller than a byte share it with their neighbours, so they must be merged in by
        // index. The other formats take the low bytes of the value, lowest first; an R8G8B8 pixel
        // therefore drops anything above bit 23.
        if (IsPacked(format)) {
            ImageTest::PutIndex(image, static_cast<int>(x), 0, pixels[x]);
        } else {
            ImageTest::PutValue(image, static_cast<int>(x), 0, pixels[x]);
        }
    }
    return image;
}

// One conversion of a single-row image. The number of source values sets the width of both images.
// The table fills these fields by position, so a new field belongs at the end or every row has to
// change.
struct PixelCase {
    const char* name;
    F from;
    std::vector<std::uint32_t> source;
    F to;
    bool keyOn;
    // Written as 0xRRGGBB for colour sources, whatever their pixel format. It can match more than
    // one colour: 0x00CF6737 differs from kRgb, yet both reduce to 25, 12, 6, so the Indexed8 to
    // A1R5G5B5 case treats index 7 as keyed.
    std::uint32_t key;
    // Widening scales a channel rather than shifting it. From 555 to 888, 25 * 255 / 31 gives 205
    // (0xCD), 12 gives 98 (0x62) and 6 gives 49 (0x31), so k555 becomes 0xCD6231 and 31 reaches
    // 255. From 555 to 565, green 12 becomes 24, 1 becomes 2 and 31 becomes 63.
    std::vector<std::uint32_t> expected;  // stored target values (GetPixelValue)
};

// Targets start filled with 0xAA so bytes a loop must not write stay visible.
const PixelCase kPixelCases[] = {
    {"Idx8 to 555", F::Indexed8, {7}, F::X1R5G5B5, false, 0, {k555}},
    {"Idx8 to 1555", F::Indexed8, {7, 10}, F::A1R5G5B5, false, 0, {0x8000 | k555, 0x8443}},
    {"Idx8 to 1555 keyed", F::Indexed8, {7, 10}, F::A1R5G5B5, true, kRgb, {k555, 0x8443}},
    {"Idx8 key compared as 555", F::Indexed8, {7}, F::A1R5G5B5, true, 0x00CF6737, {k555}},
    {"Idx8 to 565", F::Indexed8, {7, 10}, F::R5G6B5, false, 0, {k565, 0x08A3}},
    {"Idx8 to 888", F::Indexed8, {7}, F::R8G8B8, false, 0, {kRgb}},
    {"Idx8 to X888 leaves byte 4", F::Indexed8, {7}, F::X8R8G8B8, false, 0, {0xAA000000 | kRgb}},
    {"Idx8 to 8888", F::Indexed8, {7}, F::A8R8G8B8, false, 0, {0xFF000000 | kRgb}},
    {"Idx8 to 8888 keyed", F::Indexed8, {7, 10}, F::A8R8G8B8, true, kRgb, {kRgb, 0xFF0A141E}},
    {"1555 to 1555 keyed",
     F::A1R5G5B5,
     {0x8000 | k555, 0x1234},
     F::A1R5G5B5,
     true,
     kRgb,
     {0, 0x9234}},
    {"1555 to 555", F::A1R5G5B5, {0x8000 | k555}, F::X1R5G5B5, false, 0, {0x8000 | k555}},
    {"1555 to 555 keyed",
     F::A1R5G5B5,
     {0x8000 | k555, 0x9234},
     F::X1R5G5B5,
     true,
     kRgb,
     {0, 0x9234}},
    {"1555 to 565", F::A1R5G5B5, {0x8000 | k555, k555}, F::R5G6B5, false, 0, {0xCB06, 0}},
    {"1555 to 565 keyed", F::A1R5G5B5, {0x8000 | k555, 0x801F}, F::R5G6B5, true, kRgb, {0, 0x001F}},
    {"555 to 565 rounds green",
     F::X1R5G5B5,
     {k555, 0x03E0, 0x0020},
     F::R5G6B5,
     false,
     0,
     {0xCB06, 0x07E0, 0x0040}},
    {"555 to 565 ignores key", F::X1R5G5B5, {k555}, F::R5G6B5, true, kRgb, {0xCB06}},
    {"555 to 4444", F::X1R5G5B5, {k555}, F::A4R4G4B4, false, 0, {0xFC63}},
    {"555 to 4444 keyed", F::X1R5G5B5, {k555, 0}, F::A4R4G4B4, true, kRgb, {0x0C63, 0xF000}},
    {"555 to 888", F::X1R5G5B5, {k555, 0x7FFF}, F::R8G8B8, false, 0, {0xCD6231, 0xFFFFFF}},
    {"555 to X888", F::X1R5G5B5, {k555}, F::X8R8G8B8, false, 0, {0xAACD6231}},
    {"555 to X888 keyed", F::X1R5G5B5, {k555, 0}, F::X8R8G8B8, true, kRgb, {0, 0xFF000000}},
    {"555 to 8888", F::X1R5G5B5, {k555}, F::A8R8G8B8, false, 0, {0xFFCD6231}},
    {"555 to 8888 keyed", F::X1R5G5B5, {k555, 0}, F::A8R8G8B8, true, kRgb, {0, 0xFF000000}},
    {"555 to 1555", F::X1R5G5B5, {k555}, F::A1R5G5B5, false, 0, {0x8000 | k555}},
    {"555 to 1555 keyed", F::X1R5G5B5, {0x8000 | k555, 1}, F::A1R5G5B5, true, kRgb, {k555, 0x8001}},
    {"555 to 555 keyed", F::X1R5G5B5, {k555, 0x1234}, F::X1R5G5B5, true, kRgb, {0, 0x1234}},
    {"565 to 555 drops green bit",
     F::R5G6B5,
     {k565, 0x07E0, 0x0020},
     F::X1R5G5B5,
     false,
     0,
     {k555, 0x03E0, 0}},
    {"565 to 1555", F::R5G6B5, {k565}, F::A1R5G5B5, false, 0, {0x8000 | k555}},
    {"565 to 1555 keyed", F::R5G6B5, {k565, 0}, F::A1R5G5B5, true, kRgb, {0, 0x8000}},
    {"888 to 565", F::R8G8B8, {kRgb, 0xFFFFFF}, F::R5G6B5, false, 0, {k565, 0xFFFF}},
    {"888 to 555", F::R8G8B8, {kRgb}, F::X1R5G5B5, true, kRgb, {k555}},
    {"888 to 1555 keyed", F::R8G8B8, {kRgb, 0}, F::A1R5G5B5, true, kRgb, {k555, 0x8000}},
    {"888 to X888", F::R8G8B8, {kRgb}, F::X8R8G8B8, false, 0, {0xFF000000 | kRgb}},
    {"888 to 8888 keyed", F::R8G8B8, {kRgb, 0}, F::A8R8G8B8, true, kRgb, {kRgb, 0xFF000000}},
    {"X888 to 8888", F::X8R8G8B8, {0x12000000 | kRgb}, F::A8R8G8B8, false, 0, {0xFF000000 | kRgb}},
    {"X888 to 8888 keyed",
     F::X8R8G8B8,
     {0x12000000 | kRgb, 1},
     F::A8R8G8B8,
     true,
     kRgb,
     {kRgb, 0xFF000001}},
    {"X888 to 888", F::X8R8G8B8, {0x12000000 | kRgb}, F::R8G8B8, false, 0, {kRgb}},
    {"X888 to 1555 keyed", F::X8R8G8B8, {kRgb, 0}, F::A1R5G5B5, true, kRgb, {k555, 0x8000}},
    {"X888 to 555", F::X8R8G8B8, {0xFF000000 | kRgb}, F::X1R5G5B5, false, 0, {k555}},
    {"X888 to 565", F::X8R8G8B8, {kRgb}, F::R5G6B5, false, 0, {k565}},
    {"X888 to alpha", F::X8R8G8B8, {kRgb, 0}, F::Alpha8, false, 0, {255, 255}},
    {"X888 to alpha keyed", F::X8R8G8B8, {kRgb, 0}, F::Alpha8, true, kRgb, {0, 255}},
    {"X888 to 4444 keyed", F::X8R8G8B8, {kRgb, 0}, F::A4R4G4B4, true, kRgb, {0x0C63, 0xF000}},
    {"8888 to 8888 keyed",
     F::A8R8G8B8,
     {0x80000000 | kRgb, 0x80000001},
     F::A8R8G8B8,
     true,
     kRgb,
     {kRgb, 0x80000001}},
    {"8888 to 1555 ignores alpha", F::A8R8G8B8, {kRgb}, F::A1R5G5B5, false, 0, {0x8000 | k555}},
    {"8888 to 1555 keyed", F::A8R8G8B8, {0x80000000 | kRgb}, F::A1R5G5B5, true, kRgb, {k555}},
    {"8888 to 555", F::A8R8G8B8, {0x80000000 | kRgb}, F::X1R5G5B5, false, 0, {k555}},
    {"8888 to 565", F::A8R8G8B8, {0x80000000 | kRgb}, F::R5G6B5, true, kRgb, {k565}},
    {"8888 to alpha",
     F::A8R8G8B8,
     {0x80000000 | kRgb, 0x40000000},
     F::Alpha8,
     false,
     0,
     {0x80, 0x40}},
    {"8888 to alpha keyed",
     F::A8R8G8B8,
     {0x80000000 | kRgb, 0x40000000},
     F::Alpha8,
     true,
     kRgb,
     {0, 0x40}},
    {"8888 to 4444 ignores key",
     F::A8R8G8B8,
     {0x80000000 | kRgb},
     F::A4R4G4B4,
     true,
     kRgb,
     {0x8C63}},
    {"8888 to 888", F::A8R8G8B8, {0x80000000 | kRgb}, F::R8G8B8, false, 0, {kRgb}},
    {"alpha to 8888", F::Alpha8, {0x80, 0}, F::A8R8G8B8, false, 0, {0x80FFFFFF, 0x00FFFFFF}},
    {"alpha to alpha keyed", F::Alpha8, {0x80}, F::Alpha8, true, 0x80, {0x80}},
    {"alpha to 555", F::Alpha8, {0x80, 0}, F::X1R5G5B5, false, 0, {0x7FFF, 0}},
    {"alpha to 565", F::Alpha8, {0x01, 0}, F::R5G6B5, false, 0, {0xF81F, 0}},
    {"Idx4 to Idx8", F::Indexed4, {5, 10, 15}, F::Indexed8, false, 0, {5, 10, 15}},
    {"Idx4 to 555", F::Indexed4, {5, 10}, F::X1R5G5B5, false, 0, {k555, 0x0443}},
    {"Idx4 to 565", F::Indexed4, {5, 10}, F::R5G6B5, true, kRgb, {k565, 0x08A3}},
    {"Idx4 to 888", F::Indexed4, {5, 10}, F::R8G8B8, false, 0, {kRgb, 0x0A141E}},
    {"Idx4 to X888", F::Indexed4, {5, 0}, F::X8R8G8B8, false, 0, {0xFF000000 | kRgb, 0xFF000000}},
    {"Idx1 to Idx8",
     F::Indexed1,
     {1, 0, 1, 1, 0, 0, 0, 0, 1},
     F::Indexed8,
     false,
     0,
     {1, 0, 1, 1, 0, 0, 0, 0, 1}},
    {"Idx1 to 555", F::Indexed1, {1, 0}, F::X1R5G5B5, false, 0, {k555, 0}},
    {"Idx1 to 565", F::Indexed1, {1, 0}, F::R5G6B5, false, 0, {k565, 0}},
    {"Idx1 to 888", F::Indexed1, {1}, F::R8G8B8, false, 0, {kRgb}},
    {"Idx1 to X888", F::Indexed1, {0, 1}, F::X8R8G8B8, false, 0, {0xFF000000, 0xFF000000 | kRgb}},
};

// What a matching key does depends on the pair, and the table pins this down: Indexed8 to 8888
// clears the alpha and keeps the colour, 555 to 8888 clears the whole pixel, and 555 to 565
// ignores the key. Unifying the loops would break some of these rows.
TEST(ConversionMatrix, EveryPairWritesItsPixels) {
    for (const PixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        const ImageData source = MakeSource(c.from, c.source);
        ImageData target;
        ASSERT_TRUE(target.CreateData(static_cast<int>(c.source.size()), 1, c.to, 0));
        // CreateData leaves zeros, which would hide a byte that was skipped. With the fill,
        // Indexed8 to X8R8G8B8 reads 0xAAC86432 and shows that the fourth byte was not touched,
        // while 888 to X8R8G8B8 reads 0xFFC86432.
        std::memset(target.Data(), 0xAA, static_cast<std::size_t>(target.ImageSize()));
        // The region arguments are left out, so the whole source is converted from its first
        // pixel.
        ASSERT_TRUE(source.ConvertInto(&target, c.keyOn, c.key));
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            // Compares the raw stored value, not the colour GetPixel would compute, so unused bits
            // count too: 1555 to 555 has to carry bit 15 over and yield 0x8000 | k555.
            EXPECT_EQ(target.GetPixelValue(static_cast<int>(x), 0), c.expected[x])
                << std::hex << "pixel " << x;
        }
    }
}

TEST(ConversionMatrix, KeyOffMatchesNothing) {
    // The same pairs with a key that no pixel has give the unkeyed result.
    for (const PixelCase& c : kPixelCases) {
        // Same-format pairs are skipped because an unkeyed one is a plain copy while a keyed one
        // may still edit the pixels that do not match: in A1R5G5B5, 0x1234 comes out as 0x9234
        // once a key is on.
        if (!c.keyOn || c.from == c.to) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const ImageData source = MakeSource(c.from, c.source);
        ImageData keyed;
        ImageData plain;
        // Both targets start zeroed and are not filled with a pattern, so a byte that one loop
        // leaves alone reads as 0 in the comparison below.
        ASSERT_TRUE(keyed.CreateData(static_cast<int>(c.source.size()), 1, c.to, 0));
        ASSERT_TRUE(plain.CreateData(static_cast<int>(c.source.size()), 1, c.to, 0));
        ASSERT_TRUE(source.ConvertInto(&keyed, true, kKeyOff));
        ASSERT_TRUE(source.ConvertInto(&plain, false, 0));
        for (std::size_t x = 0; x < c.source.size(); ++x) {
            const int px = static_cast<int>(x);
            if (c.to == F::X8R8G8B8) {  // the keyed loop also writes the fourth byte
                // Only the keyed side is masked. The unkeyed value must then have 0 in its top
                // byte, which also proves that the unkeyed loop left that byte as CreateData made
                // it.
                EXPECT_EQ(keyed.GetPixelValue(px, 0) & 0xFFFFFF, plain.GetPixelValue(px, 0));
            } else {
                EXPECT_EQ(keyed.GetPixelValue(px, 0), plain.GetPixelValue(px, 0));
            }
        }
    }
}

// A refused pair must return false before it writes anything, since the wrappers and their callers
// rely on the target being intact. A key can turn a working pair into a refused one: R8G8B8 to
// itself copies without a key and fails with one.
TEST(ConversionMatrix, MissingPairsFailAndLeaveTheTarget) {
    struct Missing {
        F from;
        F to;
        bool keyOn;
    };
    const Missing cases[] = {
        {F::R8G8B8, F::R8G8B8, true},      {F::X8R8G8B8, F::X8R8G8B8, true},
        {F::R5G6B5, F::R8G8B8, false},     {F::R5G6B5, F::A8R8G8B8, false},
        {F::A4R4G4B4, F::A8R8G8B8, false}, {F::R8G8B8, F::Indexed8, false},
        {F::X8R8G8B8, F::Indexed4, false}, {F::Alpha8, F::R8G8B8, false},
        {F::Indexed2, F::Indexed8, false}, {F::None, F::R8G8B8, false},
        {F::Indexed8, F::Indexed8, true},  {F::R8G8B8, F::A4R4G4B4, false},
    };
    // Has to exist before the first conversion to catch its message. If the receiver could not be
    // opened, Listening() is false and the text checks are skipped, while the checks on results
    // and pixels still run.
    ImageTest::MessageLog log;
    for (const Missing& c : cases) {
        // Packs both formats into one number for the failure output; R8G8B8 (5) to A4R4G4B4 (9)
        // shows as 509.
        SCOPED_TRACE(static_cast<int>(c.from) * 100 + static_cast<int>(c.to));
        ImageData source;
        ASSERT_TRUE(source.CreateData(2, 2, c.from, 0));
        ImageData target;
        ASSERT_TRUE(target.CreateData(2, 2, c.to, 0));
        std::memset(target.Data(), 0x5C, static_cast<std::size_t>(target.ImageSize()));
        EXPECT_FALSE(source.ConvertInto(&target, c.keyOn, 0));
        for (std::int64_t i = 0; i < target.ImageSize(); ++i) {
            ASSERT_EQ(target.Data()[i], 0x5C);
        }
        if (log.Listening()) {
            // Saw() takes every waiting message out of the receiver, so each round sees just the
            // messages of its own conversion. A second Saw() for the same round would find
            // nothing.
            EXPECT_TRUE(log.Saw("ImageData::ConvertInto missing conversion code from " +
                                std::to_string(static_cast<int>(c.from)) + " to " +
                                std::to_string(static_cast<int>(c.to))));
        }
    }
    ImageData source;
    // The source is valid, so the null target is the sole reason for the refusal below.
    source.CreateData(1, 1, F::R8G8B8, 0);
    EXPECT_FALSE(source.ConvertInto(nullptr));
    if (log.Listening()) {
        EXPECT_TRUE(log.Saw("ImageData::ConvertInto no targetdata"));
    }
}

// Without a key equal formats need no pixel loop, so even Indexed2 and A4R4G4B4 to themselves
// work, although the matrix refuses other conversions from them.
TEST(ConversionMatrix, SameFormatWithoutKeyCopiesAnyFormat) {
    for (F f : {F::A4R4G4B4, F::R8G8B8, F::Indexed8, F::Indexed4, F::Indexed1, F::Indexed2}) {
        ImageData source;
        // Nine pixels do not fill the last byte of a packed row: 5 bytes for Indexed4, 3 for
        // Indexed2, 2 for Indexed1. The comparison below covers the leftover bits as well, so rows
        // have to be copied as whole bytes.
        ASSERT_TRUE(source.CreateData(9, 3, f, 0));
        for (std::int64_t i = 0; i < source.ImageSize(); ++i) {
            // The factor is odd, so values repeat only after 256 bytes, and the largest image here
            // has 81. No byte in that range is 0 either, so a byte that was missed or copied from
            // the wrong place differs.
            source.Data()[i] = static_cast<std::uint8_t>(i * 37 + 1);
        }
        ImageData target;
        ASSERT_TRUE(target.CreateData(9, 3, f, 0));
        ASSERT_TRUE(source.ConvertInto(&target));
        EXPECT_EQ(
            std::memcmp(source.Data(), target.Data(), static_cast<std::size_t>(source.ImageSize())),
            0);
    }
}

// Regions: the origin applies to every source (packed ones included) and the region is
// clipped to both images, so a too-small target is never overrun.
TEST(ConversionRegion, OriginAndClipping) {
    ImageData source;
    ASSERT_TRUE(source.CreateData(5, 4, F::R8G8B8, 0));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The value encodes the position, row in the high digit and column in the low one:
            // 0x23 is row 2, column 3.
            ImageTest::PutValue(source, x, y, static_cast<std::uint32_t>(y * 16 + x));
        }
    }
    ImageData target;
    ASSERT_TRUE(target.CreateData(2, 2, F::X8R8G8B8, 0));
    // Size 0 x 0 stands for the full source size. From origin (3, 2) the source has 5 - 3 = 2
    // columns and 4 - 2 = 2 rows left, which is also what the target holds.
    ASSERT_TRUE(source.ConvertInto(&target, false, 0, 3, 2, 0, 0));  // asks for 5 x 4
    EXPECT_EQ(target.GetPixelValue(0, 0), 0xFF000023u);
    EXPECT_EQ(target.GetPixelValue(1, 0), 0xFF000024u);
    EXPECT_EQ(target.GetPixelValue(0, 1), 0xFF000033u);
    EXPECT_EQ(target.GetPixelValue(1, 1), 0xFF000034u);

    // Same format, region beyond the source's right edge.
    ImageData copy;
    ASSERT_TRUE(copy.CreateData(4, 4, F::R8G8B8, 0));
    // Four columns are requested but two remain from x = 3. Columns 0 and 1 of the copy receive
    // source columns 3 and 4; column 2 keeps the zero from CreateData.
    ASSERT_TRUE(source.ConvertInto(&copy, false, 0, 3, 0, 4, 4));
    EXPECT_EQ(copy.GetPixelValue(0, 3), 0x33u);
    EXPECT_EQ(copy.GetPixelValue(1, 3), 0x34u);
    EXPECT_EQ(copy.GetPixelValue(2, 3), 0u);

    // Stored as the bytes 0x1A 0x50, high nibble first. An origin of x = 1 therefore starts in the
    // middle of a byte.
    ImageData packed = MakeSource(F::Indexed4, {1, 10, 5, 0});
    ImageData indices;
    ASSERT_TRUE(indices.CreateData(2, 1, F::Indexed8, 0));
    ASSERT_TRUE(packed.ConvertInto(&indices, false, 0, 1, 0, 2, 1));
    EXPECT_EQ(indices.GetPixelValue(0, 0), 10u);
    EXPECT_EQ(indices.GetPixelValue(1, 0), 5u);
    ImageData shifted;
    ASSERT_TRUE(shifted.CreateData(3, 1, F::Indexed4, 0));
    // Same format, but the odd origin rules out copying bytes: the indices 10, 5, 0 have to move
    // up by one nibble, giving 0xA5 and then 0x0 in the high nibble.
    ASSERT_TRUE(packed.ConvertInto(&shifted, false, 0, 1, 0, 3, 1));
    EXPECT_EQ(shifted.Data()[0], 0xA5);
    // The low nibble lies past the third and last pixel, so its content is not checked.
    EXPECT_EQ(shifted.Data()[1] & 0xF0, 0x00);
}

TEST(ConvertTo, NewImages) {
    ImageData source = MakeSource(F::X8R8G8B8, {0x00FF00FF, kRgb, 0x00FF00FF});
    // The second argument is the pitch, with 0 for the tightest row. Both matching pixels keep
    // their colour and get alpha 0; the one between them becomes opaque.
    auto keyed = source.ConvertTo(F::A8R8G8B8, 0, true, 0x00FF00FF);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->GetPixelValue(0, 0), 0x00FF00FFu);
    EXPECT_EQ(keyed->GetPixelValue(1, 0), 0xFF000000u | kRgb);
    EXPECT_EQ(keyed->GetPixelValue(2, 0), 0x00FF00FFu);
    auto opaque = source.ConvertTo(F::A8R8G8B8);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->GetPixelValue(0, 0), 0xFFFF00FFu);

    // A region, with a pitch wider than the row.
    auto region = source.ConvertTo(F::R8G8B8, 16, false, 0, 1, 0, 2, 1);
    // The region starts at x = 1, so its first pixel is the source's second. Two R8G8B8 pixels
    // need 6 bytes; the requested pitch of 16 is kept.
    ASSERT_TRUE(region);
    EXPECT_EQ(region->Width(), 2);
    EXPECT_EQ(region->Pitch(), 16);
    EXPECT_EQ(region->GetPixelValue(0, 0), kRgb);

    // Same format with a key but no alpha to put it in: a plain copy, not a failure.
    ImageData rgb = MakeSource(F::R8G8B8, {kRgb});
    // ConvertInto refuses this very pair when a key is on, so ConvertTo has to do the copy without
    // the key.
    auto copy = rgb.ConvertTo(F::R8G8B8, 0, true, kRgb);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPixelValue(0, 0), kRgb);

    ImageTest::MessageLog log;
    EXPECT_FALSE(rgb.ConvertTo(F::A4R4G4B4));
    if (log.Listening()) {
        // The log strips the one newline that the debug output adds, so the message's own newline
        // stays in the expected text.
        EXPECT_TRUE(log.Saw("ImageData::ConvertTo Unsupported Conversion 5 to 9.\n"));
    }
}

TEST(ConvertSelfTo, InPlace) {
    // Same format: nothing to do, unless a key must go into the alpha.
    ImageData argb = MakeSource(F::A8R8G8B8, {0x80000000 | kRgb, 0x80000001});
    // The address is kept to show that a conversion with nothing to do leaves the buffer in place
    // instead of replacing it.
    const std::uint8_t* before = argb.Data();
    EXPECT_TRUE(argb.ConvertSelfTo(F::A8R8G8B8));
    EXPECT_EQ(argb.Data(), before);
    EXPECT_EQ(argb.GetPixelValue(0, 0), 0x80000000u | kRgb);
    // The matching pixel goes from alpha 0x80 to 0, the other keeps its 0x80 rather than turning
    // opaque, and the key is remembered as the image's transparent colour.
    EXPECT_TRUE(argb.ConvertSelfTo(F::A8R8G8B8, 0, true, kRgb));
    EXPECT_EQ(argb.GetPixelValue(0, 0), kRgb);
    EXPECT_EQ(argb.GetPixelValue(1, 0), 0x80000001u);
    EXPECT_EQ(argb.TransparentColor(), kRgb);

    ImageData rgb = MakeSource(F::R8G8B8, {kRgb});
    EXPECT_TRUE(rgb.ConvertSelfTo(F::R8G8B8, 0, true, kRgb));
    EXPECT_EQ(rgb.GetPixelValue(0, 0), kRgb);

    // Indexed8 to A1R5G5B5: palette colours, bit 15 everywhere without a key.
    ImageData indexed = MakeSource(F::Indexed8, {7, 10, 0});
    // Index 0 was never given a colour, so it converts as opaque black, 0x8000.
    ASSERT_TRUE(indexed.ConvertSelfTo(F::A1R5G5B5));
    EXPECT_EQ(indexed.Format(), F::A1R5G5B5);
    EXPECT_TRUE(indexed.OwnsData());
    EXPECT_EQ(indexed.Pitch(), 6);
    EXPECT_EQ(indexed.GetPixelValue(0, 0), 0x8000u | k555);
    EXPECT_EQ(indexed.GetPixelValue(1, 0), 0x8443u);
    EXPECT_EQ(indexed.GetPixelValue(2, 0), 0x8000u);

    // Indexed4 to Indexed8: same indices, and the colours come along.
    ImageData nibbles = MakeSource(F::Indexed4, {5, 10, 3});
    // GetPixel does not read Indexed4, so the colour checks below work only after the conversion.
    // The palette grows from 16 to 256 entries, and entry 16, the first new one, is black.
    ASSERT_TRUE(nibbles.ConvertSelfTo(F::Indexed8));
    EXPECT_EQ(nibbles.LineSize(), 3);
    EXPECT_EQ(nibbles.GetPalette().Count(), 256u);
    EXPECT_EQ(nibbles.GetPixel(0, 0), 0xFF000000u | kRgb);
    EXPECT_EQ(nibbles.GetPixel(1, 0), 0xFF0A141Eu);
    EXPECT_EQ(nibbles.GetPixelValue(2, 0), 3u);
    EXPECT_EQ(nibbles.GetPalette().Red(16), 0);
}

TEST(ConvertSelfTo, FailureLeavesTheImage) {
    ImageData image = MakeSource(F::A4R4G4B4, {0x1234, 0xFEDC});
    const std::uint8_t* before = image.Data();
    ImageTest::MessageLog log;
    for (F to : {F::A8R8G8B8, F::R8G8B8, F::X1R5G5B5, F::Indexed8}) {
        // The arguments show up in the message: "9 to 1" are the two formats of the last round,
        // "1" is the key switch and "abcdef" the key in hex.
        EXPECT_FALSE(image.ConvertSelfTo(to, 0, true, 0xABCDEF));
        EXPECT_EQ(image.Format(), F::A4R4G4B4);
        EXPECT_EQ(image.Data(), before);
        EXPECT_EQ(image.GetPixelValue(1, 0), 0xFEDCu);
    }
    if (log.Listening()) {
        EXPECT_TRUE(
            log.Saw("ImageData::ConvertSelfTo Unsupported Conversion 9 to 1 (1,abcdef).\n"));
    }
}

// A region converts into an image of the region's size, so buffer and geometry agree.
TEST(ConvertSelfTo, RegionBecomesTheImage) {
    ImageData image = MakeSource(F::R8G8B8, {1, 2, 3, 4});
    ASSERT_TRUE(image.ConvertSelfTo(F::X8R8G8B8, 0, false, 0, 1, 0, 2, 1));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 1);
    // Four pixels of 4 bytes, although the new image needs just 8 per row. Code that walks the
    // result must step by Pitch(), not by its width.
    EXPECT_EQ(image.Pitch(), 16);  // the line size of the whole width
    EXPECT_EQ(image.GetPixelValue(0, 0), 0xFF000002u);
    EXPECT_EQ(image.GetPixelValue(1, 0), 0xFF000003u);
}

TEST(ConvertSelfTo, AttachedBufferStaysTheOwners) {
    // Stored blue, green, red, so the first three bytes are kRgb and the rest is a black pixel.
    // The vector must outlive the view, which keeps the bare pointer until the conversion.
    std::vector<std::uint8_t> pixels = {0x32, 0x64, 0xC8, 0x00, 0x00, 0x00};
    ImageData view;
    view.AttachData(2, 1, 0, F::R8G8B8, pixels.data());
    // The result needs 8 bytes and the attached memory has 6, so the pixels have to go to a new
    // buffer that the image owns.
    ASSERT_TRUE(view.ConvertSelfTo(F::X8R8G8B8));
    EXPECT_TRUE(view.OwnsData());
    EXPECT_NE(view.Data(), pixels.data());
    EXPECT_EQ(view.GetPixelValue(0, 0), 0xFF000000u | kRgb);
    EXPECT_EQ(pixels[0], 0x32);  // still readable: never freed by the image
}

}  // namespace
