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
    // The accelerated renderer starts headless here (the renderer tests rely on it too): a
    // machine where it cannot is a failure, not a reason to compare the software one with itself.
    ASSERT_TRUE(Draw("gfxmain", accelerated));
    ASSERT_TRUE(Draw("gfxbasic", software));
    EXPECT_EQ(RendererTest::CompareRenderers("gui", accelerated, software), 0);
    // The dialog really is there: its raised frame's white top line and its olive face.
    EXPECT_EQ(software.GetPixel(41, 30) & 0xF0F0F0, 0xF0F0F0u);
    EXPECT_EQ(software.GetPixel(100, 120) & 0xF0F0F0, 0x808040u);
}

}  // namespace
