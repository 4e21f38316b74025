#include "core/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(message->bytes, "Game: " + std::string(4999, 'x') + "\n" + std::string(1, '\0'));
}

}  // namespace
