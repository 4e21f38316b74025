/*
 * Runs the helpers of Tamb::Strings over tables of inputs: cutting and trimming text, reading and
 * printing numbers, and taking paths apart. Each number text goes through both the narrow and the
 * wide version, which must give the same result. SubStr also writes messages to the debug output;
 * a DebugCapture collects them and joins them with '|' for comparison.
 */
#include "foundation/text/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tests/foundation/io/DebugCapture.h"

namespace {

using namespace Tamb::Strings;

TEST(StringUtilsTest, SubStrReportsAndClamps) {
    FoundationTest::DebugCapture capture;
    struct Case {
        const char* text;
        std::size_t offset;
        std::size_t count;
        const char* result;
        const char* messages;
    };
    // An offset equal to the length is already reported as too large, even for 0 characters. With
    // offset 4 and count 1 both limits are broken, and the message about the offset comes first.
    // The last case adds 1 to the largest size_t, which wraps to 0, so a plain check of the sum
    // would miss it. The literals are split after \xFC because the "be" that follows would be read
    // as more hex digits.
    const Case cases[] = {
        {"abc", 0, 2, "ab", ""},
        {"abc", 3, 0, "", "SubStr Offset zu gross!"},
        {"abc", 1, 5, "bc",
         "L\xE4nge \xFC"
         "ber den Originalstring raus!"},
        {"abc", 4, 1, "",
         "SubStr Offset zu gross!|L\xE4nge \xFC"
         "ber den Originalstring raus!"},
        {"abc", 0, 1000000, "abc",
         "L\xE4nge zu gross|L\xE4nge \xFC"
         "ber den Originalstring raus!"},
        {"abc", 1, static_cast<std::size_t>(-1), "bc",
         "L\xE4nge zu gross|L\xE4nge \xFC"
         "ber den Originalstring raus!"},
    };
    for (const Case& c : cases) {
        // Drops whatever is still captured, so that each case sees its own messages only.
        capture.Take();
        EXPECT_EQ(SubStr(c.text, c.offset, c.count), c.result) << c.offset << "/" << c.count;
        EXPECT_EQ(capture.TakeJoined(), c.messages) << c.offset << "/" << c.count;
    }
    EXPECT_EQ(SubStr("abc", 1), "bc");
    EXPECT_EQ(SubStr("abc", 3), "");
    // One message for two calls: offset 1 is fine, while offset 3 is the length of "abc".
    EXPECT_EQ(capture.TakeJoined(), "SubStr Offset zu gross!");
}

TEST(StringUtilsTest, Trimming) {
    EXPECT_EQ(TrimRight("ab  ", ' '), "ab");
    EXPECT_EQ(TrimRight("  ", ' '), "");
    EXPECT_EQ(TrimRight("xax", 'x'), "xa");
    EXPECT_EQ(Trim("  a b  ", ' '), "a b");
    EXPECT_EQ(Trim("----", '-'), "");
    EXPECT_EQ(Trim("", ' '), "");
}

TEST(StringUtilsTest, ToFloat) {
    struct Case {
        const char* text;
        double value;
    };
    // Spaces are skipped even inside a number, so " 3 . 5x" is 3.5. Each minus turns the sign
    // round wherever it stands: "--2" is 2 and "1-2" is -12. A second point ends the number, and
    // an exponent without digits is ignored, so "7e" is 7.
    const Case cases[] = {
        {"-1.25", -1.25}, {" 3 . 5x", 3.5}, {"abc", 0.0}, {"", 0.0},
        {"--2", 2.0},     {"1-2", -12.0},   {".5", 0.5},  {"1.2.3", 1.2},
        {"2e3", 2000.0},  {"15e-1", 1.5},   {"7e", 7.0},  {"1e99999", HUGE_VAL},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ToFloat(c.text), static_cast<float>(c.value)) << c.text;
        const std::string narrow = c.text;
        EXPECT_FLOAT_EQ(ToFloat(Widen(narrow)), static_cast<float>(c.value)) << c.text;
    }
}

TEST(StringUtilsTest, ToIntAndToUInt) {
    struct Case {
        const char* text;
        int base;
        std::int64_t value;
    };
    // A prefix of "0x" or "#" selects hexadecimal whatever base is passed. A minus counts only
    // before the first digit, so "1-2" gives 12 here but -12 in ToFloat. Sixteen F digits fill all
    // 64 bits and read as -1, and longer numbers wrap modulo 2^64.
    const Case cases[] = {
        {"0x1F", 10, 31},
        {"#ff", 10, 255},
        {"  42", 10, 42},
        {"-7", 10, -7},
        {"12ab", 10, 12},
        {"z", 10, 0},
        {"ff", 16, 255},
        {"FFz", 16, 255},
        {"ff", 10, 0},
        {"", 10, 0},
        {"0x", 10, 0},
        {"#", 16, 0},
        {"1-2", 10, 12},
        {"  -3", 10, -3},
        {"0x-1", 10, 0},
        {"00017", 10, 17},
        {"9223372036854775807", 10, INT64_MAX},
        {"0xFFFFFFFFFFFFFFFF", 10, -1},
        {"99999999999999999999999", 10, 200376420520689663}  // wraps, defined,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(c.text, c.base), c.value) << c.text;
        const std::string narrow = c.text;
        EXPECT_EQ(ToInt(Widen(narrow), c.base), c.value) << c.text;
        // The unsigned version must give the same 64 bits, so "-7" is expected as 2^64 - 7.
        EXPECT_EQ(ToUInt(c.text, c.base), static_cast<std::uint64_t>(c.value)) << c.text;
    }
}

TEST(StringUtilsTest, DecimalAndHexText) {
    EXPECT_EQ(ToDecimal(0), "0");
    EXPECT_EQ(ToDecimal(-45), "-45");
    // The lowest value has no positive counterpart in 64 bits, so it cannot be printed by simply
    // negating it first.
    EXPECT_EQ(ToDecimal(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(ToHexText(0), "0");
    EXPECT_EQ(ToHexText(255), "FF");
    EXPECT_EQ(ToHexText(255, 4), "00FF");
    // The width is a minimum: 255 is padded to "00FF", but longer numbers are not cut.
    EXPECT_EQ(ToHexText(0x12345, 2), "12345");
    EXPECT_EQ(ToHexText(UINT64_MAX), "FFFFFFFFFFFFFFFF");
}

TEST(StringUtilsTest, Paths) {
    // Exactly one separator joins the parts. One that is already there is kept in its own style,
    // and with an empty first part none is added and a leading one is removed.
    EXPECT_EQ(AppendPath("data", "\\x.xml"), "data\\x.xml");
    EXPECT_EQ(AppendPath("data\\", "x.xml"), "data\\x.xml");
    EXPECT_EQ(AppendPath("data/", "/x.xml"), "data/x.xml");
    EXPECT_EQ(AppendPath("", "x.xml"), "x.xml");
    EXPECT_EQ(AppendPath("", "/x.xml"), "x.xml");
    EXPECT_EQ(PathPart("a/b\\c.txt"), "a/b");
    EXPECT_EQ(FileNamePart("a/b\\c.txt"), "c.txt");
    // Without a separator both functions return the whole text, so PathPart does not give an empty
    // string here.
    EXPECT_EQ(PathPart("c.txt"), "c.txt");
    EXPECT_EQ(FileNamePart("c.txt"), "c.txt");
    EXPECT_EQ(StripExtension("a.b/c.tga"), "a.b/c");
    EXPECT_EQ(StripExtension("noext"), "noext");
    EXPECT_EQ(ChangeExtension("shot.tga", "bmp"), "shot.bmp");

    struct Case {
        const char* path;
        bool relative;
    };
    // A single leading backslash still counts as relative, while a leading slash does not.
    const Case cases[] = {
        {"gfx\\a.tga", true}, {"C:\\x", false}, {"\\\\server\\x", false},
        {"//x", false},       {"\\x", true},    {"/usr/x", false},
        {"", true},           {"a", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
    }
    const char* invalid[] = {"", "a/b", "a\\b", "a\"b", "a:b", "a*", "a?"};
    for (const char* name : invalid) {
        EXPECT_FALSE(IsValidFileName(name)) << name;
    }
    EXPECT_TRUE(IsValidFileName("shot1.tga"));
}

}  // namespace
