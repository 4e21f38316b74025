/*
 * Checks the formatter that replaces fields between percent signs with numbered arguments.
 * FormatText takes the arguments in one call, while TextFormat and WTextFormat collect them
 * through Add or << until Render builds the text. A field gives the argument number, then
 * optionally a width and a number of decimals, with a fill character in front and an x for
 * hexadecimal.
 */
#include "foundation/text/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using Tamb::Strings::FormatText;
using Tamb::Strings::TextFormat;
using Tamb::Strings::WTextFormat;

TEST(TextFormatTest, Fields) {
    struct Case {
        std::string rendered;
        const char* expected;
    };
    // Zeros go between sign and digits, so -5 in width 6 is "-00005". A positive width only pads,
    // while a negative one also cuts and keeps the end: -3 turns "abcdef" into "def". Decimals are
    // cut and not rounded (2.9999 gives 2.999), and the width covers the integer part alone, so
    // 7.25 with 4 and 1 is "0007.2". Argument numbers that do not exist give nothing. A huge width
    // is limited to 65536, which makes 65538 with the two brackets.
    const Case cases[] = {
        {FormatText("SCORE %01:6%", 123), "SCORE 000123"},
        {FormatText("SCORE %01:6%", -5), "SCORE -00005"},
        {FormatText("[%1:5%]", "ab"), "[ab   ]"},
        {FormatText("[% 1:5%]", "ab"), "[   ab]"},
        {FormatText("[%*1:5%]", "ab"), "[***ab]"},
        {FormatText("[%1:-3%]", "abcdef"), "[def]"},
        {FormatText("[%1:-5%]", "ab"), "[ab   ]"},
        {FormatText("[%01:-3%]", 12345), "[345]"},
        {FormatText("%2% %1%", "a", "b"), "b a"},
        {FormatText("[%3%]", "a", "b"), "[]"},
        {FormatText("[%0%][%-1%]", "a"), "[][]"},
        {FormatText("100%%"), "100%"},
        {FormatText("%1:4x%", 255), "00FF"},
        {FormatText("%1x%", 255), "FF"},
        {FormatText("%1:2x%", "-1"), "FFFFFFFFFFFFFFFF"},
        {FormatText("%1%", true), "1"},
        {FormatText("%1%%2%", static_cast<std::uint64_t>(UINT64_MAX), static_cast<std::int8_t>(-8)),
         "18446744073709551615-8"},
        {FormatText("cut %1", "x"), "cut "},
        {FormatText("%1:3%|", "abcdef"), "abcdef|"},
        {FormatText("%1%", static_cast<const char*>(nullptr)), ""},
        {FormatText("%1:0:2%", 3.14159), "3.14"},
        {FormatText("%1:0:3%", 2.9999), "2.999"},
        {FormatText("%01:4:1%", 7.25), "0007.2"},
        {FormatText("%1%", 7.9), "7"},
        {FormatText("%1:0:2%", -1.5), "-1.50"},
        // Beyond the 64-bit range the real integer digits of the double.
        {FormatText("%1%", 1e30), "1000000000000000019884624838656"},
        {FormatText("%1%", 9223372036854775808.0), "9223372036854775808"},
        {FormatText("%1%", -1e20), "-100000000000000000000"},
        {FormatText("%1%", 1e300).size() == 301 ? "ok" : "wrong", "ok"},
        {FormatText("%1%", 1e300).substr(0, 12), "100000000000"},
        {FormatText("%1%", -HUGE_VAL), "-inf"},
        {FormatText("[%1:99999999999999999999%]", "a").size() == 65538 ? "ok" : "too wide", "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rendered, c.expected);
    }
}

TEST(TextFormatTest, WideAndStreamedArguments) {
    // Arguments are numbered in the order they are added, whatever the order of the fields, so 7
    // is number 2 and comes first.
    EXPECT_EQ(WTextFormat(L"%02:3%-%1%").Add(L"x").Add(7).Render(), L"007-x");
    TextFormat f("%1%/%2%");
    // Streaming adds arguments just as Add does, and rendering does not use them up.
    f << "a" << 2;
    EXPECT_EQ(f.Render(), "a/2");
    EXPECT_EQ(f.Render(), "a/2") << "rendering twice gives the same text";
}

}  // namespace
