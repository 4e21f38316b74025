// Every renderer slot the engine, the fonts and the GUI call, through the contract, on SDL's
// headless driver, for both renderer libraries.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "graphics/formats/ImageFormatManager.h"
#include "tests/plugins/renderers/RendererFixture.h"
#include "tests/support/TestSupport.h"

namespace RendererTest {
namespace {

using Vantor::ImageSection;
using Vantor::tClipRect;

// Colours without alpha, as Session::Pixel returns them.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Passed to the renderer as a key and therefore written with full alpha, unlike the constants
// above.
constexpr std::uint32_t kMagentaKey = 0xFFFF00FF;

// Runs each test once per renderer library, the parameter being the library's name. The library is
// shared but the session is new, so each test starts from a fresh Init.
class RendererSlots : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        session_ = std::make_unique<Session>(GetParam());
        ASSERT_TRUE(session_->Ready()) << GetParam() << " did not initialise";
    }
    // Ends the session here, which releases the renderer before the next test initialises the same
    // object.
    void TearDown() override { session_.reset(); }

    Session& S() { return *session_; }
    Vantor::X2dRenderer& R() { return session_->R(); }

    // Colours of both renderers agree within 16-bit precision.
    static bool Near(std::uint32_t actual, std::uint32_t expected) {
        // Shifts 0, 8 and 16 compare blue, green and red; the top byte is ignored.
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((actual >> shift) & 0xFF);
            const int e = static_cast<int>((expected >> shift) & 0xFF);
            // A difference of 8 still passes: against 0x80, 0x88 is accepted and 0x89 is not.
            if (std::abs(a - e) > 8) {
                return false;
            }
        }
        return true;
    }

private:
    std::unique_ptr<Session> session_;
};

// Usable only inside RendererSlots tests, since it needs Near and S(). On failure the predicate
// form prints both colours, and the position is added. The coordinates are evaluated twice, so
// they should have no side effects.
#define EXPECT_PIXEL(x, y, colour)                                          \
    EXPECT_PRED2(Near, S().Pixel(x, y), static_cast<std::uint32_t>(colour)) \
        << "at (" << (x) << ", " << (y) << ")"

TEST_P(RendererSlots, DescribesTheScreen) {
    EXPECT_EQ(R().GetScreenWidth(), 640);
    EXPECT_EQ(R().GetScreenHeight(), 480);
    EXPECT_EQ(R().GetScreenDepth(), 16);
    EXPECT_TRUE(R().IsReady());
    // The one answer on which the two libraries must differ.
    EXPECT_EQ(R().IsAccelerated(), GetParam() == "gfxmain");
    tClipRect clip;
    R().GetClip(clip);
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.y, 0);
    EXPECT_EQ(clip.width, 640);
    EXPECT_EQ(clip.height, 480);
    // Starts at 7 so that the zeros below show that GetOrigin wrote them.
    Platform::POINT origin{7, 7};
    R().GetOrigin(origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    int w = 0;
    int h = 0;
    // Equals the drawing size only because the session opens its window at 640 x 480 by default.
    R().GetOutputSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_P(RendererSlots, InitNeedsAWindow) {
    // A second Init on a missing window fails and leaves the renderer released.
    EXPECT_FALSE(R().Init(640, 480, 16, nullptr, false, &S().Env()));
    EXPECT_FALSE(R().IsReady());
    // With no frame to open, a caller learns here that drawing is pointless. The session's
    // destructor still calls Release on this renderer afterwards.
    EXPECT_FALSE(R().BeginFrame());
    R().FillRect(0, 0, 10, 10, 0xFFFFFFFF);  // ignored, no crash
}

TEST_P(RendererSlots, FillsHonourClipAndOrigin) {
    S().Frame([](Vantor::X2dRenderer& r) {
        r.FillRect(10, 10, 20, 20, 0xFFFF0000);
        // Covers 100-149 in both directions; the full-screen fill below must stop there.
        r.SetClip(tClipRect{100, 100, 50, 50, 0, 1.0f});
        r.FillRect(0, 0, 640, 480, 0xFF00FF00);
        r.SetClip(tClipRect{0, 0, 640, 480, 0, 1.0f});
        // Moves later drawing by 300, so the 2 x 2 fill lands on 300-301 and leaves 302 black.
        r.SetOrigin({300, 300});
        r.FillRect(0, 0, 2, 2, 0xFF0000FF);
        r.FillRect(-5, -5, -3, 4, 0xFFFFFFFF);  // no size: nothing
        r.SetOrigin({0, 0});
        r.FillRect(400, 10, 10, 10, 0x80FFFFFF);  // half transparent white on black
    });
    EXPECT_PIXEL(15, 15, kRed);
    // The first fill covers 10-29. Testing 9 and 30 catches a rectangle that is one pixel too
    // large on either side.
    EXPECT_PIXEL(9, 9, kBlack);
    EXPECT_PIXEL(30, 30, kBlack);
    EXPECT_PIXEL(100, 100, kGreen);
    EXPECT_PIXEL(149, 149, kGreen);
    EXPECT_PIXEL(150, 150, kBlack);
    EXPECT_PIXEL(99, 120, kBlack);
    EXPECT_PIXEL(301, 301, kBlue);
    EXPECT_PIXEL(302, 302, kBlack);
    // Alpha 0x80 of white over black gives 0x80 in each channel.
    EXPECT_PIXEL(405, 15, 0x808080);
}

TEST_P(RendererSlots, AnEmptyClipDrawsNothing) {
    S().Frame([](Vantor::X2dRenderer& r) {
        // Lies wholly to the right of the 640 columns, so nothing is left once it is cut to the
        // screen.
        r.SetClip(tClipRect{700, 10, 50, 50, 0, 1.0f});
        r.FillRect(0, 0, 640, 480, 0xFFFFFFFF);
        r.DrawLine({0, 0}, {639, 479}, 0xFFFFFFFF);
        // Starts on the screen but has no width. It must mean that nothing is drawn, not that
        // clipping is off.
        r.SetClip(tClipRect{10, 10, 0, 50, 0, 1.0f});
        r.FillRect(0, 0, 640, 480, 0xFFFFFFFF);
    });
    EXPECT_PIXEL(0, 0, kBlack);
    EXPECT_PIXEL(10, 10, kBlack);
    EXPECT_PIXEL(320, 240, kBlack);
}

TEST_P(RendererSlots, LinesIncludeBothEndsAndShapesFill) {
    S().Frame([](Vantor::X2dRenderer& r) {
        r.DrawLine({10, 10}, {20, 15}, 0xFFFFFFFF);
        // Only an outline: x 100-109 and y 100-104 are its edges, and the inside at (105, 102)
        // stays black.
        r.DrawRect(100, 100, 10, 5, 0xFFFF0000);
        // The long side runs from (220, 200) to (200, 220). (205, 205) lies inside it, and (219,
        // 219) lies beyond it but within the bounding box.
        r.FillTriangle({200, 200}, {220, 200}, {200, 220}, 0xFF00FF00);
        // The radius counts the outermost pixel, so the disc reaches 300 + 5 = 305. The circle on
        // the next line does the same but leaves its centre empty.
        r.FillCircle(300, 300, 5, 0xFF0000FF);
        r.DrawCircle(400, 300, 5, 0xFFFFFFFF);
        r.DrawPixel(600, 400, 0xFFFFFFFF);
        // Eleven rows, 10 to 20, so both end colours are reached exactly. Row 15 is 5 / 10 of the
        // way: half of 255, or 0x7F.
        r.FillGradient(500, 10, 4, 11, 0xFF000000, 0xFFFFFFFF);
        r.DrawLine({-1000000, 50}, {1000000, 50}, 0xFFFF0000);  // absurdly long: cut, no hang
    });
    EXPECT_PIXEL(10, 10, kWhite);
    EXPECT_PIXEL(20, 15, kWhite);
    EXPECT_PIXEL(21, 15, kBlack);
    EXPECT_PIXEL(100, 100, kRed);
    EXPECT_PIXEL(109, 104, kRed);
    EXPECT_PIXEL(105, 102, kBlack);
    EXPECT_PIXEL(205, 205, kGreen);
    EXPECT_PIXEL(219, 219, kBlack);
    EXPECT_PIXEL(300, 300, kBlue);
    EXPECT_PIXEL(305, 300, kBlue);
    EXPECT_PIXEL(405, 300, kWhite);
    EXPECT_PIXEL(400, 300, kBlack);
    EXPECT_PIXEL(600, 400, kWhite);
    EXPECT_PIXEL(501, 10, kBlack);
    EXPECT_PIXEL(501, 20, kWhite);
    EXPECT_PIXEL(501, 15, 0x7F7F7F);
    EXPECT_PIXEL(0, 50, kRed);
    // Cutting the long line must keep it whole across the screen, so both outer columns are
    // checked.
    EXPECT_PIXEL(639, 50, kRed);
}

TEST_P(RendererSlots, TextureFormats) {
    struct Case {
        ImageFormat format;
        bool supported;
    };
    // The last row casts a plain number to the enum, to see that a value outside the supported
    // formats is refused.
    const Case cases[] = {
        {ImageFormat::None, false},
        {ImageFormat::Indexed8, true},
        {ImageFormat::A1R5G5B5, true},
        {ImageFormat::X1R5G5B5, true},
        {ImageFormat::R5G6B5, true},
        {ImageFormat::R8G8B8, true},
        {ImageFormat::X8R8G8B8, true},
        {ImageFormat::A8R8G8B8, true},
        {ImageFormat::Alpha8, true},
        {ImageFormat::A4R4G4B4, true},
        {ImageFormat::Indexed4, false},
        {ImageFormat::Indexed1, false},
        {static_cast<ImageFormat>(10), false},
    };
    for (const Case& c : cases) {
        const auto number = static_cast<unsigned>(c.format);
        EXPECT_EQ(R().SupportsFormat(c.format), c.supported) << "format " << number;
        // Asking and creating have to agree, because a caller may pick a format from
        // SupportsFormat and then rely on it.
        Vantor::X2dTexture* texture = R().CreateTexture(8, 4, c.format);
        EXPECT_EQ(texture != nullptr, c.supported) << "format " << number;
        if (texture != nullptr) {
            EXPECT_EQ(texture->GetWidth(), 8);
            EXPECT_EQ(texture->GetHeight(), 4);
            EXPECT_EQ(texture->GetFormat(), c.format);
            R().ReleaseTexture(texture);
        }
    }
    // A size of zero and one far too large both give null instead of a texture.
    EXPECT_EQ(R().CreateTexture(0, 4, ImageFormat::A8R8G8B8), nullptr);
    EXPECT_EQ(R().CreateTexture(100000, 4, ImageFormat::A8R8G8B8), nullptr);
}

TEST_P(RendererSlots, TexturesKeepTheirPixelsAndTurnTheKeyIntoAlpha) {
    const ImageData sheet = MakeSheet();
    // The key is applied once, when the texture is made; afterwards transparency is part of the
    // pixels.
    Vantor::X2dTexture* keyed = R().CreateTextureFromImage(sheet, kMagentaKey);
    ASSERT_NE(keyed, nullptr);
    ImageData back;
    ASSERT_TRUE(R().ReadTexture(keyed, back));
    ASSERT_EQ(back.Format(), ImageFormat::A8R8G8B8);
    EXPECT_EQ(back.GetPixel(0, 0), 0x00FF00FFu) << "key pixel: alpha 0, colour kept";
    EXPECT_EQ(back.GetPixel(2, 2), 0xFFFF0000u);

    // A format without alpha is opaque; updating copies into the top-left corner only.
    Vantor::X2dTexture* solid = R().CreateTexture(4, 4, ImageFormat::R5G6B5);
    ASSERT_NE(solid, nullptr);
    ImageData small;
    small.CreateData(2, 2, ImageFormat::X8R8G8B8, 0);
    // Only the bottom-right pixel of the 2 x 2 picture is set, with its unused top byte at 0. The
    // texture has to supply the alpha of 0xFF itself.
    reinterpret_cast<std::uint32_t*>(small.Row(1))[1] = 0x00123456;
    EXPECT_TRUE(R().UpdateTexture(solid, small, 0));
    ASSERT_TRUE(R().ReadTexture(solid, back));
    // Exact, although the texture was asked for as R5G6B5: red 0x12 would not survive five bits,
    // so the pixels are kept at full depth.
    EXPECT_EQ(back.GetPixel(1, 1), 0xFF123456u);
    EXPECT_EQ(back.GetPixel(3, 3), 0u) << "an empty texture starts transparent";

    // Objects the renderer did not make are refused.
    Vantor::X2dTexture* stranger = reinterpret_cast<Vantor::X2dTexture*>(&back);
    // The pointer leads to an ImageData, not a texture, so calling a method on it would be
    // undefined. The renderer has to recognise its textures by address.
    EXPECT_FALSE(R().UpdateTexture(stranger, small, 0));
    EXPECT_FALSE(R().ReadTexture(stranger, back));
    // Has no result to check; it is enough that the call returns.
    R().DrawImage(0, 0, stranger);
}

TEST_P(RendererSlots, TexturesFromFilesThroughTheImageLoader) {
    const std::string folder = VantorTest::MakeScratchDir("renderer-texture-file");
    const ImageData sheet = MakeSheet();
    // Saved without alpha, so the zero alpha read back later can come only from the key given to
    // LoadTexture.
    const auto rgb = sheet.ConvertTo(ImageFormat::R8G8B8);
    ASSERT_TRUE(
        Tamb::Graphic::ImageFormatManager::Instance().SaveImage(folder + "sheet.bmp", rgb.get()));
    Vantor::X2dTexture* texture =
        R().LoadTexture((folder + "sheet.bmp").c_str(), ImageFormat::A8R8G8B8, kMagentaKey);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 32);
    ImageData back;
    ASSERT_TRUE(R().ReadTexture(texture, back));
    EXPECT_EQ(back.GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(back.GetPixel(2, 2), 0xFFFF0000u);

    // A missing file and a null name both give null, so callers have to check the result.
    EXPECT_EQ(R().LoadTexture((folder + "missing.tga").c_str(), ImageFormat::A8R8G8B8, 0), nullptr);
    EXPECT_EQ(R().LoadTexture(nullptr, ImageFormat::A8R8G8B8, 0), nullptr);
}

TEST_P(RendererSlots, SectionsPlainKeyedTintedFlippedAndScaled) {
    // Made with key 0, which leaves the magenta opaque. That way the plain draws show it and only
    // the keyed ones drop it.
    Vantor::X2dTexture* texture = R().CreateTextureFromImage(MakeSheet(), 0);
    ASSERT_NE(texture, nullptr);
    const ImageSection sprite = ImageSection::Make(texture, 0, 0, 16, 16);
    // Each variant has its own place in the row at y 0, so a pixel below maps back to the sheet by
    // subtracting the x of its call.
    S().Frame([&](Vantor::X2dRenderer& r) {
        r.DrawSection(0, 0, sprite);
        r.DrawSectionKeyed(20, 0, sprite, kMagentaKey, 1);
        r.DrawSectionTinted(40, 0, sprite, kMagentaKey, 0xFFFFC0C0, 1);
        r.DrawSectionFlipped(60, 0, sprite, kMagentaKey, 1);
        r.DrawSectionScaled(80, 0, 32, 32, sprite);
        r.DrawSectionAlpha(120, 0, sprite, 128);
        r.DrawImage(140, 0, texture);
        r.DrawSectionKeyed(-4, 40, sprite, kMagentaKey, 1);  // partly off screen
        r.DrawSectionKeyed(0, 60, ImageSection::Make(texture, 24, 8, 16, 16), kMagentaKey, 1);
        r.DrawSectionKeyed(0, 100, ImageSection{}, kMagentaKey, 1);  // empty section
    });
    EXPECT_PIXEL(0, 0, 0xFF00FF);  // plain: the key colour is drawn
    EXPECT_PIXEL(2, 2, kRed);
    EXPECT_PIXEL(20, 0, kBlack);  // keyed: skipped
    EXPECT_PIXEL(22, 2, kRed);
    // Sheet pixel (7, 7) is white, so the tint itself appears. Green at (9, 2) times the tint's
    // green 0xC0 / 0xFF gives 0x00C000.
    EXPECT_PIXEL(47, 7, 0xFFC0C0);  // white tinted
    EXPECT_PIXEL(42, 2, 0xFF0000);  // red tinted stays red
    EXPECT_PIXEL(49, 2, 0x00C000);  // green tinted
    // Mirroring reads column 15 - 2 = 13, in the green quarter; x 73 reads column 15 - 13 = 2,
    // which is red.
    EXPECT_PIXEL(62, 2, kGreen);    // mirrored: green quarter on the left
    EXPECT_PIXEL(73, 2, kRed);
    EXPECT_PIXEL(84, 4, kRed);  // scaled 2x
    // Offset 28 halves to sheet pixel (14, 14), the last grey one before the border. Offset 31
    // halves to 15, the border, which is drawn because scaling applies no key.
    EXPECT_PIXEL(108, 28, 0x808080);
    EXPECT_PIXEL(111, 28, 0xFF00FF);
    EXPECT_PIXEL(122, 2, 0x800000);  // half alpha on black
    EXPECT_PIXEL(142, 2, kRed);
    // Column 158 - 140 = 18 in row 2 holds 2 * 16 + 2 = 34, or 0x22.
    EXPECT_PIXEL(158, 2, 0x222222);  // grey ramp of the whole image
    EXPECT_PIXEL(0, 42, kRed);       // columns left of the screen are cut, not shifted
    // Drawn at x -4, so screen column 3 shows sheet column 7, the white cross.
    EXPECT_PIXEL(3, 42, kWhite);
    // A section reaching past its texture keeps its placement; outside stays black.
    EXPECT_PIXEL(0, 60, 0x888888);
    // The section starts at sheet column 24 of 32, so 8 columns exist. Screen column 8 would read
    // column 32, which is outside.
    EXPECT_PIXEL(8, 60, kBlack);
}

TEST_P(RendererSlots, AdditiveBlendAndFade) {
    S().Frame([](Vantor::X2dRenderer& r) {
        // Red 0x40 plus the additive grey gives 0x804040. The white fade of 0x80 then halves it
        // and adds 0x80: 0x80 becomes 0xC0 and 0x40 becomes 0xA0. Untouched black becomes 0x80.
        r.FillRect(0, 0, 10, 10, 0xFF400000);
        r.SetBlendMode(1);
        EXPECT_EQ(r.GetBlendMode(), 1);
        r.FillRect(0, 0, 10, 10, 0xFF404040);
        r.SetBlendMode(0);
        // The colour applies to the whole picture, including what was drawn before this call and
        // the parts never drawn on.
        r.SetFadeColour(0x80FFFFFF);
    });
    R().SetFadeColour(0);
    EXPECT_PIXEL(5, 5, 0xC0A0A0);
    EXPECT_PIXEL(100, 100, 0x808080);
    // The renderer object is shared by tests that draw frames of their own, so a count of 1
    // requires it to start again with each session.
    EXPECT_EQ(R().GetFrameCount(), 1u);
}

TEST_P(RendererSlots, ConsoleFontDrawsTextLeftCentredAndRight) {
    Vantor::IFont* font = R().CreateConsoleFont();
    ASSERT_NE(font, nullptr);
    // Built-in letters are 8 pixels wide, so three take 24.
    EXPECT_EQ(R().GetTextWidth(font, "abc"), 24);
    EXPECT_EQ(font->TextWidth("abc"), 24);
    // The height belongs to the font, not the text, so an empty string still has one.
    EXPECT_GT(font->TextHeight(""), 0);
    S().Frame([&](Vantor::X2dRenderer& r) {
        // Centring "II", 16 wide, on 320 puts the letters at 312 and 320. Right-aligning one
        // letter to 640 puts it at 632. The pixel checks add 3 to reach the stem.
        r.DrawText(font, 4, 100, "I", 0xFFFF00FF);
        r.DrawTextCentred(font, 320, 200, "II", 0xFFFFFFFF);
        r.DrawTextRight(font, 640, 300, "I", 0xFF00FF00);
        r.DrawText(font, 4, 400, nullptr, 0xFFFFFFFF);
        // Passes the renderer itself as a font. As with textures, an unknown address must be
        // ignored, as must the null text in the call before.
        r.DrawText(reinterpret_cast<Vantor::IFont*>(&r), 4, 400, "x", 0xFFFFFFFF);
    });
    // 'I' of the built-in letters has its stem in columns 2-4 of the cell.
    EXPECT_PIXEL(4 + 3, 100 + 3, 0xFF00FF);
    EXPECT_PIXEL(4 + 7, 100 + 3, kBlack);
    EXPECT_PIXEL(312 + 3, 203, kWhite);
    EXPECT_PIXEL(320 + 3, 203, kWhite);
    EXPECT_PIXEL(632 + 3, 303, kGreen);
    R().ReleaseFont(font);
    // The old pointer serves only as a key to look up; the font behind it is gone.
    EXPECT_EQ(R().GetTextWidth(font, "abc"), 0) << "a released font is unknown";
}

TEST_P(RendererSlots, ScreenshotIsATgaReadableThroughTheImageLoader) {
    S().Frame([](Vantor::X2dRenderer& r) {
        // One corner in a colour with three different channels: a picture saved upside down, or
        // with red and blue swapped, would not match.
        r.FillRect(0, 0, 320, 240, 0xFF20C040);
        r.DrawPixel(639, 479, 0xFFFFFFFF);
    });
    const std::string folder = VantorTest::MakeScratchDir("renderer-shot");
    const std::string path = folder + "shot1.tga";
    ASSERT_TRUE(R().SaveScreenshot(path.c_str()));
    // The loader names the format of the written file, so the test does not rely on the writer's
    // own view of it.
    EXPECT_EQ(Tamb::Graphic::ImageFormatManager::Instance().FormatName(path), "TGA Image");
    const auto shot = Tamb::Graphic::ImageFormatManager::Instance().LoadImage(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 640);
    EXPECT_EQ(shot->Height(), 480);
    ImageData screen;
    ASSERT_TRUE(R().CaptureScreen(screen));
    // The first and last pixel of the fill, the first one beyond it, and the last pixel of the
    // screen.
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 239}, {320, 240}, {639, 479}}) {
        EXPECT_EQ(shot->GetPixel(x, y) & 0xFFFFFF, screen.GetPixel(x, y) & 0xFFFFFF)
            << x << "," << y;
    }
    // Missing folders are not created; the call reports failure, as it does for an empty name.
    EXPECT_FALSE(R().SaveScreenshot((folder + "no/such/folder/shot.tga").c_str()));
    EXPECT_FALSE(R().SaveScreenshot(""));
}

TEST_P(RendererSlots, ScreenshotsDoNotDependOnTheWindowSize) {
    Vantor::X2dTexture* texture = R().CreateTextureFromImage(MakeSheet(), 0);
    // The same drawing runs before and after the resize, so a difference can come only from the
    // window size.
    const auto draw = [&](Vantor::X2dRenderer& r) {
        r.DrawSection(100, 100, ImageSection::Make(texture, 0, 0, 16, 16));
    };
    S().Frame(draw);
    ImageData before;
    ASSERT_TRUE(R().CaptureScreen(before));
    SDL_SetWindowSize(S().Window().Sdl(), 1000, 700);
    // Called directly because no event loop runs here to tell the renderer about the new size.
    R().OnWindowSized();
    S().Frame(draw);
    ImageData after;
    ASSERT_TRUE(R().CaptureScreen(after));
    ASSERT_EQ(after.Width(), 640);
    // The sprite covers 100-115. The block 95-119 adds a black rim, so a shift or a smeared edge
    // shows up too.
    for (int y = 95; y < 120; ++y) {
        for (int x = 95; x < 120; ++x) {
            ASSERT_EQ(before.GetPixel(x, y), after.GetPixel(x, y)) << x << "," << y;
        }
    }
}

TEST_P(RendererSlots, WindowAndFullScreenToggle) {
    int w = 0;
    int h = 0;
    // Noted before the first toggle, since returning to a window has to restore this size.
    SDL_GetWindowSize(S().Window().Sdl(), &w, &h);
    EXPECT_FALSE(R().IsFullScreen());
    ASSERT_TRUE(R().ToggleFullScreen());
    EXPECT_TRUE(R().IsFullScreen());
    // A frame is drawn in full screen, to show that the renderer still works after the switch and
    // not just that the flag changed.
    S().Frame([](Vantor::X2dRenderer& r) { r.FillRect(0, 0, 10, 10, 0xFFFFFFFF); });
    EXPECT_PIXEL(5, 5, kWhite);
    ASSERT_TRUE(R().ToggleFullScreen());
    EXPECT_FALSE(R().IsFullScreen());
    int w2 = 0;
    int h2 = 0;
    SDL_GetWindowSize(S().Window().Sdl(), &w2, &h2);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
}

TEST_P(RendererSlots, DeviceReleaseAndRestoreKeepTextures) {
    Vantor::X2dTexture* texture = R().CreateTextureFromImage(MakeSheet(), 0);
    ASSERT_NE(texture, nullptr);
    // Drops the device but not the textures' contents: the same pointer is drawn again after
    // RestoreDevice without being reloaded.
    R().ReleaseDevice();
    EXPECT_FALSE(R().IsReady());
    EXPECT_FALSE(R().BeginFrame());
    ASSERT_TRUE(R().RestoreDevice());
    S().Frame([&](Vantor::X2dRenderer& r) {
        r.DrawSection(0, 0, ImageSection::Make(texture, 0, 0, 16, 16));
    });
    EXPECT_PIXEL(2, 2, kRed);

    ASSERT_TRUE(R().SetLogicalSize(320, 240));
    EXPECT_EQ(R().GetScreenWidth(), 320);
    // Opened and closed by hand, because Frame() clears 640 x 480 and presents, neither of which
    // this half-size check needs.
    ASSERT_TRUE(R().BeginFrame());
    R().DrawSection(0, 0, ImageSection::Make(texture, 0, 0, 16, 16));
    R().EndFrame();
    EXPECT_PIXEL(2, 2, kRed);
    // A size without width is refused.
    EXPECT_FALSE(R().SetLogicalSize(0, 240));
}

// The library name becomes the suffix of the test name, where GoogleTest allows only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererSlots, ::testing::Values("gfxmain", "gfxbasic"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace RendererTest

namespace RendererTest {
namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv, because the pointer from getenv
        // need not stay valid after the change.
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one that was empty; the destructor removes the
        // first and restores the second.
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(GfxMainWithoutAcceleration, RefusesSoTheEngineFallsBackUnlessSoftwareIsAllowed) {
    // Forces SDL's software driver, which stands for a machine without acceleration.
    ScopedVariable softwareOnly("SDL_RENDER_DRIVER", "software");
    {
        // The inner block ends the refused session before the second variable is set and the same
        // renderer object is initialised again.
        Session session("gfxmain");
        EXPECT_FALSE(session.Ready());
    }
    ScopedVariable allow("VANTOR_GFXMAIN_ALLOW_SOFTWARE", "1");
    // Declared after both variables, so it is destroyed first and the renderer is released with
    // the settings still in place.
    Session session("gfxmain");
    ASSERT_TRUE(session.Ready());
    session.Frame([](Vantor::X2dRenderer& r) { r.FillRect(0, 0, 4, 4, 0xFF00FF00); });
    EXPECT_EQ(session.Pixel(1, 1), 0x00FF00u);
}

}  // namespace
}  // namespace RendererTest
