/*
 * Feeds short texts, files and streams to the XML parser and compares the resulting tree, return
 * value and debug messages with fixed expectations. The tree is flattened to one line by two
 * helpers, so a table row can hold a whole document, and the messages are taken from a capture
 * object that must be emptied before each case. Many rows pin down how the parser treats input
 * that is not well formed, so a change in the parser's leniency shows up here. The remaining tests
 * cover the declaration and comments, loading, and very deep nesting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/io/MemoryStream.h"
#include "foundation/xml/XML.h"
#include "tests/foundation/io/DebugCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Strings::XML;
using Tamb::Strings::XMLElement;

// An element as name[attr=value,...]{content}(children); '!' marks CDATA content.
std::string Describe(const XMLElement& e) {
    std::string out = e.Name();
    if (e.AttributeCount() > 0) {
        out += '[';
        for (std::size_t i = 0; i < e.AttributeCount(); ++i) {
            // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for
            // const char* + std::string.
            out += i > 0 ? "," : "";
            out += e.AttributeName(i);
            out += '=';
            out += e.AttributeValue(i);
        }
        out += ']';
    }
    // An empty CDATA section still prints as {!}, which keeps it apart from an element without
    // content.
    if (!e.Content().empty() || e.IsCDATA()) {
        out += e.IsCDATA() ? "{!" : "{";
        out += e.Content();
        out += '}';
    }
    if (e.ChildCount() > 0) {
        out += '(';
        for (const XMLElement* c = e.FirstChild(); c != nullptr; c = c->NextSibling()) {
            out += c != e.FirstChild() ? "," : "";
            // Recurses once per level, so it suits the small trees of the table but not the deep
            // nesting test.
            out += Describe(*c);
        }
        out += ')';
    }
    return out;
}

// Puts a space between top-level elements, so a document that kept two of them would read "a b".
std::string DescribeDocument(const XML& xml) {
    std::string out;
    for (const XMLElement* e = xml.FirstElement(); e != nullptr; e = e->NextSibling()) {
        out += out.empty() ? "" : " ";
        out += Describe(*e);
    }
    return out;
}

// One row of the table. In the rows where ok is false the tree is empty: a failed parse leaves no
// elements behind.
struct ParseCase {
    const char* text;
    bool ok;
    const char* tree;      // the document after the parse
    const char* messages;  // joined by '|'
};

TEST(XMLParseTest, DocumentsAndMessages) {
    FoundationTest::DebugCapture capture;
    // Some results are easy to misread. A repeated attribute takes the last value but keeps its
    // first place: x, y, x gives x=<3,y=2. Entity names match in any letter case, while &#65;
    // stays as written. A '>' inside an attribute value ends the tag, but one in text is kept. A
    // second top-level element replaces the first, so <a/><b/> leaves b. Text before a self-closed
    // child is dropped, giving a{u}, whereas text before a child with a closing tag is kept,
    // giving a{tu}.
    const ParseCase cases[] = {
        {"<a x='1' y='2'/>", true, "a[x=1,y=2]", ""},
        {"<a  x='1'   y='2' ></a>", true, "a[x=1,y=2]", ""},
        {"<a x=\"1\" x='2'/>", true, "a[x=2]", ""},
        {"<a x='1' y='2' x='&lt;3'/>", true, "a[x=<3,y=2]", ""},
        {"<a v='x &amp; y' w='&QUOT;q&quot;' z=\"it's\"/>", true, "a[v=x & y,w=\"q\",z=it's]", ""},
        {"<a v='a&b'/>", true, "a[v=a&b]", ""},
        {"<a x = '1'/>", false, "", "no param set ('=' zuweit weg)|Error parsing tag (a x = '1'/)"},
        {"<a x/>", false, "", "no param set (kein '=') |Error parsing tag (a x/)"},
        {"<a x='1>2'/>", false, "", "Parse error - no closing '\"'|Error parsing tag (a x='1)"},
        {"<a>  hi  </a>", true, "a{hi}", ""},
        {"<a>x &amp; y</a>", true, "a{x & y}", ""},
        {"<a>&Amp;&AMP;&lT;</a>", true, "a{&&<}", ""},
        {"<a>&#65;</a>", true, "a{&#65;}", ""},
        {"<a>Tom & Jerry</a>", true, "a{Tom }", ""},
        {"<a>&a&mp;</a>", true, "a{&}", ""},
        {"<a><b>1</b></a>\r\n  \n", true, "a(b{1})", ""},
        {"<a><b>1</b></a>\r\n\r\n\t", true, "a(b{1})", ""},
        {"\xEF\xBB\xBF<a/>", true, "a", ""},
        {"<a><b>1</b></a> word", false, "", "TempTag Content is not empty"},
        {"<a><b>1</b>", false, "", "TempTag Content is not empty"},
        {"</a>", false, "", "TempTag Content is not empty"},
        {"<a></b>", false, "", "mismatching closed tag! (a != b)|Error parsing tag (/b)"},
        {"<?xml-foo?><a/>", true, "a", ""},
        {"<?php?><a/>", false, "", "XML::ParseTag no xml signature|Error parsing tag (?php?)"},
        {"<a><!-- x > y --></a>", true, "a{y -->}", ""},
        {"<!DOCTYPE a [<!ENTITY x '>'>]><a/>", true, "a", ""},
        {"<a><![CDATA[x<y]]></a>", true, "a{!x<y}", ""},
        {"<a><![CDATA[x]]> more </a>", true, "a{!x}", ""},
        {"<a><![CDATA[]]></a>", true, "a{!}", ""},
        {"<![CDATA[x]]><a/>", false, "",
         "XML::ParseTag CDATA without enclosing element|Error parsing tag (![CDATA[x]])"},
        {"<a><![CDATA[x]]y></a>", false, "",
         "XML::ParseTag CDATA not closed correctly|Error parsing tag (![CDATA[x]]y)"},
        {"<a/>", true, "a", ""},
        {"<a/><b/>", true, "b", ""},
        {"<a>t<b/>u</a>", true, "a{u}(b)", ""},
        {"<a>t<b></b>u</a>", true, "a{tu}(b)", ""},
        {"<a><b</a>", false, "", "Parse Error: Tag not closed b"},
        {"<a/><b", false, "", "Parse Error: Tag not closed b"},
        {"<a><![CDATA[x", false, "", "Parse Error: Tag not closed ![CDATA[x"},
        {"<>", false, "", "XML::ParseTag empty tag|Error parsing tag ()"},
        {"", true, "", ""},
        {"<a>1 > 0</a>", true, "a{1 > 0}", ""},
        {"<a b='c'>x<!-- note -->y</a>", true, "a[b=c]{xy}", ""},
        // Attributes off the plain name='value' form, and values of every short length.
        {"<a x=\"'v'\" y='\"w\"'/>", true, "a[x=v,y=\"w\"]", ""},
        {"<a x='1'\ty='2'/>", true, "a[x=1'\ty='2]", ""},
        {"<a x='1'y='2'/>", true, "a[x=1'y='2]", ""},
        {"<a x='1'\r\n   y='2'/>", true, "a[x='1'\r\n,y=2]", ""},
        {"<a x='a b' y=\"c'd\" z=\"a&b'c\" w='x\"&lt;'/>", true, "a[x=a b,y=c'd,z=a&b'c,w=x\"<]",
         ""},
        {"<a \"x\"='1' ='2' y=3/>", true, "a[x=1,=2,y=3]", ""},
        {"<a'b c' d='1'/>", true, "a'b c'[d=1]", ""},
        {"<r a='=' b=\"'\"><c d='2' e=\"3\"/><f g='4'/></r>", true, "r[a==,b='](c[d=2,e=3],f[g=4])",
         ""},
        {"<a k='' l='1' m='12' n='123' o='1234' p='1234567' q='12345678' r='123456789abcdef0' "
         "s='123456789abcdef01' t='123456789abcdef0123456789abcdef'/>",
         true,
         "a[k=,l=1,m=12,n=123,o=1234,p=1234567,q=12345678,r=123456789abcdef0,s=123456789abcdef01,"
         "t=123456789abcdef0123456789abcdef]",
         ""},
        {"<a x='1 y='2'/>", false, "",
         "Parse error - no closing '\"'|Error parsing tag (a x='1 y='2'/)"},
        {"<a x='1' y/>", false, "", "no param set (kein '=') |Error parsing tag (a x='1' y/)"},
        {"<a y x='1'/>", false, "", "no param set ('=' zuweit weg)|Error parsing tag (a y x='1'/)"},
    };
    for (const ParseCase& c : cases) {
        XML xml;
        // Throws away what earlier cases logged, so the comparison below sees the messages of this
        // case only.
        capture.Take();
        // The length is passed without the terminating null, so the parser has to stop by count.
        EXPECT_EQ(xml.Parse(c.text, std::string(c.text).size()), c.ok) << c.text;
        EXPECT_EQ(DescribeDocument(xml), c.tree) << c.text;
        EXPECT_EQ(capture.TakeJoined(), c.messages) << c.text;
    }
}

TEST(XMLParseTest, DeclarationAndUnterminatedComment) {
    XML xml;
    // The comment is never closed, yet the parse succeeds and the comment is kept without its
    // leading '<'.
    const std::string text = "<?xml version='1.0' encoding=\"ISO-8859-1\"?>\r\n<a/><!-- open";
    ASSERT_TRUE(xml.Parse(text.data(), text.size()));
    EXPECT_EQ(xml.Declaration().Name(), "xml");
    EXPECT_EQ(xml.Declaration().Attribute("version"), "1.0");
    EXPECT_EQ(xml.Declaration().Attribute("encoding"), "ISO-8859-1");
    ASSERT_EQ(xml.CommentCount(), 1u);
    EXPECT_EQ(xml.Comment(0), "!-- open");
    // A null text with a length is refused, but only after the old declaration has been cleared.
    EXPECT_FALSE(xml.Parse(nullptr, 3));
    EXPECT_EQ(xml.Declaration().Name(), "") << "Clear resets the declaration";
    EXPECT_EQ(xml.CommentCount(), 1u) << "comments stay";
}

TEST(XMLParseTest, LoadsFilesAndStreams) {
    const std::string dir = VantorTest::MakeScratchDir("xmlload");
    // UTF-16LE with byte order mark: every unit narrowed to 8 bits.
    std::string utf16 = "\xFF\xFE";
    // Each byte is followed by a zero byte, which makes it one little-endian UTF-16 unit: 0xE4
    // becomes E4 00. Narrowing has to give back the single byte 0xE4.
    for (char c : std::string("<a v='\xE4'>\xFC</a>")) {
        utf16 += c;
        utf16 += '\0';
    }
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "wide.xml", utf16));
    XML xml;
    ASSERT_TRUE(xml.Load(dir + "wide.xml"));
    EXPECT_EQ(DescribeDocument(xml), "a[v=\xE4]{\xFC}");

    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "plain.xml", "<cfg><w>640</w></cfg>"));
    // Every slash is turned round, those of the directory too, so Load has to accept backslashes
    // on any platform.
    std::string backslashed = dir + "plain.xml";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    ASSERT_TRUE(xml.Load(backslashed));
    EXPECT_EQ(xml.FindElement("w")->Content(), "640");
    // The object still holds the elements of the last good load, so the check after this shows
    // that a failure clears them.
    EXPECT_FALSE(xml.Load(dir + "missing.xml"));
    EXPECT_EQ(xml.FirstElement(), nullptr) << "a failed load leaves no elements";

    const std::string text = "<r><i/></r>";
    Tamb::IO::MemoryStream stream(text.data(), text.size(), 1);
    ASSERT_TRUE(xml.Load(stream));
    EXPECT_EQ(DescribeDocument(xml), "r(i)");
    EXPECT_FALSE(stream.IsOpen()) << "the stream is closed after reading";
    // The first load closed the stream, so loading from it again fails.
    EXPECT_FALSE(xml.Load(stream));
}

TEST(XMLParseTest, DeepNestingNeitherCrashesNorRecursesDeeply) {
    // At 200000 levels, code that used a stack frame per level would be likely to run out of
    // stack. The test therefore takes parsing, searching, writing, cloning and, at its end,
    // destruction through this depth.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<e>";
    }
    text += "x";
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    XML xml;
    ASSERT_TRUE(xml.Parse(text.data(), text.size()));
    const XMLElement* deepest = xml.FirstElement();
    // Counts the outermost element, which the loop below does not step into.
    int levels = 1;
    while (deepest->FirstChild() != nullptr) {
        deepest = deepest->FirstChild();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(deepest->Content(), "x");
    // The name does not occur, so the search has to visit the whole tree before giving up.
    EXPECT_EQ(xml.FindElement("none"), nullptr);
    const std::string written = xml.ToString(0);
    EXPECT_GT(written.size(), text.size());
    // A deep copy of the full chain; the copy and the original are both destroyed when the test
    // ends.
    auto clone = xml.FirstElement()->Clone(true);
    EXPECT_EQ(clone->FirstChild()->Name(), "e");
}

}  // namespace
