// The same calls give the same picture from both renderers, up to 16-bit colour precision.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/plugins/renderers/RendererFixture.h"

namespace RendererTest {
namespace {

using Vantor::ImageSection;

// A frame of the game's kind: cleared, keyed sprites (a few tinted), a laser line, text,
// clipped and translucent drawing.
void DrawScene(Vantor::X2dRenderer& r, Vantor::X2dTexture* sheet, Vantor::IFont* font) {
    const ImageSection sprite = ImageSection::Make(sheet, 0, 0, 16, 16);
    const ImageSection ramp = ImageSection::Make(sheet, 16, 0, 16, 16);
    // The steps 37 and 53 scatter the sprites so that many overlap, which makes drawing order
    // count. The limits 620 and 460 keep a 16-pixel sprite wholly inside 640 x 480. Every tenth
    // one is tinted, 15 in all.
    for (int i = 0; i < 150; ++i) {
        const int x = (i * 37) % 620;
        const int y = (i * 53) % 460;
        if (i % 10 == 0) {
            r.DrawSectionTinted(x, y, sprite, 0xFFFF00FF, 0xFFFFC0C0, 1);
        } else {
            r.DrawSectionKeyed(x, y, sprite, 0xFFFF00FF, 1);
        }
    }
    r.DrawSection(600, 440, ramp);
    r.DrawLine({328, 400}, {123, 17}, 0xFFFFFFFF);
    r.DrawLine({10, 470}, {630, 460}, 0xFFFF8000);
    r.DrawTextCentred(font, 320, 2, "SCORE 000123", 0xFF00FF00);
    r.DrawText(font, 4, 450, "Skyrend console", 0xFFFF00FF);
    r.DrawTextCentred(font, 320, 240, "GAME OVER", 0xFFFFFFFF);
    // Cuts what follows to x 200-299 and y 200-249. Of the sprite at 190 only its last 6 columns
    // and rows remain, since 190 + 16 = 206.
    r.SetClip(Vantor::tClipRect{200, 200, 100, 50, 0, 1.0f});
    r.FillRect(150, 150, 200, 200, 0x80FF0000);
    r.DrawSectionAlpha(190, 190, sprite, 100);
    // The full-screen clip is put back, otherwise the rectangle and triangle below would be cut
    // away.
    r.SetClip(Vantor::tClipRect{0, 0, 640, 480, 0, 1.0f});
    r.DrawRect(500, 300, 40, 30, 0xFF00FFFF);
    r.FillTriangle({50, 300}, {120, 320}, {70, 380}, 0xFF4080C0);
}

// The session ends on return, so the first renderer is released before the second starts; the
// picture outlives it in out.
bool Render(const std::string& plugin, ImageData& out) {
    Session session(plugin);
    if (!session.Ready()) {
        ADD_FAILURE() << plugin << " did not initialise";
        return false;
    }
    Vantor::X2dTexture* sheet = session.R().CreateTextureFromImage(MakeSheet(), 0);
    Vantor::IFont* font = session.R().CreateConsoleFont();
    session.Frame([&](Vantor::X2dRenderer& r) { DrawScene(r, sheet, font); });
    return session.R().CaptureScreen(out);
}

TEST(RendererCompare, BothRenderersDrawTheSameFrame) {
    ImageData accelerated;
    ImageData software;
    ASSERT_TRUE(Render("gfxmain", accelerated));
    ASSERT_TRUE(Render("gfxbasic", software));
    // Zero also rules out pictures of different size, for which the result is -1.
    EXPECT_EQ(CompareRenderers("compare", accelerated, software), 0);
}

}  // namespace
}  // namespace RendererTest
