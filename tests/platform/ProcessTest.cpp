// Command line, environment, starting programs, shared memory and text conversion.
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/Process.h"
#include "platform/SharedMemory.h"
#include "platform/Text.h"

namespace {

// Checks the process helpers one group at a time: joining a command line, reading and expanding
// environment variables, running programs, sharing memory by name, and converting between Latin-1
// and UTF-8. The groups share no fixture; tables of inputs and expected results cover most of the
// text rules. VANTOR_TEST_DIR stays set in the test process afterwards.
TEST(ProcessTest, CommandLineQuotesArgumentsWithSpaces) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Quotes are added only where splitting at spaces would lose something: around an argument
    // with a space, or an empty one, which would otherwise vanish.
    const Case cases[] = {
        {{"/bin/game", "-window"}, "/bin/game -window"},
        {{"/my games/game", "a b", "c"}, "\"/my games/game\" \"a b\" c"},
        {{"x", ""}, "x \"\""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::JoinCommandLine(c.arguments), c.expected);
    }
    // Our own command line starts with the program as it was started.
    const std::string line = Platform::GetCommandLine();
    EXPECT_NE(line.find("test_platform"), std::string::npos) << line;
}

TEST(ProcessTest, EnvironmentVariables) {
    EXPECT_TRUE(Platform::SetEnvironmentVariable("TambCWnd-CreatingWnd", "12345"));
    EXPECT_EQ(Platform::GetEnvironmentVariable("TambCWnd-CreatingWnd"), "12345");
    // A null value removes the variable, which then reads as no value and not as an empty string.
    EXPECT_TRUE(Platform::SetEnvironmentVariable("TambCWnd-CreatingWnd", nullptr));
    EXPECT_FALSE(Platform::GetEnvironmentVariable("TambCWnd-CreatingWnd").has_value());
    EXPECT_FALSE(Platform::SetEnvironmentVariable("", "x"));
    EXPECT_FALSE(Platform::SetEnvironmentVariable("A=B", "x"));

    ASSERT_TRUE(Platform::SetEnvironmentVariable("VANTOR_TEST_DIR", "/data"));
    struct Case {
        const char* text;
        const char* expected;
    };
    // An unknown name keeps its percent signs, and its closing one may open the next name. In "50%
    // off %VANTOR_TEST_DIR%" the first pair encloses " off ", which is no variable, so the second
    // sign must still start VANTOR_TEST_DIR.
    const Case cases[] = {
        {"%VANTOR_TEST_DIR%\\x", "/data\\x"},
        {"a%VANTOR_TEST_DIR%b%VANTOR_TEST_DIR%", "a/datab/data"},
        {"%NOT_SET_ANYWHERE%", "%NOT_SET_ANYWHERE%"},
        {"50% off %VANTOR_TEST_DIR%", "50% off /data"},
        {"%%", "%%"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::ExpandEnvironmentStrings(c.text), c.expected) << c.text;
    }
}

TEST(ProcessTest, RunsProgramsWithoutAShell) {
    if (Platform::GetOsVersion().name == "Windows") {
        GTEST_SKIP() << "runs POSIX programs; Windows runs are in win32/ProcessWin32Test.cpp";
    }
    int exitCode = -1;
    ASSERT_TRUE(Platform::RunProgram({"sh", "-c", "exit 3"}, "", &exitCode));
    EXPECT_EQ(exitCode, 3);
    // Arguments reach the program as they are: no shell sees the semicolon.
    ASSERT_TRUE(Platform::RunProgram({"test", "a;false", "=", "a;false"}, "/", &exitCode));
    // A shell would have split at the semicolons and ended with the command false, giving 1
    // instead of 0.
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(Platform::RunProgram({"/no/such/program"}, "", &exitCode));
    EXPECT_FALSE(Platform::RunProgram({}, "", nullptr));
    EXPECT_EQ(Platform::GetCurrentProcessId(), static_cast<std::uint32_t>(getpid()));
    EXPECT_FALSE(Platform::GetOsVersion().name.empty());
}

TEST(SharedMemoryTest, SecondMappingFindsTheBlockByName) {
    // The process id keeps two test runs at the same time from meeting under one name.
    const std::string name = "TAMB_CWND_HELPER_" + std::to_string(getpid());
    auto created = Platform::SharedMemory::Create(name, 4);
    ASSERT_TRUE(created);
    EXPECT_FALSE(Platform::SharedMemory::Create(name, 4));  // exists already
    const std::uint32_t value = 0xCAFEF00D;
    std::memcpy(created->Data(), &value, 4);
    {
        auto second = Platform::SharedMemory::Open(name, 4, false);
        ASSERT_TRUE(second);
        std::uint32_t seen = 0;
        std::memcpy(&seen, second->Data(), 4);
        EXPECT_EQ(seen, value);
    }
    EXPECT_FALSE(Platform::SharedMemory::Open(name, 4096, false));  // larger than the block
    created.reset();
    EXPECT_FALSE(Platform::SharedMemory::Open(name, 4, false));  // gone with its creator
    EXPECT_FALSE(Platform::SharedMemory::Open("", 4, false));
    EXPECT_FALSE(Platform::SharedMemory::Create("x", 0));
}

TEST(TextTest, Latin1AndUtf8) {
    // E4 splits into its top two bits and its lower six: C0 + 3 is C3 and 80 + 24 is A4, in
    // hexadecimal.
    EXPECT_EQ(Platform::Latin1ToUtf8("L\xE4nge"), "L\xC3\xA4nge");
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    // A character that cannot be converted gives one question mark, however many bytes it took:
    // the three bytes of U+20AC become a single one. The highest code that fits is U+00FF, written
    // C3 BF.
    const Case cases[] = {
        {"L\xC3\xA4nge", "L\xE4nge"},
        {"\xC3\xBF", "\xFF"},
        {"\xE2\x82\xAC", "?"},        // the euro sign has no ISO-8859-1 form
        {"\xF0\x9F\x98\x80x", "?x"},  // nor has an emoji
        {"\xC3", "?"},                // cut short
        {"\x80y", "?y"},              // stray continuation byte
        {"\xC1\x81", "?"},            // overlong 'A'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::Utf8ToLatin1(c.utf8), c.latin1);
    }
}

}  // namespace
