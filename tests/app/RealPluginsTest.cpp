// The frame with the project's own plug-ins, headless: the GDI stand-in gives the window up
// so the renderers can put their SDL renderer on it, a state's picture is drawn and an
// F3-style screenshot shows it. Both renderers start on the headless driver (their own tests
// start them the same way), so one that does not is a failure.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/FrameTimer.h"
#include "graphics/ImageData.h"
#include "graphics/formats/FormatTGA.h"
#include "platform/Gdi.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;

// Draws a blue block and a white line on the cleared screen.
class PaintingState : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    std::unique_ptr<Tamb::ICloneAble> Clone() const override {
        return std::make_unique<PaintingState>();
    }
    void Render(Vantor::X2dRenderer* renderer) override {
        renderer->FillRect(100, 80, 60, 40, 0xFF2060C0);
        renderer->DrawLine({20, 300}, {620, 300}, 0xFFFFFFFF);
    }
};

TEST(RealPlugins, RenderersTakeTheWindowAndSaveScreenshots) {
    const std::string bin = REAL_PLUGIN_DIR;
    for (const char* renderer : {"gfxbasic", "gfxmain"}) {
        SCOPED_TRACE(renderer);
        if (VantorTest::kWindows && std::string(renderer) == "gfxmain") {
            continue;  // Wine offers no accelerated renderer without a display
        }
        ASSERT_TRUE(std::filesystem::exists(bin + "/" + renderer + LibrarySuffix()));
        DrainMessages();
        const std::string folder = VantorTest::MakeScratchDir("real-plugins");
        LinkLibrary(bin + "/" + renderer + LibrarySuffix(), folder + "gfxmain" + LibrarySuffix());
        Tamb::Gamebase::ManualFrameClock clock(0.0);
        TestApp app;
        app.SetPluginFolder(folder);
        app.SetConfigFile(folder + "vantor.cfg");
        ASSERT_TRUE(app.Create(0x10480000, 640, 480, 16, "Skyrend", 0, 106, 0));
        EXPECT_FALSE(Platform::HoldsDrawing(app.GetWindow()));
        app.PushState(std::make_unique<PaintingState>());
        const std::string shot = folder + "shot.tga";
        app.SetFrameHook([&](std::uint64_t frame) {
            clock.Advance(app.StepSeconds());
            if (frame == 3) {
                EXPECT_TRUE(app.SaveScreenshot(shot));
                app.RequestQuit(0);
            }
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FrameCount(), 3u);

        const std::string bytes = VantorTest::ReadFileBytes(shot);
        const auto image = Tamb::Graphic::CFormatTGA::Decode(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(image);
        ASSERT_EQ(image->Width(), 640);
        ASSERT_EQ(image->Height(), 480);
        // 16-bit colour keeps the top five or six bits of a channel.
        const struct {
            int x, y;
            std::uint32_t colour;
        } pixels[] = {
            {100, 80, 0x2060C0},  {159, 119, 0x2060C0}, {130, 100, 0x2060C0}, {99, 80, 0x000000},
            {160, 100, 0x000000}, {320, 300, 0xFFFFFF}, {320, 301, 0x000000}, {5, 5, 0x000000},
        };
        for (const auto& p : pixels) {
            const std::uint32_t got = image->GetPixel(p.x, p.y) & 0xF8F8F8;
            EXPECT_EQ(got, p.colour & 0xF8F8F8) << p.x << "," << p.y << " is " << std::hex << got;
        }
    }
}

}  // namespace
