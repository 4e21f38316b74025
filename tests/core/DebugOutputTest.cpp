/*
 * Checks where debug messages go: to a viewer, to stderr and to capture scopes. Flags, prefix and
 * echo mode are state shared by the process, so each test has to leave them as the next one
 * expects.
 */
#include "core/DebugOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/DebugViewer.h"

namespace {

// The viewer's name is process-wide, so these cases run against one receiver in turn.
class DebugOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugSetFlags(Tamb::Debug::kInitialFlags);
        DebugSetPrefix("");
    }
    void TearDown() override {
        DebugSetFlags(Tamb::Debug::kInitialFlags);
        DebugSetPrefix("");
    }
};

TEST_F(DebugOutputTest, NoViewerDropsMessages) {
    EXPECT_FALSE(DebugPrint("nobody listens %d", 1));
    EXPECT_FALSE(DebugWarning("nobody"));
    EXPECT_FALSE(DebugError("nobody"));
}

TEST_F(DebugOutputTest, FormsAndFlags) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    struct Case {
        std::uint32_t flags;
        int kind;  // 0 print, 1 warning, 2 error
        bool sent;
        std::string bytes;
    };
    // The lengths count the terminating zero, which is sent too: "value 7" and its line feed are 8
    // bytes, so 9 arrive. The flags show that a print needs the 8 in 11 = 8 + 2 + 1, while an
    // error gets through with 2 alone.
    const Case cases[] = {
        {11, 0, true, std::string("value 7\n", 9)},
        {11, 1, true, std::string("[Warning]value 7\n", 18)},
        {11, 2, true, std::string("[Error]value 7\n", 16)},
        {3, 0, false, ""},
        {8, 1, false, ""},
        {8, 2, false, ""},
        {2, 2, true, std::string("[Error]value 7\n", 16)},
    };
    for (const Case& c : cases) {
        DebugSetFlags(c.flags);
        const bool sent = c.kind == 0   ? DebugPrint("value %d", 7)
                          : c.kind == 1 ? DebugWarning("value %d", 7)
                                        : DebugError("value %d", 7);
        EXPECT_EQ(sent, c.sent) << c.flags << "/" << c.kind;
        if (c.sent) {
            auto message = viewer->Receive(1000);
            ASSERT_TRUE(message);
            EXPECT_EQ(message->identifier, 0u);
            EXPECT_EQ(message->bytes, c.bytes);
        }
    }
    // Nothing may be left over, so the calls that returned false really sent nothing.
    EXPECT_FALSE(viewer->Receive(0));
}

TEST_F(DebugOutputTest, PrefixAndLengthLimit) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    DebugSetPrefix("Game: ");
    const std::string longText(6000, 'x');
    ASSERT_TRUE(DebugPrint("%s", longText.c_str()));
    auto message = viewer->Receive(1000);
    ASSERT_TRUE(message);
    // The text is cut to 4999 characters. The six of the prefix, the line feed and the zero come
    // on top of that, 5007 bytes in all.
    EXPECT_EQ(message->bytes, "Game: " + std::string(4999, 'x') + "\n" + std::string(1, '\0'));
}

// What stderr receives while `body` runs.
template <class Body>
std::string Stderr(Body body) {
    // Flushing before each switch of the descriptor keeps earlier text out of the sink and the
    // body's text in it. The body must not throw, or stderr would stay redirected.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* sink = std::tmpfile();
    dup2(fileno(sink), STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    // The duplicated descriptor shares its file position with the sink, so after the body has
    // written, reading has to go back to the start.
    std::rewind(sink);
    for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink)) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(sink);
    return text;
}

TEST_F(DebugOutputTest, ProblemsReachStderrAFewTimesEach) {
    using Tamb::Debug::Echo;
    const std::string problems = Stderr([] {
        Tamb::Debug::SetStderrEcho(Echo::ProblemsOnly, "Game");
        DebugPrint("plain %d", 1);
        DebugWarning("warned %s", "once");
        // Ten equal errors give three lines, the third with the note that ends the repetition.
        for (int i = 0; i < 10; ++i) {
            DebugError("error every frame");
        }
    });
    EXPECT_EQ(problems,
              "Game: warning: warned once\n"
              "Game: error: error every frame\n"
              "Game: error: error every frame\n"
              "Game: error: error every frame (repeated; not shown again)\n");

    const std::string all = Stderr([] {
        Tamb::Debug::SetStderrEcho(Echo::All, "");
        DebugPrint("plain %d", 2);
        DebugPrintText("log line");
    });
    EXPECT_EQ(all, "plain 2\nlog line\n");

    const std::string none = Stderr([] {
        Tamb::Debug::SetStderrEcho(Echo::None);
        DebugError("silent");
    });
    EXPECT_EQ(none, "");
    // The fixture resets only the flags and the prefix, so the echo mode has to be put back here.
    Tamb::Debug::SetStderrEcho(Echo::ProblemsOnly);
}

TEST_F(DebugOutputTest, CaptureScopesCollectNestedMessages) {
    Tamb::Debug::CaptureScope outer;
    DebugPrint("first");
    {
        Tamb::Debug::CaptureScope inner;
        DebugWarning("second %d", 2);
        // Captured text has neither the "[Warning]" tag nor the line feed that a viewer receives.
        // The outer scope collects the message as well.
        EXPECT_EQ(inner.Messages(), std::vector<std::string>{"second 2"});
    }
    EXPECT_EQ(outer.Messages(), (std::vector<std::string>{"first", "second 2"}));
    EXPECT_EQ(outer.Last(), "second 2");
}

}  // namespace
