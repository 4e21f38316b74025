/*
 * Exercises the XML tree from its entity helpers up to whole documents: elements are built in
 * memory, written out, parsed back and compared. Elements enter the tree as unique_ptr, and the
 * tests go on working through the raw pointers that AddChild, AddElement and InsertElement return.
 * Newline and header are static settings of XML, shared by all documents, so the layout test puts
 * them back before it compares output again. Save is checked against a memory stream and scratch
 * files, and the written text goes through Parse or Load to show that it can be read back.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "foundation/io/MemoryStream.h"
#include "foundation/xml/XML.h"
#include "tests/foundation/io/DebugCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Strings::EscapeEntities;
using Tamb::Strings::UnescapeEntities;
using Tamb::Strings::XML;
using Tamb::Strings::XMLElement;

TEST(XMLTreeTest, Entities) {
    struct Case {
        const char* text;
        const char* escaped;
        const char* unescaped;
    };
    // Both functions get the same text, so the third column is not the inverse of the second. The
    // rows fix the order of the unescape passes: "&amp;gt;" turns into "&gt;" and then ">", so gt
    // runs after amp, while "&amp;lt;" stops at "&lt;" because the lt pass is already over. Entity
    // names match in any case; numeric and unknown entities stay as they are.
    const Case cases[] = {
        {"a&b", "a&amp;b", "a&b"},
        {"<'\">", "&lt;&apos;&quot;&gt;", "<'\">"},
        {"&amp;", "&amp;amp;", "&"},
        {"&AmP;&LT;&Gt;&aPoS;&QUOT;", "&amp;AmP;&amp;LT;&amp;Gt;&amp;aPoS;&amp;QUOT;", "&<>'\""},
        {"&amp;gt;", "&amp;amp;gt;", ">"},  // the passes run one after another
        {"&amp;lt;", "&amp;amp;lt;", "&lt;"},
        {"&#65;&nbsp;&", "&amp;#65;&amp;nbsp;&amp;", "&#65;&nbsp;&"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeEntities(c.text), c.escaped) << c.text;
        EXPECT_EQ(UnescapeEntities(c.text), c.unescaped) << c.text;
    }
}

TEST(XMLTreeTest, ContentAndAttributes) {
    XMLElement e("a", "raw &amp;");
    EXPECT_EQ(e.Content(), "raw &amp;") << "construction stores the content as given";
    // With true the text is unescaped on the way in and ends at the bare ampersand: "x &lt; y & z"
    // is kept as "x < y ", including the space before the cut.
    e.SetContent("x &lt; y & z", true);
    EXPECT_EQ(e.Content(), "x < y ");
    EXPECT_EQ(e.Content(true), "x &lt; y ");
    e.SetCDATA("a<b");
    EXPECT_TRUE(e.IsCDATA());
    // For CDATA the escaped read leaves a<b as it is and puts the marker around it, without outer
    // angle brackets.
    EXPECT_EQ(e.Content(true), "![CDATA[a<b]]");
    // Setting ordinary content also drops the CDATA mark.
    e.SetContent("plain");
    EXPECT_FALSE(e.IsCDATA());

    e.SetAttribute("k", "a&b");
    e.SetAttribute("j", "1");
    // Setting "k" again overwrites slot 0, so the count stays at 2 and "j" keeps index 1.
    e.SetAttribute("k", "<");
    EXPECT_EQ(e.AttributeCount(), 2u);
    EXPECT_EQ(e.AttributeName(0), "k") << "replaced in place";
    EXPECT_EQ(e.Attribute("k"), "<");
    EXPECT_EQ(e.AttributeValue(1), "1");
    // An index past the end gives an empty string, as a missing name does, so HasAttribute is what
    // tells a missing attribute from an empty one.
    EXPECT_EQ(e.AttributeName(5), "");
    EXPECT_EQ(e.AttributeValue(5), "");
    EXPECT_EQ(e.Attribute("K"), "") << "names are case-sensitive";
    EXPECT_TRUE(e.HasAttribute("j"));
    EXPECT_FALSE(e.HasAttribute("x"));
    e.ClearAttributes();
    EXPECT_EQ(e.AttributeCount(), 0u);
}

TEST(XMLTreeTest, ChildrenSiblingsAndCopies) {
    XMLElement root("root");
    XMLElement* a = root.AddChild(std::make_unique<XMLElement>("a"));
    XMLElement* b = root.AddChild(std::make_unique<XMLElement>("b"));
    XMLElement* c = root.AddChild(std::make_unique<XMLElement>("c"));
    // This grandchild shares its name with root's first child, so the searches below show which of
    // the two is found.
    XMLElement* deep = b->AddChild(std::make_unique<XMLElement>("a", "inner"));
    EXPECT_EQ(root.FirstChild(), a);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(c->NextSibling(), nullptr);
    EXPECT_EQ(root.NextSibling(), nullptr);
    // Depth counts the links up to the root: root is 0, b is 1 and this element is 2.
    EXPECT_EQ(deep->Depth(), 2);
    EXPECT_EQ(deep->Parent(), b);
    // The search begins with the element it is called on, not with its children.
    EXPECT_EQ(root.FindElement("root"), &root);
    EXPECT_EQ(b->FindElement("a"), deep);
    EXPECT_EQ(root.FindElement("a"), a) << "pre-order: a before b's child";

    XMLElement copy(*b);
    EXPECT_EQ(copy.Parent(), &root) << "a copy carries the parent link";
    EXPECT_EQ(copy.NextSibling(), nullptr) << "but is not one of its children";
    // The copy has children of its own, linked to the copy and not to b.
    EXPECT_NE(copy.FirstChild(), deep);
    EXPECT_EQ(copy.FirstChild()->Content(), "inner");
    EXPECT_EQ(copy.FirstChild()->Parent(), &copy);

    auto shallow = b->Clone(false);
    EXPECT_EQ(shallow->ChildCount(), 0u);
    EXPECT_EQ(shallow->Parent(), nullptr);
    auto full = root.Clone(true);
    EXPECT_EQ(full->FindElement("a")->NextSibling()->FirstChild()->Content(), "inner");

    *a = *b;  // assignment keeps a's place in the tree
    // The name and children come from b, but the sibling link still leads from a's old position to
    // b.
    EXPECT_EQ(a->Name(), "b");
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(a->FirstChild()->Parent(), a);

    root.RemoveChild(b);
    EXPECT_EQ(a->NextSibling(), c);
    root.RemoveChild(a->FirstChild());  // not a direct child: nothing happens
    EXPECT_EQ(root.ChildCount(), 2u);

    XMLElement target("t");
    target.AddChild(std::make_unique<XMLElement>("first"));
    root.MoveChildrenTo(target);
    // Moved children go behind those already there, giving first, b (the renamed a) and c.
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(target.ChildCount(), 3u);
    EXPECT_EQ(target.Child(2)->Name(), "c");
    EXPECT_EQ(target.Child(1)->NextSibling(), target.Child(2));
    target.SetAttribute("x", "1");
    target.ClearChildren();
    EXPECT_EQ(target.ChildCount(), 0u);
    // ClearChildren takes the attributes with it as well.
    EXPECT_EQ(target.AttributeCount(), 0u);
}

TEST(XMLTreeTest, WriterLayout) {
    XML xml;
    // A document without elements writes nothing at all, not even the header.
    EXPECT_EQ(xml.ToString(2), "");
    auto a = std::make_unique<XMLElement>("a", "x<y");
    a->SetAttribute("v", "a&b");
    a->SetAttribute("w", "2");
    a->AddChild(std::make_unique<XMLElement>("b", "1"));
    XMLElement* c = a->AddChild(std::make_unique<XMLElement>("c"));
    c->AddChild(std::make_unique<XMLElement>("d"));
    a->AddChild(std::make_unique<XMLElement>("e"))->SetCDATA("cd");
    xml.AddElement(std::move(a));
    xml.AddComment("made by a test");
    // The comment comes before the element although it was added later. An element without content
    // or children takes the short form, one with children puts its closing tag on a line of its
    // own, and the CDATA text appears without a marker.
    const std::string expected =
        "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
        "<!-- made by a test -->\r\n"
        "<a v=\"a&amp;b\" w=\"2\">x&lt;y\r\n"
        "  <b>1</b>\r\n"
        "  <c>\r\n"
        "    <d />\r\n"
        "  </c>\r\n"
        "  <e>cd</e>\r\n"
        "</a>\r\n";
    EXPECT_EQ(xml.ToString(2), expected);
    EXPECT_EQ(xml.FirstElement()->FindElement("c")->Write(1), " <c>\r\n  <d />\r\n </c>\r\n")
        << "indentation follows the depth in the tree";

    XML::SetNewline("\n");
    XML::SetHeader("<?xml version='1.0'?>");
    // The header has 21 characters, so 23 also cover the newline and the first bracket of the next
    // line.
    EXPECT_EQ(xml.ToString(0).substr(0, 23), "<?xml version='1.0'?>\n<");
    XML::SetNewline("\r\n");
    XML::SetHeader("<?xml version='1.0' encoding='ISO-8859-1'?>");

    Tamb::IO::ByteBuffer bytes;
    Tamb::IO::MemoryStream out(bytes, 2);
    // Save without an indent argument must give the same bytes as ToString(2).
    ASSERT_TRUE(xml.Save(out));
    EXPECT_EQ(bytes.ToString(), expected);

    // The written form reads back: the escaped attribute comes back as given.
    XML back;
    ASSERT_TRUE(back.Parse(expected.data(), expected.size()));
    EXPECT_EQ(back.FirstElement()->Attribute("v"), "a&b");
    EXPECT_EQ(back.FindElement("b")->Content(), "1");
    // Parse skips the comment that stands in the text.
    EXPECT_EQ(back.CommentCount(), 0u);
}

TEST(XMLTreeTest, SaveToFile) {
    const std::string dir = VantorTest::MakeScratchDir("xmlsave");
    XML empty;
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "keep.xml", "<old/>"));
    EXPECT_FALSE(empty.Save(dir + "keep.xml"));
    EXPECT_EQ(VantorTest::ReadFileBytes(dir + "keep.xml"), "<old/>")
        << "saving nothing leaves the file alone";

    XML xml;
    xml.AddElement(std::make_unique<XMLElement>("cfg"))->SetAttribute("mode", "window");
    ASSERT_TRUE(xml.Save(dir + "cfg.xml"));
    XML back;
    ASSERT_TRUE(back.Load(dir + "cfg.xml"));
    EXPECT_EQ(back.FirstElement()->Attribute("mode"), "window");
    EXPECT_FALSE(xml.Save(dir + "no/such/folder/cfg.xml"));
}

TEST(XMLTreeTest, InsertElement) {
    XML xml;
    // A null parent means the document itself while it is empty; once there is a top element, it
    // means that element.
    XMLElement* top = xml.InsertElement(nullptr, std::make_unique<XMLElement>("top"));
    EXPECT_EQ(xml.FirstElement(), top);
    XMLElement* child = xml.InsertElement(nullptr, std::make_unique<XMLElement>("child"));
    EXPECT_EQ(child->Parent(), top);
    XMLElement* grandchild = xml.InsertElement(child, std::make_unique<XMLElement>("g"));
    // Depth is 3 and not 2 because the top element itself already counts as 1.
    EXPECT_EQ(grandchild->Depth(), 3);
    xml.Clear();
    EXPECT_EQ(xml.FirstElement(), nullptr);
    XMLElement* fresh = xml.InsertElement(nullptr, std::make_unique<XMLElement>("fresh"));
    EXPECT_EQ(xml.FirstElement(), fresh) << "after Clear a new top element starts";
}

TEST(XMLTreeTest, DateTimeNowForm) {
    const std::string now = Tamb::Strings::DateTimeNow();
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << now;
}

TEST(XMLTreeTest, DumpListsTheTree) {
    FoundationTest::DebugCapture capture;
    XML xml;
    const std::string text = "<a k='v'>c</a>";
    ASSERT_TRUE(xml.Parse(text.data(), text.size()));
    // Empties the capture, so that the dump starts at position 0 of the text taken next.
    capture.Take();
    xml.DumpTree();
    const std::string dump = capture.TakeJoined();
    // 28 is the length of both heading lines: 14 characters and 12 characters, each with its
    // newline.
    EXPECT_EQ(dump.substr(0, 28), "XML-Tree-Dump:\n============\n");
    EXPECT_NE(dump.find("|   Content c| k=v||"), std::string::npos) << dump;
    EXPECT_NE(dump.find("|  |/Element a||/Element "), std::string::npos) << dump;
}

}  // namespace
