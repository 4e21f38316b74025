// The debug service: category routes, the log file with CR LF, and the debug output.
#include <gtest/gtest.h>

#include "app/DebugService.h"
#include "core/AppPath.h"
#include "platform/DebugViewer.h"
#include "platform/Time.h"
#include "tests/support/TestSupport.h"

namespace {

// Adds the performance counter to the text, so that a line left in the appended log by an earlier
// run does not satisfy the search.
std::string Marker(const char* what) {
    return std::string(what) + " " + std::to_string(Platform::QueryPerformanceCounter());
}

// Output and log are separate switches per category: turning on one for "Net" leaves the other
// off, and "Disk" does not affect "Net".
TEST(DebugService, CategoriesStartOffAndKeepTheirRoutes) {
    Tamb::DebugService logger;
    EXPECT_FALSE(logger.IsOutput("Net"));
    EXPECT_FALSE(logger.IsLog("Net"));
    logger.SetOutput("Net", true);
    logger.SetLog("Disk", true);
    EXPECT_TRUE(logger.IsOutput("Net"));
    EXPECT_FALSE(logger.IsLog("Net"));
    EXPECT_TRUE(logger.IsLog("Disk"));
    logger.SetOutput("Net", false);
    EXPECT_FALSE(logger.IsOutput("Net"));
}

TEST(DebugService, LogAppendsLinesWithCrLf) {
    Tamb::DebugService logger;
    logger.SetLog("Game", true);
    // The format marks are there on purpose: Write must put them into the file unchanged, because
    // it takes text and not a format.
    const std::string first = Marker("first %s %d");
    const std::string second = Marker("second");
    logger.Write("Game", first);
    logger.Write("Game", second);
    logger.Write("Quiet", "never written");
    // Printf formats only when output is on: with log alone nothing is written.
    logger.Printf("Game", "printf %d", 1);
    const std::string log = VantorTest::ReadFileBytes(AppPath("log.txt"));
    // Searching for both lines as one string also proves their order, the CR LF after each, and
    // that nothing was written between them.
    EXPECT_NE(log.find(first + "\r\n" + second + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find("never written"), std::string::npos);
    EXPECT_EQ(log.find("printf 1"), std::string::npos);
}

TEST(DebugService, OutputGoesToTheViewer) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    Tamb::DebugService logger;
    logger.SetOutput("Net", true);
    logger.Write("Net", "100% %s");  // sent as it is, not used as a format
    logger.Printf("Net", "value %d", 42);
    logger.Printf("Other", "dropped %d", 1);
    auto message = viewer->Receive(2000);
    ASSERT_TRUE(message);
    // The length 8 counts the text and its line feed. The zero byte is added separately because
    // the message arrives with its terminator.
    EXPECT_EQ(message->bytes, std::string("100% %s\n", 8) + '\0');
    message = viewer->Receive(2000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->bytes, std::string("value 42\n") + '\0');
    // Two messages were expected and taken. The category "Other" has no output route, so nothing
    // may follow within the short wait.
    EXPECT_FALSE(viewer->Receive(100));
}

}  // namespace
