// ImageData: format helpers, buffer management, geometry, pixel access and copying.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/ImageFormat.h"
#include "tests/graphics/ImageTestSupport.h"

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;
using F = Tamb::Graphic::ImageFormat;

namespace {

TEST(ImageFormatHelpers, TableOfFormats) {
    struct Row {
        F format;
        int bits;
        // Whole bytes per pixel, so it is 0 for the packed formats. Code that multiplies by it,
        // such as a byte offset or ImageTest::PutValue, does not work for them; sizes have to come
        // from the bits.
        int bytes;
        bool alpha;
        // Bits are rounded up to whole bytes, and 13 pixels make that visible: Indexed4 needs 52
        // bits = 7 bytes, Indexed2 26 bits = 4, Indexed1 13 bits = 2.
        std::int64_t line13;  // line size of 13 pixels
        int paletteEntries;
    };
    // The cast values 10 and 99 name no format and must give the same zeros as None instead of
    // reading past a table.
    const Row rows[] = {
        {F::None, 0, 0, false, 0, 0},
        {F::Indexed8, 8, 1, false, 13, 256},
        {F::A1R5G5B5, 16, 2, true, 26, 0},
        {F::X1R5G5B5, 16, 2, false, 26, 0},
        {F::R5G6B5, 16, 2, false, 26, 0},
        {F::R8G8B8, 24, 3, false, 39, 0},
        {F::X8R8G8B8, 32, 4, false, 52, 0},
        {F::A8R8G8B8, 32, 4, true, 52, 0},
        {F::Alpha8, 8, 1, true, 13, 0},
        {F::A4R4G4B4, 16, 2, true, 26, 0},
        {static_cast<F>(10), 0, 0, false, 0, 0},
        {F::Indexed4, 4, 0, false, 7, 16},
        {F::Indexed1, 1, 0, false, 2, 2},
        {F::Indexed2, 2, 0, false, 4, 4},
        {static_cast<F>(99), 0, 0, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.format));
        EXPECT_EQ(Tamb::Graphic::BitsPerPixel(r.format), r.bits);
        EXPECT_EQ(Tamb::Graphic::BytesPerPixel(r.format), r.bytes);
        EXPECT_EQ(Tamb::Graphic::HasAlpha(r.format), r.alpha);
        EXPECT_EQ(Tamb::Graphic::LineSizeOf(r.format, 13), r.line13);
        EXPECT_EQ(Tamb::Graphic::PaletteEntriesOf(r.format), r.paletteEntries);
    }
    // Depth alone is ambiguous, so the choice is fixed here: 15 is X1R5G5B5, 16 is R5G6B5, and 32
    // is the format without alpha. Other depths, negative ones included, give None.
    const std::pair<int, F> depths[] = {{1, F::Indexed1}, {2, F::Indexed2},  {4, F::Indexed4},
                                        {8, F::Indexed8}, {15, F::X1R5G5B5}, {16, F::R5G6B5},
                                        {24, F::R8G8B8},  {32, F::X8R8G8B8}, {0, F::None},
                                        {12, F::None},    {-8, F::None}};
    for (const auto& [bits, format] : depths) {
        EXPECT_EQ(Tamb::Graphic::FormatFromDepth(bits), format) << bits;
    }
}

TEST(ImageData, DefaultIsEmpty) {
    const ImageData image;
    EXPECT_EQ(image.Data(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Format(), F::None);
    EXPECT_EQ(image.GetPalette().Count(), 0u);
    EXPECT_FALSE(image.OwnsData());
    EXPECT_FALSE(image.IsTransparent());
    EXPECT_EQ(image.GetPixel(0, 0), 0u);

    // Created without pixels: there is no first pixel to fall back on.
    for (auto [width, height] : {std::pair{0, 3}, std::pair{3, 0}}) {
        ImageData none;
        // A zero width or height is a valid request and succeeds. The usual fallback to the first
        // pixel has no pixel to read here, so the getters must return 0.
        ASSERT_TRUE(none.CreateData(width, height, F::A8R8G8B8, 0));
        EXPECT_EQ(none.GetPixelValue(-1, -1), 0u);
        EXPECT_EQ(none.GetPixel(0, 0), 0u);
    }
}

TEST(ImageData, CreateDataGeometry) {
    struct Case {
        int width;
        int height;
        F format;
        // 0 asks for the tightest pitch, equal to the line size; a larger value is kept as given,
        // as with 64 for a 6-byte line.
        int pitch;
        int expectedLine;
        int expectedPitch;
        std::uint32_t paletteEntries;
    };
    const Case cases[] = {
        {3, 2, F::Indexed1, 0, 1, 1, 2},   {3, 2, F::Indexed4, 0, 2, 2, 16},
        {5, 1, F::Indexed2, 0, 2, 2, 4},   {13, 9, F::Indexed8, 0, 13, 13, 256},
        {13, 9, F::R8G8B8, 0, 39, 39, 0},  {13, 9, F::R8G8B8, 40, 39, 40, 0},
        {3, 4, F::X1R5G5B5, 64, 6, 64, 0}, {7, 1, F::A8R8G8B8, 0, 28, 28, 0},
        {0, 0, F::R8G8B8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + static_cast<int>(c.format));
        ImageData image;
        ASSERT_TRUE(image.CreateData(c.width, c.height, c.format, c.pitch));
        EXPECT_EQ(image.LineSize(), c.expectedLine);
        EXPECT_EQ(image.Pitch(), c.expectedPitch);
        EXPECT_EQ(image.GetPalette().Count(), c.paletteEntries);
        EXPECT_TRUE(image.OwnsData());
        // Widened before the multiplication, so the product is computed in 64 bits.
        EXPECT_EQ(image.ImageSize(), std::int64_t{c.expectedPitch} * c.height);
        EXPECT_EQ(image.LineImageSize(), std::int64_t{c.expectedLine} * c.height);
        // Runs over the full pitch, so padding bytes must be cleared too.
        for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
            ASSERT_EQ(image.Data()[i], 0);
        }
        for (std::uint32_t i = 0; i < image.GetPalette().Count(); ++i) {
            ASSERT_EQ(image.GetPalette().Red(i) | image.GetPalette().Green(i) |
                          image.GetPalette().Blue(i),
                      0);
        }
        // With a single row, Row(1) is out of range and returns the first row, so the difference
        // would be 0 instead of the pitch.
        if (c.height > 1) {
            EXPECT_EQ(image.Row(1) - image.Row(0), c.expectedPitch);
        }
    }
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, F::X1R5G5B5, 0));
    // The member reports 15 for this format while the free function gives 16. Sizes still use two
    // bytes per pixel.
    EXPECT_EQ(image.BitsPerPixel(), 15);
    EXPECT_EQ(image.BytesPerPixel(), 2);
}

// Sizes that no 32-bit pitch and height can address fail cleanly instead of allocating.
TEST(ImageData, CreateDataRefusesImpossibleSizes) {
    struct Case {
        int width;
        int height;
        F format;
    };
    // Each case breaks a different limit: negative sides, a line longer than an int can hold, or a
    // line that fits but a total that does not. 65535 * 65535 * 4 is 17179344900, the size named
    // in the message below.
    const Case cases[] = {
        {-1, 5, F::R8G8B8},          {5, -1, F::R8G8B8},          {INT_MAX, 1, F::A8R8G8B8},
        {65535, 65535, F::A8R8G8B8}, {46341, 46341, F::X8R8G8B8}, {INT_MAX, INT_MAX, F::Indexed1},
    };
    ImageTest::MessageLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ImageData image;
        // Starts from a working image with a 256-entry palette, so the checks prove that a failed
        // call drops the old buffer, size and palette rather than leaving them behind.
        image.CreateData(2, 2, F::Indexed8, 0);
        EXPECT_FALSE(image.CreateData(c.width, c.height, c.format, 0));
        EXPECT_EQ(image.Data(), nullptr);
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_EQ(image.GetPalette().Count(), 0u);
        EXPECT_EQ(image.Row(3), nullptr);
    }
    if (log.Listening()) {
        EXPECT_TRUE(log.Saw("ImageData::CreateData new failed to alloc 17179344900 bytes"));
    }
}

TEST(ImageData, AddressesOutsideGiveTheFirstPixel) {
    ImageData image;
    // The pitch of 16 exceeds the 12 bytes of a line, so an address computed from the line size
    // would be wrong. Pixel (3, 2) lies at 2 * 16 + 3 * 3 = 41.
    ASSERT_TRUE(image.CreateData(4, 3, F::R8G8B8, 16));
    const std::uint8_t* first = image.Data();
    EXPECT_EQ(image.PixelAddress(-1, 0), first);
    // Out-of-range coordinates yield a valid address, not null. A caller cannot detect the mistake
    // from the pointer, and a write through it lands on pixel (0, 0).
    EXPECT_EQ(image.PixelAddress(0, -1), first);
    EXPECT_EQ(image.PixelAddress(4, 0), first);
    EXPECT_EQ(image.PixelAddress(0, 3), first);
    EXPECT_EQ(image.Row(3), first);
    EXPECT_EQ(image.Row(-1), first);
    EXPECT_EQ(image.PixelAddress(3, 2), first + 2 * 16 + 9);

    ImageData packed;
    ASSERT_TRUE(packed.CreateData(13, 2, F::Indexed4, 0));
    // For packed formats the address is that of the byte holding the pixel: row 1 starts at 7, and
    // pixel 5 shares byte 5 / 2 = 2. With one bit per pixel, pixel 9 is in byte 9 / 8 = 1.
    EXPECT_EQ(packed.PixelAddress(5, 1), packed.Data() + 7 + 2);
    ASSERT_TRUE(packed.CreateData(13, 2, F::Indexed1, 0));
    EXPECT_EQ(packed.PixelAddress(9, 1), packed.Data() + 2 + 1);
}

TEST(ImageData, GetPixelReadsEveryFormat) {
    struct Case {
        F format;
        std::uint32_t stored;
        // Channels are scaled to 8 bits: five-bit 1 becomes 8 and 31 becomes 255, six-bit 1
        // becomes 4, and a four-bit digit is doubled, so 0x8F31 reads as 0x88FF3311. Formats
        // without alpha read as opaque.
        std::uint32_t argb;
    };
    const Case cases[] = {
        {F::A1R5G5B5, 0x7FFF, 0x00FFFFFF},     {F::A1R5G5B5, 0x8000, 0xFF000000},
        {F::A1R5G5B5, 0x8421, 0xFF080808},     {F::X1R5G5B5, 0x7C00, 0xFFFF0000},
        {F::X1R5G5B5, 0x0001, 0xFF000008},     {F::R5G6B5, 0x07E0, 0xFF00FF00},
        {F::R5G6B5, 0x0020, 0xFF000400},       {F::R5G6B5, 0xF81F, 0xFFFF00FF},
        {F::R8G8B8, 0x123456, 0xFF123456},     {F::X8R8G8B8, 0x00123456, 0xFF123456},
        {F::A8R8G8B8, 0x40123456, 0x40123456}, {F::Alpha8, 0x80, 0x80FFFFFF},
        {F::A4R4G4B4, 0x8F31, 0x88FF3311},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format) * 0x10000 + c.stored);
        ImageData image;
        ASSERT_TRUE(image.CreateData(2, 2, c.format, 0));
        // The last pixel of a 2 x 2 image is used so that both the row and the column offset
        // matter.
        ImageTest::PutValue(image, 1, 1, c.stored);
        EXPECT_EQ(image.GetPixelValue(1, 1), c.stored);
        EXPECT_EQ(image.GetPixel(1, 1), c.argb);
        // The untouched pixel is 0. Its alpha differs by format and is masked off; the colour is
        // black except for Alpha8, which reads as white.
        EXPECT_EQ(image.GetPixel(0, 0) & 0x00FFFFFF, c.format == F::Alpha8 ? 0xFFFFFFu : 0u);
    }
    ImageData indexed;
    ASSERT_TRUE(indexed.CreateData(1, 1, F::Indexed8, 0));
    indexed.GetPalette().SetColor(9, 1, 2, 3);
    indexed.Data()[0] = 9;
    EXPECT_EQ(indexed.GetPixelValue(0, 0), 9u);
    EXPECT_EQ(indexed.GetPixel(0, 0), 0xFF010203u);
}

TEST(ImageData, GetPixelRefusesOtherFormats) {
    ImageTest::MessageLog log;
    for (F f : {F::Indexed4, F::Indexed1, F::Indexed2, F::None}) {
        ImageData image;
        ASSERT_TRUE(image.CreateData(8, 1, f, 0));
        // An image of format None has no bytes to set. For the packed formats 0xFF makes the first
        // pixel non-zero, so a result of 0 shows a refusal and not the stored index.
        if (image.Data() != nullptr && image.ImageSize() > 0) {
            image.Data()[0] = 0xFF;
        }
        EXPECT_EQ(image.GetPixelValue(0, 0), 0u);
        EXPECT_EQ(image.GetPixel(0, 0), 0u);
    }
    if (log.Listening()) {
        EXPECT_TRUE(log.Saw("ImageData::GetPixel unsupported format 11\n"));
    }
}

TEST(ImageData, CopiesGetTheirOwnMinimalBuffer) {
    ImageData source;
    // Pitch 8 for a 3-byte line leaves five padding bytes per row. The copy has to shrink to pitch
    // 3, so it must go row by row and not as one block.
    ASSERT_TRUE(source.CreateData(3, 2, F::Indexed8, 8));
    source.GetPalette().SetColor(4, 9, 8, 7);
    source.SetTransparent(true);
    source.SetTransparentColor(0x00ABCDEF);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Numbers the pixels 1 to 6; the last one, Row(1)[2], is 6.
            source.Row(y)[x] = static_cast<std::uint8_t>(y * 3 + x + 1);
        }
    }
    source.Row(0)[5] = 0xEE;  // padding is not copied

    ImageData copy(source);
    EXPECT_NE(copy.Data(), source.Data());
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_EQ(copy.Pitch(), 3);
    EXPECT_EQ(copy.Row(1)[2], 6);
    EXPECT_EQ(copy.Row(0)[0], 1);
    EXPECT_TRUE(copy.GetPalette().Equals(source.GetPalette()));
    EXPECT_TRUE(copy.IsTransparent());
    EXPECT_EQ(copy.TransparentColor(), 0x00ABCDEFu);

    ImageData assigned;
    // The target already owns a larger image of another format, which the assignment has to
    // replace completely.
    assigned.CreateData(50, 50, F::A8R8G8B8, 0);
    assigned = source;
    EXPECT_EQ(assigned.Format(), F::Indexed8);
    EXPECT_EQ(assigned.Row(1)[0], 4);
    const std::uint8_t* before = assigned.Data();
    ImageData& self = assigned;
    // Self-assignment must be noticed before the old buffer is released, or the pixels would be
    // gone before they could be copied.
    assigned = self;
    EXPECT_EQ(assigned.Data(), before);

    // A copy of an attached view owns a copy of the pixels.
    std::vector<std::uint8_t> outside = {1, 2, 3, 4, 5, 6};
    ImageData view;
    view.AttachData(2, 1, 0, F::R8G8B8, outside.data());
    ImageData owned(view);
    // Changing the outside memory afterwards shows that the copy does not share it.
    outside[0] = 99;
    EXPECT_EQ(owned.Data()[0], 1);
}

TEST(ImageData, AttachKeepsPaletteAndNeverFrees) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, F::Indexed8, 0));
    image.GetPalette().SetColor(1, 10, 20, 30);
    std::vector<std::uint8_t> memory(64, 1);
    // Attaching as Indexed8 keeps the palette set above. Pitch 0 becomes the line size, 4.
    image.AttachData(4, 2, 0, F::Indexed8, memory.data());
    EXPECT_FALSE(image.OwnsData());
    EXPECT_EQ(image.Pitch(), 4);
    EXPECT_EQ(image.Data(), memory.data());
    EXPECT_EQ(image.GetPalette().Red(1), 10);
    // Two rows at pitch 32 stay within the 64 bytes of the vector; the image cannot check this, so
    // the caller has to pass a pitch that fits.
    image.AttachData(3, 2, 32, F::R8G8B8, memory.data());
    EXPECT_EQ(image.Pitch(), 32);
    EXPECT_EQ(image.LineSize(), 9);
    ASSERT_TRUE(image.CreateData(1, 1, F::R8G8B8, 0));  // replaces the view, frees nothing
    EXPECT_EQ(memory[0], 1);
}

}  // namespace
