// The Win32 back ends of processes, the debug viewer channel and the clocks.
#include "tests/platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include "platform/ChildProcess.h"
#include "platform/DebugViewer.h"
#include "platform/Process.h"
#include "platform/ProcessIdentity.h"
#include "platform/Time.h"

namespace {

TEST(ProcessWin32Test, ProgramsGetTheirArgumentsAsTheyAre) {
    // cmd echoes its command line's tail, so the quoting shows; the arguments reach it whole.
    std::string output;
    // Starting at -1 means an exit code the call never wrote cannot pass for success.
    int exitCode = -1;
    ASSERT_TRUE(Platform::RunAndCapture({"cmd", "/c", "echo", "two words"}, &output, &exitCode));
    EXPECT_EQ(exitCode, 0);
    // The argument holds a space, so it has to be quoted in the command line, and echo prints
    // those quotes instead of removing them.
    EXPECT_NE(output.find("\"two words\""), std::string::npos) << output;
    // A non-zero exit code still counts as a successful run: the result tells that the program
    // started, and 3 arrives through the pointer.
    ASSERT_TRUE(Platform::RunProgram({"cmd", "/c", "exit 3"}, "", &exitCode));
    EXPECT_EQ(exitCode, 3);
    // The child sees the variables set here.
    ASSERT_TRUE(Platform::SetEnvironmentVariable("VANTOR_CHILD_TEST", "seen"));
    ASSERT_TRUE(
        Platform::RunAndCapture({"cmd", "/c", "echo %VANTOR_CHILD_TEST%"}, &output, &exitCode));
    // For an unset variable cmd would echo the text %VANTOR_CHILD_TEST% itself, which does not
    // contain "seen".
    EXPECT_NE(output.find("seen"), std::string::npos) << output;
    EXPECT_FALSE(Platform::RunProgram({"C:\\no\\such\\program.exe"}, "", &exitCode));
    // An empty argument list is refused, here also with a null exit code pointer.
    EXPECT_FALSE(Platform::RunProgram({}, "", nullptr));
    EXPECT_FALSE(Platform::FindProgram("cmd").empty());
    EXPECT_TRUE(Platform::FindProgram("no-such-program-here").empty());
}

TEST(ProcessWin32Test, PolledChildEndsWithItsExitCode) {
    Platform::ChildProcess child;
    // The same object is polled until its child ends; a second Start before that has to be refused
    // and must leave the first child alone, as the 7 below shows.
    ASSERT_TRUE(child.Start({"cmd", "/c", "exit 7"}, "C:\\", true));
    EXPECT_TRUE(child.Running());
    EXPECT_FALSE(child.Start({"cmd", "/c", "exit 0"}, "", false));  // one at a time
    int exitCode = -1;
    // The wait is bounded: 1000 rounds of 10 ms give about ten seconds, after which a hung child
    // fails the checks below instead of blocking the test run.
    for (int i = 0; i < 1000 && !child.Poll(&exitCode); ++i) {
        Platform::Sleep(10);
    }
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(exitCode, 7);
}

TEST(ProcessWin32Test, IdentityVersionAndEnvironment) {
    EXPECT_EQ(Platform::GetCurrentProcessId(), ::GetCurrentProcessId());
    EXPECT_NE(Platform::ProcessStartTime(), 0u);
    const Platform::OsVersion version = Platform::GetOsVersion();
    EXPECT_EQ(version.name, "Windows");
    EXPECT_GE(version.major, 5);
    // This ties the test to its program's name: the command line must contain "test_platform".
    EXPECT_NE(Platform::GetCommandLine().find("test_platform"), std::string::npos);
    // The system's block and the C runtime's copy agree.
    ASSERT_TRUE(Platform::SetEnvironmentVariable("VANTOR_ENV_TEST", "L\xE4nge"));
    EXPECT_EQ(Platform::GetEnvironmentVariable("VANTOR_ENV_TEST"), "L\xE4nge");
    EXPECT_STREQ(std::getenv("VANTOR_ENV_TEST"), "L\xE4nge");
    // A null value removes the variable, so both readers then report it as absent and not as
    // empty.
    ASSERT_TRUE(Platform::SetEnvironmentVariable("VANTOR_ENV_TEST", nullptr));
    EXPECT_FALSE(Platform::GetEnvironmentVariable("VANTOR_ENV_TEST"));
    EXPECT_EQ(std::getenv("VANTOR_ENV_TEST"), nullptr);
}

TEST(DebugViewerWin32Test, MessagesArriveAsCopyDataWithTheirBytes) {
    EXPECT_FALSE(Platform::SendToDebugViewer(1, "x", 2));  // no viewer yet
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(Platform::DebugViewerReceiver::Open());  // the name is taken
    // The text has 15 characters, so a length of 16 takes in the literal's closing zero. With the
    // extra byte below 17 bytes are sent, and all must arrive although a zero sits among them.
    const std::string text("L\xE4nge zu gross\n", 16);
    ASSERT_TRUE(Platform::SendToDebugViewer(7, text.c_str(), text.size() + 1));
    ASSERT_TRUE(Platform::SendToDebugViewer(8, nullptr, 0));
    // Both messages were sent before the first Receive, so the receiver has to queue them and hand
    // them out in order.
    const auto first = viewer->Receive(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->identifier, 7u);
    EXPECT_EQ(first->bytes, text + '\0');
    const auto second = viewer->Receive(1000);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->identifier, 8u);
    EXPECT_TRUE(second->bytes.empty());
    EXPECT_FALSE(viewer->Receive(50));
    // Destroying the receiver gives up the name, and sending fails again as it did before Open.
    viewer.reset();
    EXPECT_FALSE(Platform::SendToDebugViewer(1, "x", 2));
}

TEST(TimeWin32Test, ClocksAndLocalTime) {
    EXPECT_GT(Platform::QueryPerformanceFrequency(), 0);
    const std::int64_t before = Platform::QueryPerformanceCounter();
    const std::uint64_t ticks = Platform::GetTickCount64();
    Platform::Sleep(20);
    EXPECT_GT(Platform::QueryPerformanceCounter(), before);
    // The tick count moves in coarse steps, so it may stand still over a short sleep; the
    // performance counter must have advanced.
    EXPECT_GE(Platform::GetTickCount64(), ticks);
    EXPECT_TRUE(Platform::PinThreadToLowestProcessor());
    SYSTEMTIME system{};
    ::GetLocalTime(&system);
    // The two clock readings happen one after the other, so just year and month are compared;
    // finer fields could change in between.
    const Platform::LocalTime local = Platform::GetLocalTime();
    EXPECT_EQ(local.year, system.wYear);
    EXPECT_EQ(local.month, system.wMonth);
    EXPECT_GE(local.currentOffsetMinutes, -12 * 60);
    EXPECT_LE(local.currentOffsetMinutes, 14 * 60);
}

}  // namespace
