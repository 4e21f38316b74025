// The same small GUI drawn by both real renderer plug-ins, headless: the screenshots match up
// to the software renderer's 16-bit colour precision.
#include <cstdlib>

#include <gtest/gtest.h>

#include "graphics/ImageData.h"
#include "tests/gui/display/DisplayTestSupport.h"
#include "tests/plugins/renderers/RendererFixture.h"

namespace {

using namespace GuiTest;
namespace Edge = Tamb::Gui::Edge;

// A raised dialog with a sunken well, a thin-framed button partly outside it and a focus
// rectangle drawn by the button.
class Button : public CGUIComponent {
public:
    Button(int x, int y, int w, int h) : CGUIComponent(x, y, w, h) {}
    void Paint(Vantor::X2dRenderer& renderer) override {
        renderer.FillRect(2, 2, 6, 6, 0xFF2060C0);
        DrawFocusRect(renderer, GetClientRect());
    }
};

class Plain : public CGUIComponent {
public:
    Plain(int x, int y, int w, int h) : CGUIComponent(x, y, w, h) {}
    void Paint(Vantor::X2dRenderer&) override {}
};

bool Draw(const std::string& plugin, Tamb::Graphic::ImageData& shot) {
    RendererTest::Session session(plugin);
    if (!session.Ready()) {
        return false;
    }
    CGUIComponentDisplayer displayer;
    displayer.SetRenderer(&session.R());
    auto* dialog = displayer.AddComponent(std::make_unique<Plain>(40, 30, 200, 120));
    dialog->ModifyEdge(Edge::kRaised, 0);
    dialog->SetColour(5, 0xFF808040);
    auto* well = dialog->AddComponent(std::make_unique<Plain>(10, 10, 100, 60));
    well->ModifyEdge(Edge::kSunken, 0);
    auto* button = dialog->AddComponent(std::make_unique<Button>(150, 80, 80, 30));
    button->ModifyEdge(Edge::kThin, 0);
    session.Frame([&](Vantor::X2dRenderer&) { displayer.DisplayComponents(&displayer); });
    return session.R().CaptureScreen(shot);
}

TEST(GuiOnRenderers, BothRenderersDrawTheSameGui) {
    Tamb::Graphic::ImageData accelerated, software;
    if (!Draw("gfxmain", accelerated)) {
        GTEST_SKIP() << "no accelerated renderer here";
    }
    ASSERT_TRUE(Draw("gfxbasic", software));
    ASSERT_EQ(accelerated.Width(), software.Width());
    ASSERT_EQ(accelerated.Height(), software.Height());
    int differing = 0;
    for (int y = 0; y < accelerated.Height(); ++y) {
        for (int x = 0; x < accelerated.Width(); ++x) {
            const std::uint32_t a = accelerated.GetPixel(x, y);
            const std::uint32_t b = software.GetPixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const int va = static_cast<int>((a >> (8 * c)) & 0xFF);
                const int vb = static_cast<int>((b >> (8 * c)) & 0xFF);
                if (std::abs(va - vb) > 9) {
                    if (differing < 10) {
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << std::hex << ": " << a << " / " << b;
                    }
                    ++differing;
                    break;
                }
            }
        }
    }
    // The dialog really is there: its raised frame's white top line and its olive face.
    EXPECT_EQ(software.GetPixel(41, 30) & 0xF0F0F0, 0xF0F0F0u);
    EXPECT_EQ(software.GetPixel(100, 120) & 0xF0F0F0, 0x808040u);
    if (differing > 0) {
        RendererTest::WriteImage("gui-gfxmain", accelerated);
        RendererTest::WriteImage("gui-gfxbasic", software);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
