// Command-line splitting and option lookup.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using Tamb::Gamebase::HasOption;
using Tamb::Gamebase::SplitCommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, SplitsLikeTheShellWindowsUsed) {
    const struct {
        const char* line;
        Args expected;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"skyrend -fixed", {"skyrend", "-fixed"}},
        {"a  b ", {"a", "b"}},
        {"\"C:\\Program Files\\x.exe\" -w", {"C:\\Program Files\\x.exe", "-w"}},
        {"\"\" x", {"", "x"}},             // an empty quoted argument is kept
        {"-name=\"a b\"", {"-name=a b"}},  // text before a quote joins the quoted argument
        {"\"open", {"open"}},              // an unterminated quote runs to the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
    }
}

TEST(CommandLine, OptionsNeedDashOrSlashAndMatchExactly) {
    const Args args = {"skyrend", "-demo", "/replay", "frames"};
    EXPECT_TRUE(HasOption(args, "demo"));
    EXPECT_TRUE(HasOption(args, "replay"));
    EXPECT_FALSE(HasOption(args, "frames"));
    EXPECT_FALSE(HasOption(args, "dem"));
    EXPECT_FALSE(HasOption(args, "skyrend"));
}

}  // namespace
