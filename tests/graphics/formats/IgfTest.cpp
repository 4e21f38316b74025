// The engine's own IGF files: layout written, kinds read, and what the reader refuses.
#include <gtest/gtest.h>

#include <string>

#include "graphics/Common/Grafik/Image/Animation.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/formats/FormatIGF.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::CFormatIGF;
using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageList;
using F = Tamb::Graphic::ImageFormat;

namespace {

// Builds the 14-byte header: kind, bits, four bytes holding 1, then width and height, low byte
// first. The last four bytes are filled with non-zero values where the writer puts zeros, so the
// loading tests also show that the reader accepts other contents there.
std::string Header(std::uint8_t kind, std::uint8_t bits, std::uint16_t width,
                   std::uint16_t height) {
    std::string s{static_cast<char>(kind), static_cast<char>(bits), 1, 0, 0, 0};
    s += {static_cast<char>(width), static_cast<char>(width >> 8), static_cast<char>(height),
          static_cast<char>(height >> 8)};
    s += std::string("\x11\x22\x33\x44", 4);
    return s;
}

class Igf : public ::testing::Test {
protected:
    std::string dir_ = VantorTest::MakeScratchDir("igf");
    CFormatIGF igf_;

    // Uses EXPECT_TRUE because the ASSERT macros return without a value, which a function
    // returning an image cannot do.
    static ImageData Filled(F format, int width, int height) {
        ImageData image;
        EXPECT_TRUE(image.CreateData(width, height, format, 0));
        for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
            image.Data()[i] = static_cast<std::uint8_t>(i * 11 + 3);
        }
        return image;
    }
};

// Compares the file byte by byte, then loads it and saves it again. A palette makes the kind 6
// instead of 1, and the depth byte tells X1R5G5B5 (15) from R5G6B5 (16).
TEST_F(Igf, WrittenLayout) {
    struct Case {
        F format;
        bool withPalette;
        std::uint8_t kind;
        std::uint8_t bits;
        // A8R8G8B8 and X8R8G8B8 both store just a depth of 32, so the file cannot tell them apart
        // and both load as X8R8G8B8.
        F loadsAs;
    };
    const Case cases[] = {
        {F::Indexed8, true, 6, 8, F::Indexed8},   {F::X1R5G5B5, false, 1, 15, F::X1R5G5B5},
        {F::R5G6B5, false, 1, 16, F::R5G6B5},     {F::R8G8B8, true, 6, 24, F::R8G8B8},
        {F::R8G8B8, false, 1, 24, F::R8G8B8},     {F::X8R8G8B8, false, 1, 32, F::X8R8G8B8},
        {F::A8R8G8B8, false, 1, 32, F::X8R8G8B8},
    };
    for (const Case& c : cases) {
        // R8G8B8 occurs twice, with and without a palette; the added flag gives the two cases
        // different trace numbers.
        SCOPED_TRACE(static_cast<int>(c.format) * 10 + c.withPalette);
        ImageData image = Filled(c.format, 5, 3);
        if (c.withPalette) {
            // Gives true-colour images a full palette too. Entry 255 is set because its three
            // bytes end the file, so a palette that is too short or shifted is noticed.
            image.GetPalette().Resize(256);
            image.GetPalette().SetColor(255, 7, 8, 9);
        }
        const std::string path = dir_ + "w.igf";
        ASSERT_TRUE(igf_.SaveImage(path, &image, nullptr));
        const std::string file = VantorTest::ReadFileBytes(path);
        const std::size_t pixels = static_cast<std::size_t>(image.ImageSize());
        // 769 is one zero byte plus 256 entries of 3 bytes. For 5x3 pixels at 8 bits the file has
        // 14 + 15 + 769 = 798 bytes.
        ASSERT_EQ(file.size(), 14 + pixels + (c.withPalette ? 769 : 0));
        const std::string header{static_cast<char>(c.kind),
                                 static_cast<char>(c.bits),
                                 1,
                                 0,
                                 0,
                                 0,
                                 5,
                                 0,
                                 3,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0};
        EXPECT_EQ(file.substr(0, 14), header);
        EXPECT_EQ(file.substr(14, pixels),
                  std::string(reinterpret_cast<const char*>(image.Data()), pixels));
        if (c.withPalette) {
            EXPECT_EQ(file[14 + pixels], 0);
            EXPECT_EQ(file.substr(file.size() - 3), "\x07\x08\x09");
        }
        auto back = igf_.LoadImage(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Format(), c.loadsAs);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->Data()), pixels),
                  std::string(reinterpret_cast<const char*>(image.Data()), pixels));
        // The loaded image has 256 entries whether or not the file stored any; without a stored
        // palette the last entry's blue is 0.
        EXPECT_EQ(back->GetPalette().Count(), 256u);
        EXPECT_EQ(back->GetPalette().Blue(255), c.withPalette ? 9 : 0);

        // What was loaded from an IGF file carries a palette, so it goes back as kind 6.
        ASSERT_TRUE(igf_.SaveImage(path, back.get(), nullptr));
        EXPECT_EQ(VantorTest::ReadFileBytes(path)[0], 6);
    }
}

TEST_F(Igf, KindsRead) {
    // Four bytes serve as 2x2 pixels at 8 bits or 2x1 at 16.
    const std::string pixels = "\x01\x02\x03\x04";
    // 255 zero entries of 3 bytes make 765 bytes, then comes entry 255. Its blue of 0x0C is read
    // correctly only if everything before the palette was skipped by the right amount.
    const std::string palette = std::string(765, '\0') + "\x0A\x0B\x0C";
    struct Case {
        const char* name;
        std::string file;
        F format;
        std::uint32_t lastBlue;  // blue of palette entry 255
    };
    // Kinds 5 and 7 carry a run list behind the pixels: a 4-byte length, low byte first, then that
    // many bytes. In the kind 7 case the length is 1, so AA is skipped, then the single zero byte,
    // and then the palette starts.
    const Case cases[] = {
        {"plain", Header(1, 8, 2, 2) + pixels, F::Indexed8, 0},
        {"run list skipped", Header(5, 8, 2, 2) + pixels + std::string("\x02\0\0\0\xAA\xBB", 6),
         F::Indexed8, 0},
        {"palette", Header(6, 8, 2, 2) + pixels + std::string(1, '\0') + palette, F::Indexed8,
         0x0C},
        {"run list and palette",
         Header(7, 8, 2, 2) + pixels + std::string("\x01\0\0\0\xAA\0", 6) + palette, F::Indexed8,
         0x0C},
        {"16 bits", Header(1, 16, 2, 1) + pixels, F::R5G6B5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upper-case extension has to be accepted as well.
        const std::string path = dir_ + "k.IGF";
        ASSERT_TRUE(VantorTest::WriteFileBytes(path, c.file));
        auto list = igf_.LoadImages(path);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->frames.size(), 1u);
        // A file with one image still comes back as a list, with one frame holding one entry, a
        // display time of 0 and no second image.
        ASSERT_EQ(list->frames[0].entries.size(), 1u);
        EXPECT_EQ(list->frames[0].displayTime, 0u);
        EXPECT_FALSE(list->frames[0].entries[0].secondImage);
        const ImageData& image = *list->frames[0].entries[0].image;
        EXPECT_EQ(image.Format(), c.format);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.Data()), 4), pixels);
        EXPECT_EQ(image.GetPalette().Count(), 256u);
        EXPECT_EQ(image.GetPalette().Blue(255), c.lastBlue);
    }
}

// Damaged files either load as far as they go or give null. An unknown depth keeps the width but
// has no pixels, and a file of two bytes has a width of 0. Refusal is for sizes: 65535 x 65535 at
// 32 bits would be 17,179,344,900 bytes, far beyond 32-bit arithmetic.
TEST_F(Igf, OddFiles) {
    struct Case {
        const char* name;
        std::string file;
        bool loads;
        F format;
        int width;
    };
    const Case cases[] = {
        {"unknown kind: empty image", Header(9, 8, 2, 2), true, F::None, 0},
        {"unknown depth: no pixels", Header(1, 7, 2, 2) + "abcd", true, F::None, 2},
        {"truncated pixels", Header(1, 24, 4, 4) + "ab", true, F::R8G8B8, 4},
        {"header only", std::string("\x01\x08", 2), true, F::Indexed8, 0},
        {"largest size", Header(1, 32, 65535, 65535), false, F::None, 0},
        {"wider than the side bound", Header(1, 8, 16385, 1), false, F::None, 0},
        {"rows the file cannot hold", Header(1, 8, 16384, 16384) + "ab", false, F::None, 0},
        {"run list longer than the file",
         Header(7, 8, 1, 1) + std::string("\x01\xFF\xFF\xFF\xFF", 5), true, F::Indexed8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "odd.igf";
        ASSERT_TRUE(VantorTest::WriteFileBytes(path, c.file));
        auto image = igf_.LoadImage(path);
        ASSERT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(image->Format(), c.format);
            EXPECT_EQ(image->Width(), c.width);
        }
    }
    // Picks the "truncated pixels" case by position, so a row inserted above it means changing the
    // index.
    auto truncated = CFormatIGF::Decode(reinterpret_cast<const std::uint8_t*>(cases[2].file.data()),
                                        cases[2].file.size());
    ASSERT_TRUE(truncated);
    // Only the bytes of "ab" are there, 0x61 and 0x62. Read low byte first with a zero for the
    // missing third byte they give 0x6261, and the last pixel is zero as well.
    EXPECT_EQ(truncated->GetPixelValue(0, 0), 0x6261u);
    EXPECT_EQ(truncated->GetPixelValue(3, 3), 0u);
}

// Saving and recognising do not look at the extension, but loading does, so a valid file named
// a.dat is written and identified and still not loaded.
TEST_F(Igf, PathMustEndInIgf) {
    ImageData image = Filled(F::Indexed8, 2, 2);
    ASSERT_TRUE(igf_.SaveImage(dir_ + "a.dat", &image, nullptr));
    EXPECT_TRUE(igf_.IsFormat(dir_ + "a.dat"));
    EXPECT_FALSE(igf_.LoadImages(dir_ + "a.dat"));
    EXPECT_FALSE(igf_.LoadImage(dir_ + "a.dat"));
    EXPECT_FALSE(igf_.LoadImage(dir_ + "gf"));
    EXPECT_FALSE(igf_.LoadImage(dir_ + "missing.igf"));
}

TEST_F(Igf, ImagesTooWideForTheHeaderAreRefused) {
    const std::string path = dir_ + "keep.igf";
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, "precious"));
    std::vector<std::uint8_t> memory(70000);
    ImageData wide;
    // The header has 16 bits for the width, and 70000 would be stored as 4464. The image uses the
    // vector's memory, so the vector is declared first and outlives it.
    wide.AttachData(70000, 1, 0, F::Indexed8, memory.data());
    EXPECT_FALSE(igf_.SaveImage(path, &wide, nullptr));
    EXPECT_EQ(VantorTest::ReadFileBytes(path), "precious");
}

TEST_F(Igf, RecognisedByItsKindByte) {
    EXPECT_FALSE(igf_.QueryOption(0));
    struct Case {
        std::string bytes;
        bool igf;
    };
    // One byte decides, and an empty file is refused. Kind 8, which SaveImages writes for several
    // frames, does not count as an image here.
    const Case cases[] = {{"\x01", true},  {"\x05", true},  {"\x06", true}, {"\x07", true},
                          {"\x02", false}, {"\x08", false}, {"", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "id.igf", c.bytes));
        EXPECT_EQ(igf_.IsFormat(dir_ + "id.igf"), c.igf) << c.bytes.size();
    }
}

TEST_F(Igf, SingleFrameListsAreWrittenAsOneImage) {
    // The filled image is moved into the list, which owns it from then on.
    auto list = ImageList::Single(std::make_unique<ImageData>(Filled(F::R8G8B8, 3, 2)));
    ASSERT_TRUE(igf_.SaveImages(dir_ + "one.igf", list.get()));
    auto back = igf_.LoadImage(dir_ + "one.igf");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_FALSE(igf_.SaveImages("", list.get()));
    EXPECT_FALSE(igf_.SaveImages(dir_ + "none.igf", nullptr));
}

// Display times are given in milliseconds and come back from Animation in seconds, so 250 becomes
// 0.25. The first byte of 8 marks the file as an animation, which is why it is read with that
// class and not with LoadImage.
TEST_F(Igf, SeveralFramesBecomeAnAnimation) {
    Tamb::Graphic::ImageList list;
    for (std::uint32_t ms : {250u, 1500u}) {
        list.frames.emplace_back();
        list.frames.back().displayTime = ms;
        list.frames.back().entries.emplace_back();
        list.frames.back().entries.back().image =
            std::make_unique<ImageData>(Filled(F::R5G6B5, 4, 3));
    }
    const std::string path = dir_ + "anim.igf";
    ASSERT_TRUE(igf_.SaveImages(path, &list));
    EXPECT_EQ(VantorTest::ReadFileBytes(path)[0], 8);
    Tamb::Graphic::Animation animation(path);
    ASSERT_EQ(animation.Count(), 2u);
    EXPECT_FLOAT_EQ(animation.TimeAt(0), 0.25f);
    EXPECT_FLOAT_EQ(animation.TimeAt(1), 1.5f);
    EXPECT_EQ(animation.Width(), 4u);
    EXPECT_FALSE(igf_.SaveImages(dir_ + "missing/anim.igf", &list));
}

}  // namespace
