// Captions broken into lines, and a component's XML attributes read and written.
#include <gtest/gtest.h>

#include "foundation/xml/XMLElement.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace GuiTest;
using Lines = std::vector<std::string>;
using Tamb::Strings::XMLElement;

// A line takes letters while their summed width stays strictly below the limit. At width 30 three
// letters make 24 and fit, a fourth would make 32. At width 24 the third letter of "abc" reaches
// 24 exactly and moves to the next line. At 60 "hello world" overflows at its eighth character, so
// the line ends at the space before it and that space is dropped.
TEST(BreakLines, Table) {
    // The rows with width 0 and -10 pin the rule that each line takes at least one letter even
    // when none fits, which is what lets the loop come to an end. A final line feed adds no empty
    // line, while an empty line between two line feeds is kept.
    struct Case {
        const char* what;
        std::string text;
        int width;
        Lines lines;
    };
    // Letters are 8 pixels wide.
    const Case cases[] = {
        {"escape", "a\\nb", 100, {"a", "b"}},
        {"line feed", "a\nb", 100, {"a", "b"}},
        {"other control bytes vanish", "a\tb\rc", 100, {"abc"}},
        {"backslash without n", "a\\b", 100, {"a\\b"}},
        {"long word cut at the first letter that does not fit",
         "abcdefgh",
         30,
         {"abc", "def", "gh"}},
        {"exactly as wide does not fit", "abc", 24, {"ab", "c"}},
        {"break at the last space", "hello world", 60, {"hello", "world"}},
        {"two spaces", "aa bb cc dd", 50, {"aa bb", "cc dd"}},
        {"empty", "", 100, {}},
        {"trailing line feed", "ab\n", 100, {"ab"}},
        {"empty lines kept", "a\n\nb", 100, {"a", "", "b"}},
        {"no width", "abc", 0, {"a", "b", "c"}},
        {"negative width", "ab", -10, {"a", "b"}},
        {"Latin-1 letters are printable", "\xE4\xF6\xFC", 100, {"\xE4\xF6\xFC"}},
    };
    FixedFont font;
    CComponent component(0);
    component.SetFont(&font);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Rect rect{0, 0, test.width, 100};
        // Starts with an entry so that a call which only appends would be caught. This matters
        // most for the empty caption, whose expected result is no lines at all.
        Lines lines{"stale"};
        component.BreakLines(test.text, rect, lines, false);
        EXPECT_EQ(lines, test.lines);
        EXPECT_EQ(rect.right, test.width) << "left alone without measure";
    }
}

// The same rectangle and list go through both calls, first without a font and then with one. The
// call without a font still empties the list.
TEST(BreakLines, MeasureAndNoFont) {
    FixedFont font(8, 10);
    CComponent component(0);
    // The left edge starts at 5 and the right at 100, so the measured values below can't be
    // leftovers of the input.
    Rect rect{5, 5, 100, 100};
    Lines lines{"stale"};
    component.BreakLines("abc", rect, lines, true);
    EXPECT_TRUE(lines.empty()) << "without a font nothing is broken";
    component.SetFont(&font);
    component.BreakLines("abc\\nhello", rect, lines, true);
    EXPECT_EQ(lines, (Lines{"abc", "hello"}));
    // Measuring moves the rectangle to the origin and shrinks it to the text: the widest line,
    // "hello", gives 5 * 8 = 40, and two lines of height 10 give 20.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 20);
}

// The component keeps its own broken lines and must renew them whenever the font, the size or the
// caption changes. Each of the three setters is followed by a look at the lines to show that none
// of them leaves old ones behind.
TEST(BreakLines, CaptionFollowsTheClientWidth) {
    FixedFont font;
    CComponent component(0, 0, 34, 20, "abcdefgh", 1);  // client 32 wide
    // A caption given to the constructor can't be broken yet, because letter widths come from the
    // font.
    EXPECT_TRUE(component.GetLines().empty());
    component.SetFont(&font);
    // The client is 34 - 2 * 1 = 32 wide. Four letters would be exactly 32, which doesn't fit, so
    // lines hold three.
    EXPECT_EQ(component.GetLines(), (Lines{"abc", "def", "gh"}));
    component.Resize(66, 20);
    // The client is now 64 wide: seven letters take 56, and the eighth would reach 64 exactly and
    // goes to a second line.
    EXPECT_EQ(component.GetLines(), (Lines{"abcdefg", "h"}));
    component.SetCaption("x y");
    EXPECT_EQ(component.GetLines(), (Lines{"x y"}));
}

// Builds an element with the attributes in the order given. Values are passed as text, just as
// they would stand in a file, so number parsing is left to LoadFromXML.
XMLElement Element(std::initializer_list<std::pair<const char*, const char*>> attributes) {
    XMLElement element("Component");
    for (const auto& [name, value] : attributes) {
        element.SetAttribute(name, value);
    }
    return element;
}

// Gives every attribute a value different from its default, so one that is skipped shows up. Both
// W and Width are present to fix which has priority, and Flags is written in hexadecimal to show
// that the 0x prefix is understood.
TEST(ComponentXML, LoadReadsEveryAttribute) {
    CComponent component(0);
    component.LoadFromXML(Element({{"X", "12"},
                                   {"Y", "-3"},
                                   {"W", "80"},
                                   {"H", "30"},
                                   {"Width", "999"},
                                   {"Caption", "Start"},
                                   {"ID", "17"},
                                   {"HottipID", "5"},
                                   {"Edge", "4"},
                                   {"Flags", "0x80"},
                                   {"Style", "3"},
                                   {"TextAlignment", "17"}}));
    EXPECT_EQ(component.GetX(), 12);
    EXPECT_EQ(component.GetY(), -3);
    EXPECT_EQ(component.GetWidth(), 80) << "W wins over Width";
    EXPECT_EQ(component.GetHeight(), 30);
    EXPECT_EQ(component.GetCaption(), "Start");
    EXPECT_EQ(component.GetID(), 17);
    EXPECT_EQ(component.GetHottipID(), 5);
    EXPECT_EQ(component.GetEdge(), 4u);
    EXPECT_EQ(component.GetFlags(), 0x80u);
    EXPECT_EQ(component.GetStyle(), 3u);
    EXPECT_EQ(component.GetTextAlignment(), 17u);
    // The client rectangle must be worked out again after loading: edge value 4 has borders of 2,
    // so 80 - 2 * 2 = 76.
    EXPECT_EQ(component.GetClientRect().right, 76) << "borders of the loaded edge";
    // Enabled and Visible are absent from the element, and an absent switch counts as on.
    EXPECT_TRUE(component.IsEnabled());
    EXPECT_TRUE(component.IsVisible());
}

// Only "no", "n" and "false", in upper or lower case, turn a switch off in these rows. Other text
// leaves it on, including "0", "off", "NOPE" and the empty string, so a change to the parser must
// not start treating "0" as off.
TEST(ComponentXML, LoadDefaultsAndSwitches) {
    struct Case {
        const char* enabled;
        const char* visible;
        bool isEnabled;
        bool isVisible;
    };
    const Case cases[] = {
        {"no", "", false, true}, {"No", "FALSE", false, false}, {"N", "yes", false, true},
        {"0", "n", true, false}, {"false", "0", false, true},   {"NOPE", "off", true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.enabled) + "/" + test.visible);
        // Begins with a caption, an ID, a height and a tab stop, so the checks below can tell a
        // value that was reset from one that was never set. Loading replaces the whole state: a
        // missing attribute doesn't keep the old value.
        CComponent component(0, 0, 10, 10, "old", 4);
        component.ModifyFlags(Tamb::Gui::Flags::kTabStop, 0);
        component.LoadFromXML(
            Element({{"Width", "20"}, {"Enabled", test.enabled}, {"Visible", test.visible}}));
        EXPECT_EQ(component.IsEnabled(), test.isEnabled);
        EXPECT_EQ(component.IsVisible(), test.isVisible);
        EXPECT_EQ(component.GetWidth(), 20);
        EXPECT_EQ(component.GetHeight(), 0);
        EXPECT_EQ(component.GetTextAlignment(), 0u) << "a missing alignment reads 0, not 15";
        EXPECT_EQ(component.GetCaption(), "");
        EXPECT_EQ(component.GetID(), 0);
        EXPECT_EQ(component.GetHottipID(), 0);
        EXPECT_EQ(component.GetFlags() & Tamb::Gui::Flags::kTabStop, 0u) << "flags replaced";
    }
}

// Deletion is a state the container has to track, so loading drops that bit from the flags instead
// of storing it.
TEST(ComponentXML, FlagsCannotMarkAComponentDeleted) {
    CComponent component(0);
    component.LoadFromXML(Element({{"Flags", "64"}}));
    EXPECT_FALSE(component.IsDeleted());
    EXPECT_TRUE(component.IsVisible());
}

// Numbers are written in signed decimal: flags 0x81 become "129" and an alignment of 0xFFFFFFFF
// becomes "-1". The size is saved under Width and Height, not under the short names that loading
// also accepts.
TEST(ComponentXML, SaveWritesTheAttributesInOrder) {
    CComponent component(5, 6, 70, 20, "Quit & go", 3);
    component.ModifyEdge(2, 0);
    component.ModifyFlags(0x81, 0);
    component.SetTextAlignment(0xFFFFFFFFu);
    XMLElement element("Component");
    component.SaveToXML(element);
    const std::pair<const char*, const char*> expected[] = {
        {"ID", "3"},   {"HottipID", "-1"}, {"Class", "Component"}, {"X", "5"},
        {"Y", "6"},    {"Width", "70"},    {"Height", "20"},       {"Caption", "Quit & go"},
        {"Edge", "2"}, {"Style", "0"},     {"Flags", "129"},       {"TextAlignment", "-1"},
    };
    // Stops here on a wrong count, because the loop below reads attributes by position and the
    // order is part of what is compared.
    ASSERT_EQ(element.AttributeCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(element.AttributeName(i), expected[i].first);
        EXPECT_EQ(element.Attribute(expected[i].first), expected[i].second);
    }
    // A class already named stays; the saved element loads back to the same component.
    XMLElement named("Component");
    // The class is set before saving, so SaveToXML finds it there and must not overwrite it with
    // "Component".
    named.SetAttribute("Class", "Button");
    component.SaveToXML(named);
    EXPECT_EQ(named.Attribute("Class"), "Button");
    CComponent loaded(0);
    loaded.LoadFromXML(element);
    EXPECT_EQ(loaded.GetCaption(), "Quit & go");
    EXPECT_EQ(loaded.GetWidth(), 70);
    EXPECT_EQ(loaded.GetFlags(), 0x81u);
}

}  // namespace
