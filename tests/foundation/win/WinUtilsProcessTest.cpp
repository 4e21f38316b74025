// CWinUtils on processes and the message loop: command lines split for starting without a
// shell, waiting for a program while messages flow, waiting with messages, windows by title and
// the folder chooser.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "foundation/win/CommandLine.h"
#include "foundation/win/WinUtils.h"
#include "platform/File.h"
#include "platform/MessageQueue.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

namespace WinUtils = Tamb::CWinUtils;
using VantorTest::MakeScratchDir;

// Writes an executable shell script.
std::string Script(const std::string& path, const std::string& body) {
    // A failed write is reported without ending the helper, because ASSERT macros need a function
    // that returns void.
    EXPECT_TRUE(VantorTest::WriteFileBytes(path, "#!/bin/sh\n" + body));
    // The file needs the execute permission, or it could not be started as a program.
    chmod(path.c_str(), 0755);
    return path;
}

TEST(WinUtilsProcessTest, CommandLinesSplitIntoProgramArgumentsAndFolder) {
    struct Case {
        std::string line;
        std::vector<std::string> arguments;
        std::string folder;
    };
    // Points to note: a closing quote ends the program name, so the x right after it is an
    // argument of its own. An empty pair of quotes gives an empty argument, a backslash before a
    // quote makes it plain text, and a missing end quote takes the rest. A program in the root
    // keeps the separator in its folder: "/prog" gives "/".
    const Case cases[] = {
        {"\"C:\\Program Files\\Game\\game.exe\" -a \"b c\"",
         {"C:\\Program Files\\Game\\game.exe", "-a", "b c"},
         "C:\\Program Files\\Game"},
        {"/usr/bin/env  x   y", {"/usr/bin/env", "x", "y"}, "/usr/bin"},
        {"C:\\game.exe", {"C:\\game.exe"}, "C:\\"},
        {"/prog", {"/prog"}, "/"},
        {"prog arg", {"prog", "arg"}, ""},
        {"\"/a b/p\"x \"\" \\\"q\\\"", {"/a b/p", "x", "", "\"q\""}, "/a b"},
        {"\"/unterminated", {"/unterminated"}, "/"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        const WinUtils::SplitCommand split = WinUtils::SplitCommandLine(c.line);
        EXPECT_EQ(split.arguments, c.arguments) << c.line;
        EXPECT_EQ(split.workingDirectory, c.folder) << c.line;
    }
}

TEST(WinUtilsProcessTest, QuotedProgramWithSpacesRunsInItsFolderAndReportsItsExitCode) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "runs a POSIX shell script";
    }
    const std::string folder = MakeScratchDir("run") + "with space";
    ASSERT_TRUE(Platform::CreateDirectory(folder));
    // The script writes to a relative path, so out.txt appears beside it only if it was started in
    // its own folder. Each argument gets its own bracketed line, which shows where the command
    // line was split.
    const std::string program =
        Script(folder + "/tool",
               "pwd > out.txt\nfor a in \"$@\"; do echo \"[$a]\" >> out.txt; done\n"
               "exit 7\n");
    int exitCode = 0;
    ASSERT_TRUE(WinUtils::RunProgramAndWait("\"" + program + "\" one \"two words\" ;rm $HOME",
                                            &exitCode, 0));
    EXPECT_EQ(exitCode, 7);
    // No shell: the separator and the variable arrive as plain text.
    EXPECT_EQ(VantorTest::ReadFileBytes(folder + "/out.txt"),
              folder + "\n[one]\n[two words]\n[;rm]\n[$HOME]\n");

    EXPECT_FALSE(WinUtils::RunProgramAndWait("/no/such/program", &exitCode, 0));
    EXPECT_FALSE(WinUtils::RunProgram("", 0));

    const std::string marker = folder + "/started";
    ASSERT_TRUE(WinUtils::RunProgram("\"" + Script(folder + "/bg", "touch started\n") + "\"", 0));
    // RunProgram does not wait for the script, so the test polls for its marker: up to 250 times
    // 20 ms, about 5 seconds, ending as soon as the file exists.
    for (int i = 0; i < 250 && !Platform::FileExists(marker); ++i) {
        Platform::Sleep(20);
    }
    EXPECT_TRUE(Platform::FileExists(marker));
}

TEST(WinUtilsProcessTest, WaitingKeepsMessagesFlowingAndHandsQuitBack) {
    Platform::WNDCLASS windowClass;
    windowClass.className = "WaitCounter";
    // Being static, the counter can be used by the lambda without a capture; a lambda with
    // captures would not convert to a plain function pointer.
    static int delivered = 0;
    windowClass.lpfnWndProc = [](Platform::HWND window, Platform::UINT message,
                                 Platform::WPARAM wParam, Platform::LPARAM lParam) {
        if (message == Platform::WM_USER) {
            ++delivered;
        }
        return Platform::DefWindowProc(window, message, wParam, lParam);
    };
    Platform::RegisterClass(windowClass);
    const Platform::HWND window = Platform::CreateWindow("WaitCounter", "Waiting for Godot", 0, 0,
                                                         0, 50, 50, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // A static keeps its value if the test is repeated in one process, so it is set back here.
    delivered = 0;

    Platform::PostMessage(window, Platform::WM_USER, 0, 0);
    const std::uint64_t start = Platform::GetTickCount64();
    EXPECT_TRUE(WinUtils::WaitWithMessages(60));
    // Handling the posted message must not end the wait early: the full 60 ms have to pass.
    EXPECT_GE(Platform::GetTickCount64() - start, 60u);
    EXPECT_EQ(delivered, 1);

    Platform::PostMessage(window, Platform::WM_USER, 0, 0);
    int exitCode = -1;
    // The sleep keeps the program running for a while, so the wait has time to deliver the message
    // posted before it.
    const char* pause = VantorTest::kWindows ? "cmd /c exit 0" : "/bin/sleep 0.2";
    ASSERT_TRUE(WinUtils::RunProgramAndWait(pause, &exitCode, 0));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(delivered, 2);

    Platform::PostQuitMessage(3);
    // Quit ends the wait long before its 5 seconds are over. The message is then found in the
    // queue again with its exit code 3, so an outer loop can still see it. Taking it out here
    // keeps it from ending later waits.
    EXPECT_FALSE(WinUtils::WaitWithMessages(5000));
    Platform::MSG message;
    ASSERT_TRUE(Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE));
    EXPECT_EQ(message.message, Platform::WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);

    EXPECT_EQ(WinUtils::FindWindowByTitle("for Go"), window);
    EXPECT_EQ(WinUtils::FindWindowByTitle("for go"), nullptr);  // case matters
    EXPECT_EQ(WinUtils::FindWindowByTitle("Godot!"), nullptr);
    Platform::DestroyWindow(window);
    EXPECT_EQ(WinUtils::FindWindowByTitle("for Go"), nullptr);
}

TEST(WinUtilsProcessTest, FolderChooserAnswersWithATrailingSlash) {
    if (VantorTest::kWindows) {
        GTEST_SKIP()
            << "the folder chooser is a desktop program found on the PATH, which Windows lacks";
    }
    const std::string bin = MakeScratchDir("chooser");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH");
    // A chooser that prints its title's folder: proof the title arrives as one argument.
    Script(bin + "zenity", "echo \"/chosen/${3#--title=}\"\n");
    // The scratch folder goes first, so the script is found before any installed zenity.
    setenv("PATH", (bin.substr(0, bin.size() - 1) + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(WinUtils::BrowseForFolder(nullptr, "--Pick one; now"), "/chosen/--Pick one; now/");
    Script(bin + "zenity", "exit 1\n");  // cancelled
    EXPECT_EQ(WinUtils::BrowseForFolder(nullptr, "x"), "");
    // With the scratch folder alone on the PATH and the script deleted next, even an installed
    // chooser cannot be found.
    setenv("PATH", bin.c_str(), 1);  // no chooser at all
    std::remove((bin + "zenity").c_str());
    EXPECT_EQ(WinUtils::BrowseForFolder(nullptr, "x"), "");
    // The environment is shared by all tests in the process, so the old PATH has to be put back.
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
