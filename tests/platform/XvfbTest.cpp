// The window tests again on a real X server (Xvfb), and real key presses through xdotool.
// Skipped where xvfb-run or xdotool is missing.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/Keys.h"
#include "platform/Process.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Platform;
using namespace PlatformTest;

TEST(XvfbTest, WindowTestsPassOnARealXServer) {
    if (const std::string why = VantorTest::XvfbSkipReason(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(
        VantorTest::RerunUnderXvfb("WindowTest.*:WindowEventsTest.*:GdiTest.*:XvfbTest.RealKey*"),
        0);
}

TEST(XvfbTest, RealKeyPressesArriveAsKeyAndCharacterMessages) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!GetEnvironmentVariable("VANTOR_UNDER_XVFB") || !driver || std::strcmp(driver, "x11")) {
        GTEST_SKIP() << "runs under Xvfb only";
    }
    const HWND window = CreateRecordingWindow();
    ASSERT_NE(window, nullptr);
    WindowGuard guard{window};
    SetWindowText(window, "xdotool target");
    Drain();
    Log().clear();
    int exitCode = -1;
    ASSERT_TRUE(RunProgram({"xdotool", "search", "--sync", "--name", "xdotool target",
                            "windowfocus", "--sync", "key", "--delay", "0", "a", "Return"},
                           "", &exitCode));
    ASSERT_EQ(exitCode, 0);
    // Wait for the four key messages; a bound keeps a lost event from hanging the test.
    const std::uint64_t start = GetTickCount64();
    while (Only(WM_KEYUP).size() < 2 && GetTickCount64() - start < 10000) {
        WaitMessage(100);
        Drain();
    }
    const auto downs = Only(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ((static_cast<std::uint32_t>(downs[0].lParam) >> 16) & 0xFF, 0x1Eu);
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_RETURN));
    const auto chars = Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wParam, 13u);
}

}  // namespace
