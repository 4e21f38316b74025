// Palette: entries and lookups with their messages, the nearest-colour search, the grey ramp
// and both file layouts.
#include <gtest/gtest.h>

#include <string>

#include "foundation/io/FileStream.h"
#include "graphics/Palette.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::Palette;

namespace {

TEST(Palette, ConstructionAndCopies) {
    // A default palette has 256 entries, and the last one reads black. A size of 0 gives no table
    // at all: Entries() is null, so the count has to be checked before the pointer is used.
    const Palette standard;
    EXPECT_EQ(standard.Count(), 256u);
    EXPECT_EQ(standard.Red(255), 0);
    const Palette none(0);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.Entries(), nullptr);

    Palette small(4);
    small.SetColor(3, 1, 2, 3);
    Palette copy(small);
    EXPECT_TRUE(copy.Equals(small));
    // Changing the copy must not reach back into its source. Red(3) of small still reads 1 here,
    // which would fail if the two shared one table.
    copy.SetColor(3, 9, 9, 9);
    EXPECT_FALSE(copy.Equals(small));
    EXPECT_EQ(small.Red(3), 1);

    Palette target;
    target = none;  // assigning an empty palette empties this one
    EXPECT_EQ(target.Count(), 0u);
    target = small;
    EXPECT_TRUE(target.Equals(small));
    // Assigns the palette to itself through a reference. An operator that freed its table before
    // copying would lose the entries, which the comparison with small would show.
    Palette& self = target;
    target = self;
    EXPECT_TRUE(target.Equals(small));

    // Shrinking from four entries to three cuts off entry 3, the one that was set. Entry 2 was
    // never written and reads black.
    EXPECT_TRUE(target.Resize(3));
    EXPECT_EQ(target.Count(), 3u);
    EXPECT_EQ(target.Red(2), 0);
    EXPECT_TRUE(target.Clear());
    EXPECT_EQ(target.Count(), 0u);
    // The count is part of equality: two untouched palettes differ by size alone.
    EXPECT_FALSE(Palette(2).Equals(Palette(3)));
}

TEST(Palette, OutOfRangeReadsBlackAndReports) {
    ImageTest::MessageLog log;
    Palette palette;
    // The last valid entry gets non-black values, so an index clamped to 255 would return 7, 8 or
    // 9 below instead of 0.
    palette.SetColor(255, 7, 8, 9);
    EXPECT_EQ(palette.Red(256), 0);
    EXPECT_EQ(palette.Green(300), 0);
    EXPECT_EQ(palette.Blue(1000), 0);
    EXPECT_FALSE(palette.SetColor(256, 1, 1, 1));
    EXPECT_EQ(palette.Blue(255), 9);
    Palette empty(0);
    EXPECT_EQ(empty.Red(0), 0);
    // The texts are compared just when the log is listening, while the return values above are
    // checked in either case. The messages come in call order, with the index first and the count
    // second. The valid accesses to entry 255 add none, and the empty palette gives "0 > 0".
    if (log.Listening()) {
        const auto messages = log.Messages();
        const std::vector<std::string> expected = {
            "Palette::Red Index out of bounds (256 > 256)",
            "Palette::Green Index out of bounds (300 > 256)",
            "Palette::Blue Index out of bounds (1000 > 256)",
            "Palette::SetColor Index out of bounds (256>256)\n",
            "Palette::Red Index out of bounds (0 > 0)",
        };
        EXPECT_EQ(messages, expected);
    }
}

TEST(Palette, NearestIndex) {
    // Entries 0, 3 and 4 are left black and entries 5 and 6 are equal, so the cases below also
    // show that the lowest of several equal entries is returned.
    Palette palette(8);
    palette.SetColor(1, 255, 255, 255);
    palette.SetColor(2, 101, 100, 100);  // distance 3 from (100, 100, 100)
    palette.SetColor(5, 100, 100, 100);
    palette.SetColor(6, 100, 100, 100);
    palette.SetColor(7, 10, 200, 10);
    struct Case {
        std::uint32_t rgb;
        std::uint32_t index;
    };
    const Case cases[] = {
        {0x646464, 5},  // exact match wins over a closer-listed near one
        {0x656565, 2},  // (101,101,101): 2 is at 3, 5 at 9
        {0x000000, 0},  // exact black at 0
        {0xFAFAFA, 1},  // near white
        {0x0AC80F, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(palette.NearestIndex(c.rgb), c.index) << std::hex << c.rgb;
    }
    // Nothing closer than 945: index 0 stands in, even when another entry is nearer.
    Palette far(2);
    far.SetColor(0, 255, 255, 255);
    far.SetColor(1, 110, 110, 110);
    EXPECT_EQ(far.NearestIndex(0x000000), 0u);
    EXPECT_EQ(far.NearestIndex(0x0A0A0A), 1u);
    Palette black(1);
    EXPECT_EQ(black.NearestIndex(0xFFFFFF), 0u);
    // Ties keep the first entry.
    Palette ties(3);
    ties.SetColor(0, 255, 255, 255);
    ties.SetColor(1, 10, 0, 0);
    ties.SetColor(2, 0, 10, 0);
    // (5, 5, 0) differs from entries 1 and 2 alike by 5 in red and 5 in green, so the search must
    // replace its best match on a strictly smaller distance and not on an equal one.
    EXPECT_EQ(ties.NearestIndex(0x050500), 1u);
    // An empty palette also answers 0, so the result is no proof that the index exists.
    EXPECT_EQ(Palette(0).NearestIndex(0x123456), 0u);
}

TEST(Palette, GreyRamp) {
    Palette& grey = Palette::GreyPalette(256);
    EXPECT_EQ(grey.Count(), 256u);
    EXPECT_EQ(grey.Red(128), 128);
    EXPECT_EQ(grey.Blue(255), 255);
    Palette& two = Palette::GreyPalette(2);
    // The second call refills the palette that the first one returned, so grey now shows the
    // two-entry ramp as well. Values needed from an earlier ramp have to be copied before the next
    // call.
    EXPECT_EQ(&two, &grey);
    EXPECT_EQ(two.Green(0), 0);
    EXPECT_EQ(two.Green(1), 255);
    // The ramp spreads 0 to 255 over count - 1 steps: 16 entries give 255 / 15 = 17 per step, and
    // 2 entries jump straight to 255.
    EXPECT_EQ(Palette::GreyPalette(16).Red(1), 17);
    // A single entry leaves zero steps to divide by, so it needs its own path; it comes out black.
    EXPECT_EQ(Palette::GreyPalette(1).Count(), 1u);
    EXPECT_EQ(Palette::GreyPalette(1).Red(0), 0);
    EXPECT_EQ(Palette::GreyPalette(0).Count(), 0u);
}

class PaletteFiles : public ::testing::Test {
protected:
    // File names are appended to this string directly. gtest builds a new fixture object for each
    // test, so the directory call runs once per test.
    std::string dir_ = VantorTest::MakeScratchDir("palette");
};

TEST_F(PaletteFiles, SaveWritesHeaderAndEntries) {
    Palette sixteen(16);
    sixteen.SetColor(0, 1, 2, 3);
    sixteen.SetColor(15, 4, 5, 6);
    ASSERT_TRUE(sixteen.Save(dir_ + "p16.pal"));
    const std::string bytes = VantorTest::ReadFileBytes(dir_ + "p16.pal");
    // Six header bytes plus 16 entries of 3 bytes make 54, which puts entry 15 at offset 6 + 15 *
    // 3 = 51.
    ASSERT_EQ(bytes.size(), 54u);
    // The header is 4, then 8, then 768 as four bytes, low byte first. The length field says 768
    // although 48 bytes follow. The string's length is passed explicitly because a zero byte would
    // otherwise end it.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x04\x08\x00\x03\x00\x00", 6));
    EXPECT_EQ(bytes.substr(6, 3), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(bytes.substr(51, 3), std::string("\x04\x05\x06", 3));

    // Loading reads the 48 bytes there are; the other entries stay black.
    Palette loaded;
    // Gives an entry past the short file's data a colour, so the check below fails if loading
    // leaves old entries in place.
    loaded.SetColor(100, 50, 50, 50);
    ASSERT_TRUE(loaded.Load(dir_ + "p16.pal"));
    EXPECT_EQ(loaded.Count(), 256u);
    EXPECT_EQ(loaded.Blue(15), 6);
    EXPECT_EQ(loaded.Red(100), 0);

    Palette full;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The cast keeps the low eight bits of i * 7, so entry 100 gets 700 - 512 = 188. The three
        // channels follow different patterns, which makes swapped channels show up.
        full.SetColor(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 7));
    }
    ASSERT_TRUE(full.Save(dir_ + "full.pal"));
    // Starts with three entries, so equality also requires the load to grow the palette to 256.
    Palette back(3);
    ASSERT_TRUE(back.Load(dir_ + "full.pal"));
    EXPECT_TRUE(back.Equals(full));
}

TEST_F(PaletteFiles, LoadRefusesOtherLayouts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case has 6 in place of 8 in the second byte, the next gives a length of 0x200 =
    // 512 in place of 768, and the last has no header to read.
    const Case cases[] = {
        {"bits", std::string("\x04\x06\x00\x03\x00\x00", 6) + std::string(768, '\x11')},
        {"length", std::string("\x04\x08\x00\x02\x00\x00", 6) + std::string(512, '\x11')},
        {"empty", std::string()},
    };
    ImageTest::MessageLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + c.name, c.bytes));
        Palette palette(4);
        palette.SetColor(2, 9, 9, 9);
        // A refused layout still returns true. It shows in the message and in the unchanged
        // palette, so the return value alone doesn't tell a caller that colours were loaded.
        EXPECT_TRUE(palette.Load(dir_ + c.name));
        EXPECT_EQ(palette.Count(), 4u);
        EXPECT_EQ(palette.Red(2), 9);
        if (log.Listening()) {
            EXPECT_TRUE(log.Saw("Fehler: Palette.Load Wrong Paletteformat."));
        }
    }
    // Any first byte is accepted.
    ASSERT_TRUE(VantorTest::WriteFileBytes(
        dir_ + "tag", std::string("\x63\x08\x00\x03\x00\x00", 6) + std::string(768, '\x22')));
    // Starts empty, so finding 0x22 in entry 255 also proves that the palette was resized.
    Palette tagged(0);
    EXPECT_TRUE(tagged.Load(dir_ + "tag"));
    EXPECT_EQ(tagged.Green(255), 0x22);
}

TEST_F(PaletteFiles, PalFiles) {
    std::string bytes;
    for (int i = 0; i < 768; ++i) {
        // This layout has no header, just 256 * 3 bytes. Entry 255's blue is byte 255 * 3 + 2 =
        // 767, which holds 767 % 251 = 14.
        bytes.push_back(static_cast<char>(i % 251));
    }
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "a.pal", bytes));
    Palette palette(0);
    ASSERT_TRUE(palette.LoadPAL(dir_ + "a.pal"));
    EXPECT_EQ(palette.Count(), 256u);
    EXPECT_EQ(palette.Blue(255), 767 % 251);

    // Ten bytes cover three whole entries and the red of entry 3, which is byte 9. Red(4) was 12
    // after the full file, so reading 0 shows that the old entries were cleared.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "short.pal", bytes.substr(0, 10)));
    ASSERT_TRUE(palette.LoadPAL(dir_ + "short.pal"));
    EXPECT_EQ(palette.Red(3), 9);
    EXPECT_EQ(palette.Red(4), 0);
}

TEST_F(PaletteFiles, MissingFilesAndStreams) {
    ImageTest::MessageLog log;
    Palette palette;
    // The path goes through a directory that isn't there, so saving fails as well as loading.
    const std::string missing = dir_ + "nothing/here.pal";
    EXPECT_FALSE(palette.Load(missing));
    EXPECT_FALSE(palette.LoadPAL(missing));
    EXPECT_FALSE(palette.Save(missing));
    EXPECT_FALSE(palette.LoadAt(nullptr));
    EXPECT_FALSE(palette.LoadPALAt(nullptr));
    EXPECT_FALSE(palette.SaveAt(nullptr));
    // Returns false without a message: eight calls fail in this test, but the list below holds
    // seven texts.
    EXPECT_FALSE(palette.LoadHeaderAt(nullptr));
    // A stream that was never opened is refused with the same message as a null one, and the
    // palette keeps its 256 entries.
    Tamb::IO::FileStream closed;
    EXPECT_FALSE(palette.LoadAt(&closed));
    EXPECT_EQ(palette.Count(), 256u);
    if (log.Listening()) {
        const std::vector<std::string> expected = {
            "Fehler: Palette.Load Could'nt load " + missing + ".",
            "Fehler: Palette.LoadPAL Could'nt load " + missing + ".",
            "Fehler: Palette.Save Could'nt save " + missing + ".",
            "Fehler: Palette.LoadAt Could'nt load Palette.",
            "Fehler: Palette.LoadPALAt Could'nt load Palette.",
            "Fehler: Palette.SaveAt Could'nt save Palette.",
            "Fehler: Palette.LoadAt Could'nt load Palette.",
        };
        EXPECT_EQ(log.Messages(), expected);
    }
}

TEST_F(PaletteFiles, StreamsStayOpen) {
    // A palette embedded in a larger file: header, entries, then more data.
    Palette source(256);
    source.SetColor(10, 1, 2, 3);
    {
        // The inner block destroys the writer before the same file is opened for reading.
        Tamb::IO::FileStream out(dir_ + "embedded", Tamb::IO::kModeWrite);
        out.WriteU32(0xDEADBEEF);
        // The six header bytes are written by hand because SaveAt writes the entries alone, while
        // LoadHeaderAt expects both.
        out.WriteU8(4);
        out.WriteU8(8);
        out.WriteU32(768);
        ASSERT_TRUE(source.SaveAt(&out));
        out.WriteU32(0x12345678);
    }
    Tamb::IO::FileStream in(dir_ + "embedded", Tamb::IO::kModeRead);
    EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
    Palette palette(0);
    ASSERT_TRUE(palette.LoadHeaderAt(&in));
    EXPECT_TRUE(palette.Equals(source));
    // Reading the marker next shows that the load took exactly 6 + 768 bytes and left the stream
    // open just behind them.
    EXPECT_EQ(in.ReadU32(), 0x12345678u);
}

}  // namespace
