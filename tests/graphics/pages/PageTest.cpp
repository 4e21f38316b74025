// Drawing pages: geometry, clipping, primitives and colour helpers; the GDI bitmap page and the
// full-screen page on a headless window; packed bitmaps and regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/pages/DirectXPage.h"
#include "graphics/pages/GFXPage.h"
#include "graphics/pages/PackedBitmap.h"
#include "graphics/pages/WinGPage.h"
#include "platform/Gdi.h"
#include "platform/Window.h"

namespace {

using Tamb::Graphic::GFXPage;
using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

// Gives a page its own pixel memory, with one guard row of 0xEE before the first page row and one
// after the last, so drawing that runs off the top or bottom can be noticed. The page works on a
// raw pointer into the vector, so the vector must not be resized once the constructor has run.
struct MemoryPage {
    MemoryPage(int w, int h, int depth) {
        page.Init(nullptr, w, h, depth);
        // Init has to come first, because the pitch sets the buffer size. A 9 by 3 page at 8 bits
        // has pitch 12 and takes 60 bytes: guards at 0 to 11 and 48 to 59, and zeroed pixels from
        // 12, where SetData points.
        memory.assign(static_cast<std::size_t>(page.Pitch()) * (h + 2), 0xEE);
        std::fill(memory.begin() + page.Pitch(), memory.end() - page.Pitch(), 0);
        page.SetData(memory.data() + page.Pitch());
    }
    // Walks the first row forwards and the last row backwards in one loop. It notices only changed
    // bytes in these two rows: an overrun within a page row, into padding or the next row, has to
    // be found by reading pixels.
    bool GuardsIntact() const {
        for (int i = 0; i < page.Pitch(); ++i) {
            if (memory[static_cast<std::size_t>(i)] != 0xEE ||
                memory[memory.size() - 1 - static_cast<std::size_t>(i)] != 0xEE) {
                return false;
            }
        }
        return true;
    }
    GFXPage page;
    std::vector<std::uint8_t> memory;
};

TEST(GFXPageTest, InitPitchIsRoundedToFourBytes) {
    struct Case {
        int width, depth, pitch;
    };
    // The row is first rounded up to whole bytes, then to a multiple of four. 33 pixels at 1 bit
    // need 5 bytes and get 8, and 3 pixels at 24 bits need 9 and get 12. Depth 15 takes two bytes
    // a pixel just like 16, so 3 pixels need 6 and get 8.
    const Case cases[] = {{3, 24, 12}, {3, 4, 4},  {3, 1, 4},  {9, 1, 4},   {33, 1, 8},
                          {3, 8, 4},   {3, 16, 8}, {3, 15, 8}, {3, 32, 12}, {4, 8, 4}};
    for (const Case& c : cases) {
        GFXPage page;
        page.Init(nullptr, c.width, 2, c.depth);
        EXPECT_EQ(page.Pitch(), c.pitch) << c.width << " x " << c.depth;
        // Clip edges are inclusive, so the whole page ends at width - 1 and height - 1.
        EXPECT_EQ(page.ClipRight(), c.width - 1);
        EXPECT_EQ(page.ClipBottom(), 1);
    }
}

TEST(GFXPageTest, SetClipRules) {
    struct Case {
        int l, t, r, b;
        int cl, ct, cr, cb;
    };
    // Four times -1 opens the clip to the whole page, corners given in the wrong order are
    // exchanged, and edges beyond the page are pulled in: -20 to 500 becomes 0 to 99 on a page 100
    // wide.
    const Case cases[] = {
        {-1, -1, -1, -1, 0, 0, 99, 59},
        {50, 50, 10, 10, 10, 10, 50, 50},
        {-20, 5, 500, 70, 0, 5, 99, 59},
        {10, 20, 30, 40, 10, 20, 30, 40},
    };
    for (const Case& c : cases) {
        GFXPage page;
        page.Init(nullptr, 100, 60, 16);
        // A small clip is set first, so the -1 case has something to undo and cannot pass merely
        // because Init had left the full page.
        page.SetClip(5, 5, 6, 6);
        page.SetClip(c.l, c.t, c.r, c.b);
        EXPECT_EQ(page.ClipLeft(), c.cl);
        EXPECT_EQ(page.ClipTop(), c.ct);
        EXPECT_EQ(page.ClipRight(), c.cr);
        EXPECT_EQ(page.ClipBottom(), c.cb);
    }
}

TEST(GFXPageTest, PixelsPerDepth) {
    struct Case {
        int depth;
        std::uint32_t value, read;
    };
    const Case cases[] = {{1, 1, 1},
                          {4, 0xA, 0xA},
                          {8, 0x7F, 0x7F},
                          {15, 0x7FFF, 0x7FFF},
                          {16, 0xF81F, 0xF81F},
                          {24, 0x123456, 0x123456},
                          {32, 0xDEADBEEF, 0xDEADBEEF}};
    for (const Case& c : cases) {
        MemoryPage m(9, 3, c.depth);
        m.page.PutPixel(5, 1, c.value);
        EXPECT_EQ(m.page.GetPixel(5, 1), c.read) << c.depth;
        // At 1 and 4 bits, neighbouring pixels share a byte, so a write must change its own bits
        // and leave the others alone.
        EXPECT_EQ(m.page.GetPixel(4, 1), 0u);
        EXPECT_EQ(m.page.GetPixel(6, 1), 0u);
        EXPECT_EQ(m.page.GetPixel(9, 1), 0u);  // outside the page
    }
    MemoryPage bits(16, 1, 1);
    bits.page.PutPixel(0, 0, 1);
    bits.page.PutPixel(9, 0, 1);
    // The leftmost pixel is the highest bit of its byte. Pixel 0 sets 0x80 in the first byte, and
    // pixel 9 is the second bit of the next byte, 0x40. Adding the pitch steps over the guard row.
    EXPECT_EQ(bits.memory[static_cast<std::size_t>(bits.page.Pitch())], 0x80);
    EXPECT_EQ(bits.memory[static_cast<std::size_t>(bits.page.Pitch()) + 1], 0x40);
}

TEST(GFXPageTest, HLineOrdersAndClipsInEveryDepth) {
    for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
        for (int clipRight : {19, 7}) {
            MemoryPage m(20, 3, depth);
            m.page.SetClip(0, 0, clipRight, 2);
            // The ends are given right to left and both are drawn: 5 to 10 under the wide clip, 5
            // to 7 under the narrow one. Colour 5 still fits in 4 bits, but at depth 1 only 1
            // does.
            m.page.HLine(10, 5, 1, depth == 1 ? 1 : 0x5);
            const int last = std::min(10, clipRight);
            // The clip is opened before reading, so the scan covers the whole row whether or not
            // reads obey the clip.
            m.page.SetClip(-1, -1, -1, -1);
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(m.page.GetPixel(x, 1) != 0, x >= 5 && x <= last)
                    << depth << " clip " << clipRight << " x " << x;
            }
            EXPECT_TRUE(m.GuardsIntact());
        }
    }
    MemoryPage wide(64, 1, 1);
    // In 1-bit memory the line starts at the fourth bit of byte 0 and ends at the fifth bit of
    // byte 7, so both end bytes are filled in part and the six between them completely.
    wide.page.HLine(3, 60, 0, 1);
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(wide.page.GetPixel(x, 0), x >= 3 && x <= 60 ? 1u : 0u) << x;
    }
}

TEST(GFXPageTest, OriginMovesRelativeCalls) {
    MemoryPage m(10, 10, 8);
    m.page.SetOrigin(3, 4);
    // With the origin at (3, 4), this lands on (4, 5). The extra true in the next call makes its
    // coordinates absolute, so that pixel stays at (1, 1).
    m.page.PutPixel(1, 1, 9);
    m.page.PutPixel(1, 1, 7, true);
    m.page.SetOrigin(0, 0);
    EXPECT_EQ(m.page.GetPixel(4, 5), 9u);
    EXPECT_EQ(m.page.GetPixel(1, 1), 7u);
}

TEST(GFXPageTest, ClipLineDrawsOnlyTheInsidePart) {
    MemoryPage m(20, 20, 8);
    m.page.SetClip(5, 5, 14, 14);
    m.page.ClipLine(-10, 0, 3, 19, 1);  // entirely left of the clip
    m.page.ClipLine(0, 10, 19, 10, 2);  // crosses it
    m.page.ClipLine(0, 0, 19, 19, 3);   // diagonal through it
    m.page.SetClip(-1, -1, -1, -1);
    int count = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const std::uint32_t v = m.page.GetPixel(x, y);
            if (v == 0) {
                continue;
            }
            ++count;
            EXPECT_TRUE(x >= 5 && x <= 14 && y >= 5 && y <= 14) << x << "," << y;
            // Colour 1 belongs to the first line, whose x goes no further than 3 while the clip
            // starts at 5, so not one pixel of it may show.
            EXPECT_NE(v, 1u);
        }
    }
    EXPECT_EQ(m.page.GetPixel(5, 10), 2u);
    EXPECT_EQ(m.page.GetPixel(14, 10), 2u);
    EXPECT_EQ(m.page.GetPixel(7, 7), 3u);
    EXPECT_EQ(count, 10 + 9);  // the diagonal shares (10, 10) with the row
}

TEST(GFXPageTest, ShapesStayInside) {
    MemoryPage m(16, 12, 16);
    m.page.SetClip(2, 2, 13, 9);
    m.page.FillRect(-50, -50, 500, 500, 0x1111);
    m.page.Rect(-5, -5, 40, 40, 0x2222);
    // The ends are 4000000000 apart, more than a signed 32-bit integer can hold, so the slope and
    // the clipping must not rely on a plain int difference.
    m.page.Line(-2000000000, -5, 2000000000, 30, 0x3333);
    m.page.Ellipse(8, 6, 30, 2, 0x4444);
    m.page.FilledEllipse(8, 6, 3000, 3, 0x5555);
    EXPECT_TRUE(m.GuardsIntact());
    m.page.SetClip(-1, -1, -1, -1);
    // (1, 1) and (14, 10) lie one step outside opposite corners of the clip, so they must stay
    // empty although every shape above is larger than the clip in some direction.
    EXPECT_EQ(m.page.GetPixel(1, 1), 0u);
    EXPECT_EQ(m.page.GetPixel(14, 10), 0u);
    EXPECT_NE(m.page.GetPixel(2, 2), 0u);
}

TEST(GFXPageTest, EllipseTouchesItsExtremes) {
    MemoryPage m(21, 21, 8);
    m.page.Ellipse(10, 10, 6, 3, 1);
    // With centre (10, 10) and radii 6 and 3, the outline must reach x = 16 and 4 and y = 13 and
    // 7. Rounding that stopped one pixel short would fail here.
    for (auto [x, y] : {std::pair{16, 10}, {4, 10}, {10, 13}, {10, 7}}) {
        EXPECT_EQ(m.page.GetPixel(x, y), 1u) << x << "," << y;
    }
    EXPECT_EQ(m.page.GetPixel(10, 10), 0u);
    m.page.FilledEllipse(10, 10, 6, 3, 2);
    EXPECT_EQ(m.page.GetPixel(10, 10), 2u);
    EXPECT_EQ(m.page.GetPixel(17, 10), 0u);
}

TEST(GFXPageTest, ColourHelpersAndShade) {
    struct Case {
        int depth;
        std::uint32_t make8, fromRgb, fromBgr;
    };
    // For red FF, green 80 and blue 40 at 16 bits, the channels shrink to 31, 32 and 8, giving
    // 0xF800 + 0x0400 + 0x0008 = 0xFC08. At 15 bits green keeps five bits, so the sum is 0x7C00 +
    // 0x0200 + 0x0008 = 0x7E08. The fourth value, 0x11, survives only at 32 bits, and an 8-bit
    // page answers 0.
    const Case cases[] = {
        {15, 0x7E08, 0x7E08, 0x7E08},
        {16, 0xFC08, 0xFC08, 0xFC08},
        {24, 0xFF8040, 0xFF8040, 0xFF8040},
        {32, 0x11FF8040, 0x11FF8040, 0x11FF8040},
        {8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GFXPage page;
        page.Init(nullptr, 1, 1, c.depth);
        EXPECT_EQ(page.MakeColor8(0xFF, 0x80, 0x40, 0x11), c.make8) << c.depth;
        EXPECT_EQ(page.ColorFromRGB(0x11FF8040), c.fromRgb) << c.depth;
        EXPECT_EQ(page.ColorFromBGR(0x114080FF), c.fromBgr) << c.depth;
    }
    GFXPage page;
    page.Init(nullptr, 1, 1, 16);
    EXPECT_EQ(page.MakeColor(31, 63, 31), 0xFFFFu);
    MemoryPage m(2, 1, 16);
    m.page.PutPixel(0, 0, 0xFFFF);
    m.page.Shade(0, 0);
    EXPECT_EQ(m.page.GetPixel(0, 0), (0xFFFFu >> 1) & 0x3DEF);
    m.page.SetMode(GFXPage::kMode555);
    EXPECT_EQ(m.page.Depth(), 15);
    // 0x0421 holds a 1 in each five-bit channel, so darkening by one reaches exactly 0.
    // Brightening by 100 must then stop each channel at 31, giving 0x7FFF, without carrying into
    // its neighbour.
    m.page.PutPixel(1, 0, 0x0421);
    m.page.Darken(1, 0, 1);
    EXPECT_EQ(m.page.GetPixel(1, 0), 0u);
    m.page.Brighten(1, 0, 100);
    EXPECT_EQ(m.page.GetPixel(1, 0), 0x7FFFu);
}

// ---- pages shown in windows ----

class WindowPageTest : public ::testing::Test {
protected:
    static Platform::LRESULT Procedure(Platform::HWND w, Platform::UINT m, Platform::WPARAM wp,
                                       Platform::LPARAM lp) {
        return Platform::DefWindowProc(w, m, wp, lp);
    }
    // Runs before each test of the fixture, registering the same class name again. The result of
    // RegisterClass is not looked at; what the tests depend on is that the window exists.
    void SetUp() override {
        Platform::WNDCLASS windowClass;
        windowClass.className = "PageTestWindow";
        windowClass.lpfnWndProc = &Procedure;
        Platform::RegisterClass(windowClass);
        window = Platform::CreateWindowEx(0, "PageTestWindow", "pages", 0, 0, 0, 64, 48, nullptr, 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, hence the null check. Pages
        // are locals of the test bodies, so they are destroyed before their window is.
        if (window != nullptr) {
            Platform::DestroyWindow(window);
        }
    }
    Platform::HWND window = nullptr;
};

TEST_F(WindowPageTest, WinGPageCreatesAndPresents) {
    Tamb::Graphic::WinGPage page;
    EXPECT_FALSE(page.Create(window, 10, 10, 12));
    // A size of zero is raised to one pixel and does not fail. The same page object is then
    // created again with another size and depth.
    ASSERT_TRUE(page.Create(window, 0, 0, 8));
    EXPECT_EQ(page.Width(), 1);
    ASSERT_TRUE(page.Create(window, 64, 48, 16));
    // Asking for 16 bits yields a 15-bit page in 5-5-5 layout, so colours have to come from
    // MakeColor8 and not from fixed 5-6-5 values.
    EXPECT_EQ(page.Depth(), 15);
    EXPECT_EQ(page.Mode(), GFXPage::kMode555);
    EXPECT_EQ(page.GetPixel(10, 10), 0u);
    page.FillRect(0, 0, 63, 47, page.MakeColor8(255, 0, 0));
    EXPECT_TRUE(page.Present(false));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(Platform::ReadDrawing(window, &pixels, &w, &h));
    ASSERT_GT(pixels.size(), 0u);
    // The full red of the page, 31 in five bits, has to widen to 0xFF in the window. The mask
    // leaves the top byte of the 32-bit pixel out of the comparison.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(WindowPageTest, WinGPagePalettes) {
    Tamb::Graphic::WinGPage page;
    ASSERT_TRUE(page.Create(window, 8, 8, 8));
    Tamb::Graphic::Palette palette;
    page.GetPalette(palette);
    EXPECT_EQ(palette.Red(255), 255);  // a system colour
    EXPECT_EQ(palette.Red(100), 0);
    Tamb::Graphic::Palette mine;
    // Entry 100 was black until now. After SetPalette the new colour must be visible both through
    // GetPalette and in the page's own colour table.
    mine.SetColor(100, 1, 2, 3);
    page.SetPalette(mine);
    page.GetPalette(palette);
    EXPECT_EQ(palette.Blue(100), 3);
    EXPECT_EQ(page.ColourTable().Green(100), 2);
    page.PutPixel(0, 0, 100);
    EXPECT_TRUE(page.Present(true));

    Tamb::Graphic::WinGPage mono;
    ASSERT_TRUE(mono.Create(window, 8, 8, 1));
    EXPECT_EQ(mono.ColourTable().Count(), 2u);
}

// Replaces the green mask the page reads from the display with 0x03E0, which is five bits wide,
// where a 5-6-5 display has 0x07E0. Create then has to settle on depth 15 and a different mode,
// although 16 was asked for.
class GreenMaskPage : public Tamb::Graphic::DirectXPage {
public:
    std::uint32_t mask = 0x03E0;

protected:
    std::uint32_t DisplayGreenMask(int) const override { return mask; }
};

TEST_F(WindowPageTest, DirectXPageLocksDrawsAndFlips) {
    Tamb::Graphic::DirectXPage page;
    EXPECT_FALSE(page.Create(window, 64, 48, 4));
    ASSERT_TRUE(page.Create(window, 64, 48, 16));
    EXPECT_EQ(page.Depth(), 16);
    // Compared as unsigned because the top bit of the mode is set, which would make it negative as
    // a 32-bit signed number.
    EXPECT_EQ(static_cast<std::uint32_t>(page.Mode()), 0xA0000000u);
    EXPECT_TRUE(Platform::IsFullScreen(window));
    // Unlocked memory is not written.
    page.PutPixel(1, 1, 0xFFFF);
    // Drawing counts only between GFXBegin and GFXEnd. The earlier PutPixel came before the lock
    // and must have left no trace, and after GFXEnd the data pointer is null again.
    ASSERT_TRUE(page.GFXBegin());
    EXPECT_EQ(page.GetPixel(1, 1), 0u);
    page.PutPixel(1, 1, 0xF800);
    ASSERT_TRUE(page.GFXEnd());
    EXPECT_EQ(page.Data(), nullptr);
    ASSERT_TRUE(page.GFXUpdate());
    std::uint16_t shown;
    // Pixel (1, 1) at 16 bits lies one pitch down and two bytes in. Copying the bytes avoids
    // reading the buffer through a pointer of another type.
    std::memcpy(&shown, page.FrontBuffer() + page.Pitch() + 2, 2);
    EXPECT_EQ(shown, 0xF800);

    // BeginDraw on a locked page leaves it locked after EndDraw.
    ASSERT_TRUE(page.GFXBegin());
    EXPECT_TRUE(page.BeginDraw());
    page.EndDraw();
    EXPECT_TRUE(page.IsLocked());
    page.GFXEnd();
    // On an unlocked page BeginDraw takes the lock itself, so this time EndDraw has to release it.
    // The pair thus restores whatever state it found.
    EXPECT_TRUE(page.BeginDraw());
    EXPECT_TRUE(page.IsLocked());
    page.EndDraw();
    EXPECT_FALSE(page.IsLocked());
}

TEST_F(WindowPageTest, DirectXPageOn555Display) {
    GreenMaskPage page;
    ASSERT_TRUE(page.Create(window, 32, 16, 16));
    EXPECT_EQ(page.Depth(), 15);
    EXPECT_EQ(static_cast<std::uint32_t>(page.Mode()), 0xC0000000u);
}

TEST_F(WindowPageTest, DirectXPagePaletteReachesTheDisplayAtUpdate) {
    Tamb::Graphic::DirectXPage page;
    ASSERT_TRUE(page.Create(window, 8, 8, 8));
    Tamb::Graphic::Palette palette;
    page.GetPalette(palette);
    // Before any palette is set, entry 7 already has a colour: red and blue equal to the index and
    // green zero. The green check after SetPalette therefore proves a change.
    EXPECT_EQ(palette.Red(7), 7);
    EXPECT_EQ(palette.Green(7), 0);
    EXPECT_EQ(palette.Blue(7), 7);
    Tamb::Graphic::Palette grey(256);
    grey.SetColor(7, 9, 9, 9);
    page.SetPalette(grey);
    page.GetPalette(palette);
    EXPECT_EQ(palette.Green(7), 9);
    EXPECT_TRUE(page.GFXUpdate());
}

// ---- packed bitmaps ----

TEST(PackedBitmapTest, LayoutOf24BitImage) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 2, ImageFormat::R8G8B8));
    image.Row(0)[0] = 0x11;  // top row, first byte
    image.Row(1)[8] = 0x22;  // bottom row, last byte
    const auto dib = Tamb::Graphic::CreateHDIBFromImage(image);
    // A row of 3 pixels takes 9 bytes and is padded to 12. The bottom row thus starts at 40 and
    // its last pixel byte is at 48, while the top row starts at 52. The image size of 2 * 12
    // happens to equal the bit count of 24, so bytes 14 and 20 hold the same number for different
    // reasons.
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    EXPECT_EQ(dib[0], 40);
    EXPECT_EQ(dib[4], 3);
    EXPECT_EQ(dib[8], 2);
    EXPECT_EQ(dib[12], 1);
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(dib[20], 24);         // image size
    EXPECT_EQ(dib[40 + 8], 0x22);   // bottom row first
    EXPECT_EQ(dib[40 + 12], 0x11);  // then the top row
}

TEST(PackedBitmapTest, RoundTrips) {
    struct Case {
        ImageFormat format;
        ImageFormat back;
    };
    const Case cases[] = {
        {ImageFormat::Indexed8, ImageFormat::Indexed8},
        {ImageFormat::Indexed4, ImageFormat::Indexed4},
        {ImageFormat::Indexed1, ImageFormat::Indexed1},
        {ImageFormat::X1R5G5B5, ImageFormat::X1R5G5B5},
        {ImageFormat::R8G8B8, ImageFormat::R8G8B8},
        {ImageFormat::X8R8G8B8, ImageFormat::X8R8G8B8},
    };
    for (const Case& c : cases) {
        ImageData image;
        ASSERT_TRUE(image.CreateData(5, 3, c.format));
        for (int y = 0; y < 3; ++y) {
            for (int i = 0; i < image.LineSize(); ++i) {
                // Each row starts at its own value (0x35, 0x6A, 0x9F) and counts up, so rows
                // returned in the wrong order would not compare equal.
                image.Row(y)[i] = static_cast<std::uint8_t>(0x35 * (y + 1) + i);
            }
        }
        // Clears bit 15 of each pixel, the one X1R5G5B5 does not use for colour, so the byte
        // comparison below does not depend on what becomes of it.
        if (c.format == ImageFormat::X1R5G5B5) {
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    image.Row(y)[2 * x + 1] &= 0x7F;
                }
            }
        }
        if (image.GetPalette().Count() > 1) {
            image.GetPalette().SetColor(1, 10, 20, 30);
        }
        ImageData back;
        ASSERT_TRUE(Tamb::Graphic::ImageFromHDIB(back, Tamb::Graphic::CreateHDIBFromImage(image)));
        EXPECT_EQ(back.Format(), c.back);
        EXPECT_EQ(back.Width(), 5);
        EXPECT_EQ(back.Height(), 3);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(
                std::memcmp(back.Row(y), image.Row(y), static_cast<std::size_t>(image.LineSize())),
                0)
                << static_cast<int>(c.format) << " row " << y;
        }
        if (image.GetPalette().Count() > 1) {
            EXPECT_EQ(back.GetPalette().Blue(1), 30);
        }
    }
    // 565 travels with its masks and comes back as 555 with the same colours.
    ImageData wide;
    ASSERT_TRUE(wide.CreateData(1, 1, ImageFormat::R5G6B5));
    const std::uint16_t green = 0x07E0;
    std::memcpy(wide.Row(0), &green, 2);
    ImageData back;
    ASSERT_TRUE(Tamb::Graphic::ImageFromHDIB(back, Tamb::Graphic::CreateHDIBFromImage(wide)));
    EXPECT_EQ(back.Format(), ImageFormat::X1R5G5B5);
    // Full green is 63 in six bits and becomes 31 in five, which moves 0x07E0 to 0x03E0.
    EXPECT_EQ(back.GetPixelValue(0, 0), 0x03E0u);
}

TEST(PackedBitmapTest, DamagedBlocksAreRefused) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(4, 4, ImageFormat::Indexed8));
    const auto good = Tamb::Graphic::CreateHDIBFromImage(image);
    ImageData target;
    EXPECT_FALSE(Tamb::Graphic::ImageFromHDIB(target, {}));
    // The block is one byte short of its last row. The next two spoil the header of a block of
    // correct length: a width of 65535 asks for far more pixels than are there, and 7 is not a
    // usable bit count.
    EXPECT_FALSE(Tamb::Graphic::ImageFromHDIB(
        target, Tamb::Graphic::PackedBitmap(good.begin(), good.end() - 1)));
    auto huge = good;
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    EXPECT_FALSE(Tamb::Graphic::ImageFromHDIB(target, huge));
    auto odd = good;
    odd[14] = 7;
    EXPECT_FALSE(Tamb::Graphic::ImageFromHDIB(target, odd));
    // A core header with 3-byte colour entries, top-down.
    Tamb::Graphic::PackedBitmap core(12 + 2 * 3 + 4, 0);
    core[0] = 12;
    core[4] = 2;
    core[6] = 0xFF;  // height -1
    core[7] = 0xFF;
    core[8] = 1;
    core[10] = 1;
    core[12 + 3] = 0xAA;  // entry 1 blue
    core[18] = 0x40;      // second pixel set
    ASSERT_TRUE(Tamb::Graphic::ImageFromHDIB(target, core));
    EXPECT_EQ(target.Format(), ImageFormat::Indexed1);
    EXPECT_EQ(target.GetPalette().Blue(1), 0xAA);
}

TEST(PackedBitmapTest, RegionCoversNonKeyRuns) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(5, 2, ImageFormat::X8R8G8B8));
    const std::uint32_t key = 0xFF00FF;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t v =
                (y == 0 && (x == 1 || x == 2)) || (y == 1 && x == 4) ? 0x123456 : key;
            std::memcpy(image.Row(y) + 4 * x, &v, 4);
        }
    }
    auto region = Tamb::Graphic::RegionFromBitmap(&image, key);
    ASSERT_TRUE(region);
    ASSERT_EQ(region->rects.size(), 2u);
    // Right and bottom edges are exclusive: pixels 1 and 2 of row 0 give left 1 and right 3, and
    // pixel 4 of row 1 gives 4 to 5. The bounds enclose both runs, hence 1 to 5 across and a
    // bottom of 2.
    EXPECT_EQ(region->rects[0].left, 1);
    EXPECT_EQ(region->rects[0].right, 3);
    EXPECT_EQ(region->rects[1].top, 1);
    EXPECT_EQ(region->rects[1].bottom, 2);
    EXPECT_EQ(region->bounds.left, 1);
    EXPECT_EQ(region->bounds.right, 5);
    EXPECT_EQ(region->bounds.bottom, 2);
    EXPECT_FALSE(Tamb::Graphic::RegionFromBitmap(nullptr, key));
}

}  // namespace
