// The frame with the project's own plug-ins, headless: the GDI stand-in gives the window up
// so the renderers can put their SDL renderer on it, frames are drawn and F3-style
// screenshots are written. Skipped when the plug-ins have not been built.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/FrameTimer.h"
#include "platform/Gdi.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;

TEST(RealPlugins, RenderersTakeTheWindowAndSaveScreenshots) {
    const std::string bin = REAL_PLUGIN_DIR;
    for (const char* renderer : {"gfxbasic", "gfxmain"}) {
        SCOPED_TRACE(renderer);
        if (!std::filesystem::exists(bin + "/" + renderer + ".so")) {
            GTEST_SKIP() << renderer << ".so is not built";
        }
        DrainMessages();
        const std::string folder = VantorTest::MakeScratchDir("real-plugins");
        std::filesystem::create_symlink(bin + "/" + renderer + ".so", folder + "gfxmain.so");
        Tamb::Gamebase::ManualFrameClock clock(0.0);
        TestApp app;
        app.SetPluginFolder(folder);
        app.SetConfigFile(folder + "vantor.cfg");
        // The accelerated renderer may find no hardware here; then there is nothing to test.
        if (!app.Create(0x10480000, 640, 480, 16, "Skyrend", 0, 106, 0)) {
            continue;
        }
        EXPECT_FALSE(Platform::HoldsDrawing(app.GetWindow()));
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
        EXPECT_GT(std::filesystem::file_size(shot), 640u * 480u);
    }
}

}  // namespace
