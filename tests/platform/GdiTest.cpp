// The GDI stand-in: filling, text, stretching pixel buffers and handing the window to a
// renderer plug-in.
#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/Gdi.h"
#include "platform/NativeWindow.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace Platform;
using namespace PlatformTest;

// Paints into a real window through the GDI calls and reads the result back as a Picture, whose
// pixels the tests compare one by one or through the bounding box of a colour. The fixture opens a
// new window for each test and destroys it afterwards. Drawing stays with the window after its
// device context is released, which is what makes reading it back possible. The last test follows
// the ownership of the window, which passes from GDI to a renderer and back.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Rows are stored one after another from the top. x and y must lie inside the picture.
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Bounding box of the pixels of one colour (right and bottom exclusive).
    RECT BoxOf(std::uint32_t colour) const {
        // Starts inside out, so the first match sets all four edges: a single pixel at (4, 100)
        // gives {4, 100, 5, 101}. Without a match left stays greater than right, which callers can
        // test for.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) == colour) {
                    box = RECT{std::min(box.left, x), std::min(box.top, y),
                               std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }
};

// Returns a copy, so later painting does not change a Picture already taken.
Picture Read(HWND window) {
    Picture picture;
    EXPECT_TRUE(ReadDrawing(window, &picture.pixels, &picture.width, &picture.height));
    return picture;
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateRecordingWindow();
        ASSERT_NE(window_, nullptr);
        Drain();
    }
    void TearDown() override { DestroyWindow(window_); }
    HWND window_ = nullptr;
};

TEST_F(GdiTest, LoadingScreenTextIsCentredInWhiteOnBlack) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(FillClientArea(dc, RGB(0, 0, 0)));
    SetTextColor(dc, RGB(255, 255, 255));
    // Only the letters' own pixels are written, so the white box measured below is the ink and not
    // the cells.
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(DrawText(dc, "loading...", &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
              kGuiFontHeight);
    EXPECT_TRUE(EndPaint(window_, &paint));
    EXPECT_TRUE(HoldsDrawing(window_));

    const Picture picture = Read(window_);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 240);
    EXPECT_EQ(picture.At(0, 0), 0xFF000000u);
    const RECT ink = picture.BoxOf(0xFFFFFFFFu);
    // Stops here when no white pixel was found, since the box would then be inside out.
    ASSERT_LT(ink.left, ink.right);
    // The text's cells are centred: 10 cells of 6 x 10 around the middle.
    const int cellsLeft = (320 - 10 * kGuiFontWidth) / 2;
    // With these cells the text covers x from 130 to 190 and y from 115 to 125.
    const int cellsTop = (240 - kGuiFontHeight) / 2;
    // The ink is only bounded by the cells, because letters need not reach the edges of their
    // cells.
    EXPECT_GE(ink.left, cellsLeft);
    EXPECT_LE(ink.right, cellsLeft + 10 * kGuiFontWidth);
    EXPECT_GE(ink.top, cellsTop);
    EXPECT_LE(ink.bottom, cellsTop + kGuiFontHeight);
    EXPECT_NEAR((ink.left + ink.right) / 2, 160, kGuiFontWidth);
}

TEST_F(GdiTest, TextIsClippedToItsBandAndOpaqueModeFillsTheBackground) {
    const HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    FillClientArea(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, OPAQUE);
    RECT band{4, 100, 320, 104};  // shorter than a line
    DrawText(dc, "HELLO_", &band, DT_SINGLELINE);
    // DT_CALCRECT draws nothing and writes the needed size into the rectangle, so an empty one
    // will do.
    RECT measure{0, 0, 0, 0};
    EXPECT_EQ(DrawText(dc, "abc", &measure, DT_CALCRECT), kGuiFontHeight);
    EXPECT_EQ(measure.right, 3 * kGuiFontWidth);
    ReleaseDC(window_, dc);
    const Picture picture = Read(window_);
    // Picture values have red in the upper bytes, while RGB() puts it in the lowest, so RGB(255,
    // 0, 0) is read back as 0xFFFF0000.
    const RECT red = picture.BoxOf(0xFFFF0000u);
    const RECT blue = picture.BoxOf(0xFF0000FFu);
    EXPECT_GE(red.top, 100);
    EXPECT_LE(red.bottom, 104);
    EXPECT_GE(blue.top, 100);
    EXPECT_LE(blue.bottom, 104);
    EXPECT_EQ(blue.left, 4);
    // Opaque mode fills whole cells, so this edge is exact: six characters of 6 pixels from x = 4
    // end at 40.
    EXPECT_EQ(blue.right, 4 + 6 * kGuiFontWidth);
}

TEST_F(GdiTest, StretchesAndPresentsPixelBuffers) {
    // 2 x 2 pixels in 565: red, green / blue, white.
    const std::uint16_t page565[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // The pitch is in bytes: two pixels of 2 bytes make 4.
    PixelView view{page565, 2, 2, 4, PixelFormat::Rgb565};
    // Stretched to 320 x 240, each source pixel covers 160 x 120, so (159, 119) is the last red
    // pixel and x = 160 the first green column.
    ASSERT_TRUE(PresentPixels(window_, view, true));
    Picture picture = Read(window_);
    EXPECT_EQ(picture.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.At(159, 119), 0xFFFF0000u);
    EXPECT_EQ(picture.At(160, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.At(0, 120), 0xFF0000FFu);
    EXPECT_EQ(picture.At(319, 239), 0xFFFFFFFFu);

    // 1:1 at the top-left corner, the rest untouched; 32-bit pixels ignore their top byte.
    const std::uint32_t page32[2] = {0x12345678, 0xAA00FF00};
    PixelView wide{page32, 2, 1, 8, PixelFormat::Xrgb8888};
    ASSERT_TRUE(PresentPixels(window_, wide, false));
    picture = Read(window_);
    // The top byte 0x12 is dropped and the pixel is read back as opaque.
    EXPECT_EQ(picture.At(0, 0), 0xFF345678u);
    EXPECT_EQ(picture.At(1, 0), 0xFF00FF00u);
    // Still red from the stretched picture, so the unstretched one wrote only its own two pixels.
    EXPECT_EQ(picture.At(2, 0), 0xFFFF0000u);

    // Bad buffers are refused.
    PixelView broken = view;
    // A row of two 16-bit pixels needs 4 bytes, so a pitch of 2 is too short.
    broken.pitch = 2;
    EXPECT_FALSE(PresentPixels(window_, broken, true));
    // Copied from the valid view again, so that the null pointer is the only thing wrong.
    broken = view;
    broken.pixels = nullptr;
    EXPECT_FALSE(PresentPixels(window_, broken, true));
    EXPECT_FALSE(StretchPixels(nullptr, RECT{0, 0, 1, 1}, view));
}

TEST_F(GdiTest, ChildWindowsDrawInsideTheirRectangle) {
    const HWND child = CreateChild(window_, 10, 20, 30, 40);
    ASSERT_NE(child, nullptr);
    HDC dc = GetDC(window_);
    FillClientArea(dc, RGB(0, 0, 0));
    ReleaseDC(window_, dc);
    dc = GetDC(child);
    // Coordinates count from the child's corner, and the rectangle reaches far beyond the child on
    // all sides, so only clipping can limit it.
    FillRect(dc, RECT{-100, -100, 1000, 1000}, RGB(0, 255, 0));
    ReleaseDC(child, dc);
    // Read through the parent, where the child's area runs from (10, 20) to (10 + 30, 20 + 40).
    const RECT green = Read(window_).BoxOf(0xFF00FF00u);
    EXPECT_EQ(green.left, 10);
    EXPECT_EQ(green.top, 20);
    EXPECT_EQ(green.right, 40);
    EXPECT_EQ(green.bottom, 60);
}

TEST_F(GdiTest, ReleasingDrawingLetsARendererTakeTheWindow) {
    const HDC dc = GetDC(window_);
    FillClientArea(dc, RGB(1, 2, 3));
    ReleaseDC(window_, dc);
    ASSERT_TRUE(HoldsDrawing(window_));
    // Needed before a plug-in starts, because SDL allows one renderer for each window and GDI
    // drawing holds one.
    ReleaseDrawing(window_);
    EXPECT_FALSE(HoldsDrawing(window_));
    // The drawing went with it: the plug-in draws from now on.
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(ReadDrawing(window_, &pixels, &width, &height));

    // What a renderer plug-in does with the window handle.
    auto* sdl = static_cast<SDL_Window*>(NativeWindowOf(window_));
    SDL_Renderer* plugin = SDL_CreateRenderer(sdl, -1, 0);
    ASSERT_NE(plugin, nullptr) << SDL_GetError();
    // While the plug-in draws, GDI painting shows nothing and leaves its renderer alone.
    const std::uint16_t pixel = 0;
    EXPECT_FALSE(PresentPixels(window_, PixelView{&pixel, 1, 1, 2, PixelFormat::Rgb565}, true));
    // The same pointer as before: the refused call neither replaced nor destroyed the plug-in's
    // renderer.
    EXPECT_EQ(SDL_GetRenderer(sdl), plugin);
    // Frees the window for GDI again; while this renderer exists, PresentPixels is refused.
    SDL_DestroyRenderer(plugin);

    // Without a plug-in again, painting brings the GDI renderer back.
    EXPECT_TRUE(PresentPixels(window_, PixelView{&pixel, 1, 1, 2, PixelFormat::Rgb565}, true));
    EXPECT_TRUE(HoldsDrawing(window_));
}

}  // namespace
