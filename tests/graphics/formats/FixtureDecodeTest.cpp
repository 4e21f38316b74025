// Files written by ImageMagick (tests/graphics/fixtures, made by tools/fixtures-images) decode to
// the pixels ImageMagick itself lists for them; and no prefix of any of them upsets a reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/formats/FormatBMP.h"
#include "graphics/formats/FormatTGA.h"
#include "graphics/formats/ImageFormatManager.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::CAbstractFormatInterface;
using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormatManager;
using F = Tamb::Graphic::ImageFormat;

namespace {

enum class Check {
    Rgb,         // colour exact
    Argb,        // colour and alpha exact
    FourthByte,  // colour exact, the file's alpha kept in the unused fourth byte
    Fields555,   // 5-bit fields equal ImageMagick's colour reduced to 5 bits
    Fields565,   // the same, green read as 6 bits and then halved
};

struct Fixture {
    const char* file;
    const char* formatName;
    F format;
    Check check;
};

const Fixture kFixtures[] = {
    {"bmp1.bmp", "BMP Image", F::Indexed1, Check::Rgb},
    {"bmp4.bmp", "BMP Image", F::Indexed4, Check::Rgb},
    {"bmp8.bmp", "BMP Image", F::Indexed8, Check::Rgb},
    {"bmp8rle.bmp", "BMP Image", F::Indexed8, Check::Rgb},
    {"bmp8top.bmp", "BMP Image", F::Indexed8, Check::Rgb},
    {"bmp24.bmp", "BMP Image", F::R8G8B8, Check::Rgb},
    {"bmp24top.bmp", "BMP Image", F::R8G8B8, Check::Rgb},
    {"bmp32.bmp", "BMP Image", F::X8R8G8B8, Check::FourthByte},
    {"bmp555.bmp", "BMP Image", F::X1R5G5B5, Check::Fields555},
    {"bmp565.bmp", "BMP Image", F::X1R5G5B5, Check::Fields565},
    {"bmp565v3.bmp", "BMP Image", F::X1R5G5B5, Check::Fields565},
    {"tga8map.tga", "TGA Image", F::Indexed8, Check::Rgb},
    {"tga8maprle.tga", "TGA Image", F::Indexed8, Check::Rgb},
    {"tga8grey.tga", "TGA Image", F::Indexed8, Check::Rgb},
    {"tga16.tga", "TGA Image", F::X1R5G5B5, Check::Fields555},
    {"tga16rle.tga", "TGA Image", F::X1R5G5B5, Check::Fields555},
    {"tga24.tga", "TGA Image", F::R8G8B8, Check::Rgb},
    {"tga24rle.tga", "TGA Image", F::R8G8B8, Check::Rgb},
    {"tga24top.tga", "TGA Image", F::R8G8B8, Check::Rgb},
    {"tga24toprle.tga", "TGA Image", F::R8G8B8, Check::Rgb},
    {"tga32.tga", "TGA Image", F::A8R8G8B8, Check::Argb},
    {"tga32rle.tga", "TGA Image", F::A8R8G8B8, Check::Argb},
};

std::string FixturePath(const char* file) {
    return VantorTest::SourcePath(std::string("tests/graphics/fixtures/") + file);
}

std::uint32_t Reduce(std::uint32_t channel, std::uint32_t max) {
    return static_cast<std::uint32_t>(std::lround(channel * static_cast<double>(max) / 255.0));
}

TEST(FixtureDecode, PixelsMatchImageMagick) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        CAbstractFormatInterface* by = nullptr;
        auto image = ImageFormatManager::Instance().LoadImage(FixturePath(f.file), &by);
        ASSERT_TRUE(image);
        ASSERT_NE(by, nullptr);
        EXPECT_EQ(by->GetName(), f.formatName);
        EXPECT_EQ(image->Format(), f.format);
        ASSERT_EQ(image->Width(), 13);
        ASSERT_EQ(image->Height(), 9);
        // Packed indices are read through their only true-colour conversion.
        std::unique_ptr<ImageData> readable = (f.format == F::Indexed1 || f.format == F::Indexed4)
                                                  ? image->ConvertTo(F::X8R8G8B8)
                                                  : std::make_unique<ImageData>(*image);
        ASSERT_TRUE(readable);

        const auto listing =
            ImageTest::ReadListing(VantorTest::ReadFileBytes(FixturePath(f.file) + ".txt"));
        ASSERT_EQ(listing.size(), 13u * 9u);
        for (const ImageTest::ListedPixel& p : listing) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            const std::uint32_t expected = p.argb;
            const std::uint32_t r = (expected >> 16) & 0xFF;
            const std::uint32_t g = (expected >> 8) & 0xFF;
            const std::uint32_t b = expected & 0xFF;
            switch (f.check) {
                case Check::Rgb:
                    ASSERT_EQ(readable->GetPixel(p.x, p.y) & 0xFFFFFF, expected & 0xFFFFFF);
                    break;
                case Check::Argb:
                    ASSERT_EQ(readable->GetPixel(p.x, p.y), expected);
                    break;
                case Check::FourthByte:
                    ASSERT_EQ(readable->GetPixel(p.x, p.y), 0xFF000000 | expected);
                    ASSERT_EQ(readable->GetPixelValue(p.x, p.y) >> 24, expected >> 24);
                    break;
                case Check::Fields555:
                case Check::Fields565: {
                    const std::uint32_t v = readable->GetPixelValue(p.x, p.y);
                    const std::uint32_t green =
                        f.check == Check::Fields565 ? Reduce(g, 63) >> 1 : Reduce(g, 31);
                    ASSERT_EQ((v >> 10) & 31, Reduce(r, 31));
                    ASSERT_EQ((v >> 5) & 31, green);
                    ASSERT_EQ(v & 31, Reduce(b, 31));
                    break;
                }
            }
        }
    }
}

// Every prefix of every fixture decodes without reading past it: short files give images
// whose missing part is zero, or nothing at all when the header itself is cut.
TEST(FixtureDecode, EveryPrefixIsSafe) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::string bytes = VantorTest::ReadFileBytes(FixturePath(f.file));
        ASSERT_FALSE(bytes.empty());
        const bool bmp = f.file[0] == 'b';
        for (std::size_t n = 0; n <= bytes.size(); ++n) {
            // A copy of exactly n bytes, so the sanitizers see any read beyond it.
            std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
            auto image = bmp ? Tamb::Graphic::CFormatBMP::Decode(prefix.data(), prefix.size())
                             : Tamb::Graphic::CFormatTGA::Decode(prefix.data(), prefix.size());
            if (image) {
                EXPECT_GE(image->Width(), 0);
            }
        }
    }
}

// Cutting an uncompressed file after whole rows keeps those rows and leaves the rest zero.
TEST(FixtureDecode, TruncatedRowsStayZero) {
    struct Case {
        const char* file;
        std::size_t header;
        std::size_t storedRow;  // bytes of one stored row, padding included
        bool bottomUp;
    };
    const Case cases[] = {
        {"bmp24.bmp", 54, 40, true},
        {"tga24top.tga", 18, 39, false},
        {"tga24.tga", 18, 39, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = VantorTest::ReadFileBytes(FixturePath(c.file));
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const bool bmp = c.file[0] == 'b';
        auto decode = [&](std::size_t n) {
            return bmp ? Tamb::Graphic::CFormatBMP::Decode(data, n)
                       : Tamb::Graphic::CFormatTGA::Decode(data, n);
        };
        auto full = decode(bytes.size());
        auto cut = decode(c.header + 4 * c.storedRow);
        ASSERT_TRUE(full && cut);
        for (int stored = 0; stored < 9; ++stored) {
            const int y = c.bottomUp ? 8 - stored : stored;
            for (int x = 0; x < 13; ++x) {
                ASSERT_EQ(cut->GetPixelValue(x, y), stored < 4 ? full->GetPixelValue(x, y) : 0u)
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
