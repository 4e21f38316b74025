// The window and main-loop tests again on a real X server (Xvfb), and the console driven by
// real key presses through xdotool. Skipped where xvfb-run or xdotool is missing.
#include <gtest/gtest.h>

#include "platform/Process.h"
#include "platform/Time.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace AppTest;

bool UnderXvfb() {
    return Platform::GetEnvironmentVariable("VANTOR_UNDER_XVFB").has_value();
}

TEST(AppXvfb, WindowTestsPassOnARealXServer) {
    if (const std::string why = VantorTest::XvfbSkipReason(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // Without a window manager X11 puts a newly shown window at (0, 0) whatever position it
    // was given, so the centring check runs on the offscreen driver only.
    EXPECT_EQ(VantorTest::RerunUnderXvfb(
                  "MainWindow.*:MainLoop.*:AppXvfb.Typed*:-MainWindow.WindowIsCentred*"),
              0);
}

// F11 opens the console, "quit" and Enter end the main loop.
TEST(AppXvfb, TypedQuitCommandEndsTheMainLoop) {
    if (!UnderXvfb()) {
        GTEST_SKIP() << "runs under Xvfb only";
    }
    AppFixture::Reset();
    DrainMessages();
    PluginFolder folder;
    TestApp app;
    app.SetPluginFolder(folder.Path());
    app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
    ASSERT_TRUE(app.Create(0x10480000, 640, 480, 16, "Skyrend under Xvfb", 0, 106, 0));
    int exitCode = -1;
    ASSERT_TRUE(Platform::RunProgram(
        {"sh", "-c",
         "(xdotool search --sync --name 'Skyrend under Xvfb' windowfocus --sync "
         "key --delay 50 F11 q u i t Return) >/dev/null 2>&1 &"},
        "", &exitCode));
    // A bound keeps lost key events from hanging the test.
    const std::uint64_t start = Platform::GetTickCount64();
    app.SetFrameHook([&](std::uint64_t) {
        if (Platform::GetTickCount64() - start > 15000) {
            app.RequestQuit(99);
        }
        Platform::Sleep(5);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.IsConsoleOpen());
    EXPECT_EQ(app.ConsoleInput(), "");
}

}  // namespace
