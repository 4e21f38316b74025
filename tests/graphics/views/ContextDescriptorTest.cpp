// Drawing views: construction, clipping, pixels, lines and shapes.
#include "graphics/views/ContextDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"
#include "graphics/views/ColourMath.h"

namespace {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::ImageFormat;

// Checks a drawing view from creation through clipping, single pixels, lines and shapes to
// conversion and its links with images and pages. Tests mostly draw with 0xRRGGBB colours and read
// back either through GetPixel, which obeys the clip and expands the colour, or through
// GetDirectPixel, which gives the raw value regardless of the clip. Views over an image, a page or
// a caller's buffer share its memory, so several tests write on one side and read on the other.
// Copies and newly created views have pixels of their own.
ContextDescriptor MakeView(int w, int h, ImageFormat format) {
    ContextDescriptor view;
    EXPECT_TRUE(view.CreateData(w, h, format));
    return view;
}

TEST(ColourMathTest, Div255IsExactOverTheBlendRange) {
    // Runs through every possible input: a blend a * s + (255 - a) * t of byte values can't exceed
    // 255 * 255 = 65025. Beyond that range nothing is promised here.
    for (std::uint32_t x = 0; x <= 255u * 255u; ++x) {
        ASSERT_EQ(Tamb::Graphic::Colour::Div255(x), x / 255) << x;
    }
}

TEST(ContextDescriptorTest, DefaultViewIgnoresDrawing) {
    ContextDescriptor view;
    EXPECT_TRUE(view.IsEmpty());
    view.PutPixel(0, 0, 0xFFFFFF);
    view.FillRect(0, 0, 10, 10, 0xFFFFFF);
    view.Line(0, 0, 5, 5, 0xFFFFFF);
    EXPECT_EQ(view.GetPixel(0, 0), 0u);
    ContextDescriptor other = MakeView(4, 4, ImageFormat::R5G6B5);
    // A view without pixels is also a valid source: the copy does nothing and leaves the target at
    // zero.
    view.CopyArea(0, 0, 4, 4, 0, 0, &other);
    EXPECT_EQ(other.GetPixel(1, 1), 0u);
}

TEST(ContextDescriptorTest, SelectsDepthAndOperationsFromFormat) {
    struct Case {
        ImageFormat format;
        unsigned depth;
        int pitch;
    };
    // The odd width of 9 shows the rounding: 9 bits need 2 bytes and 36 bits need 5. Rows are not
    // padded to a multiple of four, as 18 and 27 show, and 15-bit pixels take two whole bytes.
    const Case cases[] = {
        {ImageFormat::Indexed1, 1, 2},   {ImageFormat::Indexed4, 4, 5},
        {ImageFormat::Indexed8, 8, 9},   {ImageFormat::X1R5G5B5, 15, 18},
        {ImageFormat::R5G6B5, 16, 18},   {ImageFormat::R8G8B8, 24, 27},
        {ImageFormat::X8R8G8B8, 32, 36},
    };
    for (const Case& c : cases) {
        ContextDescriptor view = MakeView(9, 2, c.format);
        EXPECT_EQ(view.Depth(), c.depth);
        EXPECT_EQ(view.Pitch(), c.pitch);
        EXPECT_FALSE(view.IsEmpty());
    }
}

TEST(ContextDescriptorTest, SetClipRules) {
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;
    };
    // Both corners are inclusive, so the last column of a view 100 wide is 99. In the third case
    // left 30 lies beyond right 20: left drops to 0 while right stays 20. In the last case the
    // ends are first cut to 99 and 49, which puts the starts beyond them and sends those back to
    // 0.
    const Case cases[] = {
        {-5, 2, 999, 3, 0, 2, 99, 3},     {10, 10, 20, 20, 10, 10, 20, 20},
        {30, 5, 20, 40, 0, 5, 20, 40},     // left beyond right falls back to 0
        {0, 0, -1, -1, 0, 0, 99, 49},      // negative ends become the last pixel
        {100, 50, 100, 50, 0, 0, 99, 49},  // everything outside
    };
    for (const Case& c : cases) {
        ContextDescriptor view = MakeView(100, 50, ImageFormat::R5G6B5);
        view.SetClip(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(view.ClipLeft(), c.left);
        EXPECT_EQ(view.ClipTop(), c.top);
        EXPECT_EQ(view.ClipRight(), c.right);
        EXPECT_EQ(view.ClipBottom(), c.bottom);
    }
}

TEST(ContextDescriptorTest, NativeColourPerDepth) {
    // The low bits are dropped, not rounded: 0xFF, 0x80, 0x40 become 31, 16, 8, and 0x7C00 +
    // 0x0200 + 8 = 0x7E08. With six green bits the middle value is 32, which gives 0xFC08.
    EXPECT_EQ(MakeView(1, 1, ImageFormat::X1R5G5B5).NativeColour(0xFF8040), 0x7E08u);
    EXPECT_EQ(MakeView(1, 1, ImageFormat::R5G6B5).NativeColour(0xFF8040), 0xFC08u);
    // 24-bit pixels have no room for the fourth byte, so it is cut off; 32-bit pixels carry it
    // along.
    EXPECT_EQ(MakeView(1, 1, ImageFormat::R8G8B8).NativeColour(0x12FF8040), 0xFF8040u);
    EXPECT_EQ(MakeView(1, 1, ImageFormat::X8R8G8B8).NativeColour(0x12FF8040), 0x12FF8040u);
    ContextDescriptor indexed = MakeView(1, 1, ImageFormat::Indexed8);
    // In an indexed view the native colour is a palette position, so the entry must be set before
    // the colour is looked up.
    indexed.GetPalette().SetColor(7, 0xFF, 0x80, 0x40);
    EXPECT_EQ(indexed.NativeColour(0xFF8040), 7u);
}

TEST(ContextDescriptorTest, GetPixelExpandsAndRespectsClip) {
    ContextDescriptor v16 = MakeView(4, 4, ImageFormat::R5G6B5);
    // 0x07E0 is 63 << 5, full green. Reading it back must give 255, not 63 * 4 = 252.
    v16.PutDirectPixel(1, 1, 0x07E0);
    EXPECT_EQ(v16.GetPixel(1, 1), 0x00FF00u);
    v16.SetClip(2, 2, 3, 3);
    EXPECT_EQ(v16.GetPixel(1, 1), 0u);
    EXPECT_EQ(v16.GetDirectPixel(1, 1), 0x07E0u);  // raw access ignores the clip
    v16.PutPixel(1, 1, 0xFFFFFF);                  // outside the clip: nothing
    EXPECT_EQ(v16.GetDirectPixel(1, 1), 0x07E0u);
    EXPECT_EQ(v16.GetDirectPixel(4, 0), 0u);  // outside the view
}

TEST(ContextDescriptorTest, HLineOrdersAndClips) {
    struct Case {
        ImageFormat format;
        int clipRight;
        int first, last;
    };
    const Case cases[] = {
        {ImageFormat::R5G6B5, 19, 5, 10},   {ImageFormat::R5G6B5, 7, 5, 7},
        {ImageFormat::X8R8G8B8, 19, 5, 10}, {ImageFormat::X8R8G8B8, 7, 5, 7},
        {ImageFormat::R8G8B8, 7, 5, 7},     {ImageFormat::Indexed4, 7, 5, 7},
        {ImageFormat::Indexed1, 7, 5, 7},
    };
    for (const Case& c : cases) {
        ContextDescriptor view = MakeView(20, 5, c.format);
        if (view.Depth() <= 8) {
            // GetPixel reads back through the palette, so the line colour needs an entry that
            // expands to something other than zero.
            view.GetPalette().SetColor(1, 0xFF, 0xFF, 0xFF);
        }
        view.SetClip(0, 0, c.clipRight, 4);
        // The ends are given right to left and must be swapped. With the clip ending at column 7,
        // the line from 5 to 10 shrinks to 5 to 7.
        view.HLine(10, 5, 3, 0xFFFFFF);
        for (int x = 0; x < 20; ++x) {
            const bool set = x >= c.first && x <= c.last;
            // GetPixel returns 0 outside the clip, which would hide a line drawn too far. The clip
            // is opened to the full view before reading.
            view.SetClip(0, 0, 19, 4);
            EXPECT_EQ(view.GetPixel(x, 3) != 0, set) << static_cast<int>(c.format) << " x=" << x;
            EXPECT_EQ(view.GetPixel(x, 2), 0u);
            view.SetClip(0, 0, c.clipRight, 4);
        }
    }
}

TEST(ContextDescriptorTest, BlendPixelArithmetic) {
    ContextDescriptor view = MakeView(2, 1, ImageFormat::X8R8G8B8);
    view.PutPixel(0, 0, 0x00204060);
    // Each channel differs by 0x80, and (0x80 * 128) >> 8 adds 0x40, so 0x20 becomes 0x60.
    view.BlendPixel(0, 0, 0x00A0C0E0, 128);
    // old + (((new - old) * 128) >> 8) per channel, alpha 0.
    EXPECT_EQ(view.GetPixel(0, 0), 0x006080A0u);
    view.PutPixel(1, 0, 0x00A0C0E0);
    view.BlendPixel(1, 0, 0x00204060, 128);
    // Negative differences shift arithmetically: 0xA0 + ((-128 * 128) >> 8) = 0x60.
    EXPECT_EQ(view.GetPixel(1, 0), 0x006080A0u);
    view.BlendPixel(1, 0, 0x00FFFFFF, 0);
    EXPECT_EQ(view.GetPixel(1, 0), 0x006080A0u);
    view.PutPixel(0, 0, 0x00000010);
    // The shift rounds down, -12.5 to -13; a division would cut to -12 and leave 4 instead of 3.
    view.BlendPixel(0, 0, 0x00000000, 200);  // 0x10 + ((-16 * 200) >> 8) = 0x10 - 13 = 3
    EXPECT_EQ(view.GetPixel(0, 0), 0x00000003u);
    // An alpha above 255 counts as opaque. Put through the formula, 300 would overshoot the new
    // colour.
    view.BlendPixel(1, 0, 0x00123456, 300);
    EXPECT_EQ(view.GetPixel(1, 0), 0x00123456u);
}

TEST(ContextDescriptorTest, SmoothLineBlendsTwoPixelsPerColumn) {
    ContextDescriptor view = MakeView(12, 8, ImageFormat::X8R8G8B8);
    view.SmoothLine(0, 0, 10, 5, 0xFFFFFF);
    EXPECT_EQ(view.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(view.GetPixel(10, 5), 0xFFFFFFu);
    for (int x = 1; x <= 9; ++x) {
        // The line falls half a pixel per column, 32768 in 16.16 form. At x = 3 the position is
        // 98304, so y = 1 and f = 128: the upper pixel gets (255 * 127) >> 8 = 126 and the lower
        // 127.
        const std::int64_t acc = 65536 * 5 / 10 * x;  // 16.16 minor position
        const int y = static_cast<int>(acc >> 16);
        const int f = static_cast<int>((acc >> 8) & 0xFF);
        // Blending white onto black: alpha 255 puts, 0 leaves, else (255 x a) >> 8.
        const auto onBlack = [](int a) {
            return a >= 255 ? 255u : a <= 0 ? 0u : static_cast<std::uint32_t>((255 * a) >> 8);
        };
        const std::uint32_t upper = onBlack(255 - f);
        const std::uint32_t lower = onBlack(f);
        // The low byte is enough, because white over black gives the same value in all three
        // channels.
        EXPECT_EQ(view.GetPixel(x, y) & 0xFF, upper) << x;
        EXPECT_EQ(view.GetPixel(x, y + 1) & 0xFF, lower) << x;
    }
    EXPECT_EQ(view.GetPixel(11, 5), 0u);
}

TEST(ContextDescriptorTest, ShapesStayInsideClip) {
    // Guard bytes around the pixels catch any write outside the view.
    const int w = 16, h = 12, pitch = w * 2;
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(pitch) * (h + 2), 0xAB);
    ContextDescriptor view;
    view.AttachData(w, h, pitch, ImageFormat::R5G6B5, memory.data() + pitch);
    view.SetClip(2, 2, 13, 9);
    view.FillRect(-100, -100, 1000, 1000, 0x123456);
    view.Rect(-5, -5, 40, 40, 0xFFFFFF);
    // The ends lie four billion apart, more than a 32-bit int can hold, so clipping the line needs
    // wider arithmetic for the difference.
    view.Line(-2000000000, -3, 2000000000, 20, 0xFFFFFF);
    view.FilledEllipse(8, 6, 500, 3, 0xFFFFFF);
    view.Ellipse(8, 6, 20, 20, 0xFFFFFF);
    view.SmoothLine(-100, -7, 300, 45, 0xFF00FF);
    for (int i = 0; i < pitch; ++i) {
        ASSERT_EQ(memory[i], 0xAB);
        ASSERT_EQ(memory[memory.size() - 1 - i], 0xAB);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= 2 && x <= 13 && y >= 2 && y <= 9;
            if (!inside) {
                // The guard rows can't show a write into the view's own margins. Those pixels must
                // still hold two of the fill bytes, 0xABAB.
                EXPECT_EQ(view.GetDirectPixel(x, y), 0xABABu) << x << "," << y;
            }
        }
    }
}

TEST(ContextDescriptorTest, FillRectCoversWideRows) {
    for (ImageFormat format : {ImageFormat::R5G6B5, ImageFormat::X8R8G8B8, ImageFormat::R8G8B8}) {
        ContextDescriptor view = MakeView(41, 3, format);
        // The span starts one pixel in and covers 39 of 41 columns, so a fill working in blocks
        // meets an uneven start and end. The border pixels show whether it went too far.
        view.FillRect(1, 1, 39, 1, 0x123456);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 41; ++x) {
                const bool inside = y == 1 && x >= 1 && x <= 39;
                EXPECT_EQ(view.GetDirectPixel(x, y), inside ? view.NativeColour(0x123456) : 0u)
                    << static_cast<int>(format) << " " << x << "," << y;
            }
        }
    }
}

TEST(ContextDescriptorTest, FilledCircleCoversItsSpans) {
    ContextDescriptor view = MakeView(11, 11, ImageFormat::Indexed8);
    view.GetPalette().SetColor(1, 255, 255, 255);
    // Radius 3 around column 5 reaches columns 2 and 8 inclusive. The corner (2, 2) is about 4.2
    // away and must stay empty, which tells a circle from a filled square.
    view.FilledCircle(5, 5, 3, 0xFFFFFF);
    EXPECT_EQ(view.GetDirectPixel(5, 5), 1u);
    EXPECT_EQ(view.GetDirectPixel(2, 5), 1u);
    EXPECT_EQ(view.GetDirectPixel(8, 5), 1u);
    EXPECT_EQ(view.GetDirectPixel(5, 2), 1u);
    EXPECT_EQ(view.GetDirectPixel(1, 5), 0u);
    EXPECT_EQ(view.GetDirectPixel(2, 2), 0u);
}

TEST(ContextDescriptorTest, ReplaceColorComparesArgb) {
    ContextDescriptor view = MakeView(3, 1, ImageFormat::R5G6B5);
    view.PutPixel(1, 0, 0x00FF00);
    // The colour to find includes the fourth byte 0xFF, since pixels are compared in opaque ARGB
    // form. The result tells whether anything was replaced, so the second call returns false.
    EXPECT_TRUE(view.ReplaceColor(0xFF00FF00, 0x0000FF));
    EXPECT_EQ(view.GetPixel(1, 0), 0x0000FFu);
    EXPECT_FALSE(view.ReplaceColor(0xFF00FF00, 0x0000FF));
}

TEST(ContextDescriptorTest, ViewOfImageAndOfImageRectangle) {
    Tamb::Graphic::Image image(8, 4, 16);
    image.PutPixel(3, 2, 0xF800);
    image.SetTransparentColour(0x00FF00);
    image.Compress(true);
    ContextDescriptor whole(&image);
    EXPECT_EQ(whole.Format(), ImageFormat::R5G6B5);
    EXPECT_EQ(whole.GetPixel(3, 2), 0xFF0000u);
    EXPECT_TRUE(whole.IsTransparent());
    EXPECT_EQ(whole.TransparentColor(), 0x00FF00u);

    // The rectangle starts at image pixel (2, 1), so the red pixel at (3, 2) appears at (1, 1).
    // Its pitch stays that of the whole image, 8 * 2 = 16 bytes, because its rows are still rows
    // of the image.
    ContextDescriptor part(&image, 2, 1, 3, 2);
    EXPECT_EQ(part.Width(), 3);
    EXPECT_EQ(part.Height(), 2);
    EXPECT_EQ(part.Pitch(), 16);
    EXPECT_EQ(part.GetPixel(1, 1), 0xFF0000u);
    // The oversized fill must end at image columns 2 to 4. Columns 1 and 5 are the neighbours just
    // outside, and (4, 2) is the last corner inside.
    part.FillRect(0, 0, 10, 10, 0x0000FF);  // stays inside the rectangle
    EXPECT_EQ(image.GetPixel(1, 1), 0u);
    EXPECT_EQ(image.GetPixel(5, 1), 0u);
    EXPECT_EQ(image.GetPixel(4, 2), 0x001Fu);
}

TEST(ContextDescriptorTest, ViewOfPageFollowsOriginAndClip) {
    std::vector<std::uint8_t> memory(20 * 2 * 10);
    Tamb::Graphic::GFXPage page;
    page.Init(nullptr, 20, 10, 16);
    page.SetData(memory.data());
    page.SetClip(2, 1, 15, 8);
    page.SetOrigin(4, 3);
    // The view begins at the page's origin: 20 - 4 = 16 wide and 10 - 3 = 7 high. The clip moves
    // along, its right end to 15 - 4 = 11 and its bottom to 8 - 3 = 5, while left and top would
    // turn negative and stop at 0.
    ContextDescriptor view(&page);
    EXPECT_FALSE(view.IsEmpty());
    EXPECT_EQ(view.Width(), 16);
    EXPECT_EQ(view.Height(), 7);
    EXPECT_EQ(view.ClipLeft(), 0);
    EXPECT_EQ(view.ClipTop(), 0);
    EXPECT_EQ(view.ClipRight(), 11);
    EXPECT_EQ(view.ClipBottom(), 5);
    view.PutPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(page.GetPixel(0, 0), 0xFFFFu);  // the page reads relative to its origin too
    // With the origin back at zero the page reads absolute positions, which proves that the pixel
    // was stored at (4, 3).
    page.SetOrigin(0, 0);
    EXPECT_EQ(page.GetPixel(4, 3), 0xFFFFu);

    // Origin column 16 lies past the clip's right end at 15, so no column remains and the view
    // must be empty.
    page.SetOrigin(16, 0);  // beyond the clip: nothing to draw on
    ContextDescriptor outside(&page);
    EXPECT_TRUE(outside.IsEmpty());
}

TEST(ContextDescriptorTest, CopyKeepsPitchAndBytes) {
    Tamb::Graphic::Image image(8, 4, 32);
    image.PutPixel(4, 3, 0x11223344);
    ContextDescriptor part(&image, 4, 2, 4, 2);
    // The copy gets its own pixels but keeps the pitch of the image it came from, here 8 * 4 = 32
    // bytes for a view 4 wide. Clearing a pixel in the copy must therefore leave the image as it
    // was.
    ContextDescriptor copy(part);
    EXPECT_EQ(copy.Pitch(), part.Pitch());
    EXPECT_EQ(copy.GetDirectPixel(0, 1), 0x11223344u);
    copy.PutDirectPixel(0, 1, 0);
    EXPECT_EQ(image.GetPixel(4, 3), 0x11223344u);
}

TEST(ContextDescriptorTest, ToImageAndSubImage) {
    ContextDescriptor view = MakeView(4, 3, ImageFormat::R5G6B5);
    view.PutDirectPixel(3, 2, 0x1234);
    auto image = view.ToImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Depth(), 16u);
    EXPECT_EQ(image->GetPixel(3, 2), 0x1234u);
    // From (2, 1) the 4 by 3 view has just 2 by 2 pixels left, yet the image keeps the requested 4
    // by 4 size and the rest is zero.
    auto sub = view.SubImage(2, 1, 4, 4);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Width(), 4u);
    EXPECT_EQ(sub->GetPixel(1, 1), 0x1234u);
    EXPECT_EQ(sub->GetPixel(3, 3), 0u);
}

TEST(ContextDescriptorTest, ConvertToNewView) {
    ContextDescriptor view = MakeView(2, 1, ImageFormat::R5G6B5);
    view.PutDirectPixel(0, 0, 0xF800);
    // Full red moves from bits 11 to 15 down to bits 10 to 14, turning 0xF800 into 0x7C00.
    auto converted = view.ConvertTo(15, 0, false, 0);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->Depth(), 15u);
    EXPECT_EQ(converted->GetDirectPixel(0, 0), 0x7C00u);
    // A conversion that isn't supported returns null, so callers must test the result before using
    // it.
    EXPECT_FALSE(view.ConvertTo(ImageFormat::Indexed4, 0, false, 0));
}

}  // namespace
