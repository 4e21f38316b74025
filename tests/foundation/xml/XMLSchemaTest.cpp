/*
 * Checks how parsing in schema mode records the types a schema defines and uses them to create and
 * check elements. The known types are shared by all XML objects of the program: one object reads
 * the schema, and another, or a static call, makes use of it. Definitions therefore depend on the
 * life of the object that read them, and the list of included files outlasts single documents.
 * Tests in this program should use type and file names of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/XML.h"
#include "platform/File.h"
#include "tests/foundation/io/DebugCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Strings::XML;
using Tamb::Strings::XMLElement;

// Colour lists red first, which makes it the default value. The type Unknown is left undefined on
// purpose, to show that an attribute of such a type is still created.
const char* kSchema =
    "<xs:schema>"
    "<xs:simpleType name='Colour'><xs:restriction><xs:enumeration value='red'/>"
    "<xs:enumeration value='blue'/></xs:restriction></xs:simpleType>"
    "<xs:element name='Ship'><xs:complexType><xs:sequence>"
    "<xs:element name='Gun'/>"
    "</xs:sequence><xs:attribute name='colour' type='Colour'/>"
    "<xs:attribute name='size' type='Unknown'/></xs:complexType></xs:element>"
    "</xs:schema>";

TEST(XMLSchemaTest, KnownTypesCheckAndCreateElements) {
    FoundationTest::DebugCapture capture;
    XML schema(true);
    ASSERT_TRUE(schema.IsSchemaMode());
    ASSERT_TRUE(schema.Parse(kSchema, std::string(kSchema).size()));
    // Types are added in document order, the outer Ship before the Gun inside it.
    EXPECT_EQ(capture.TakeJoined(), "AddKnownType Colour|AddKnownType Ship|AddKnownType Gun");
    EXPECT_TRUE(schema.IsKnownType(schema.FindElement("xs:element")));
    EXPECT_FALSE(schema.IsKnownType(nullptr));
    EXPECT_NE(XML::FindKnownType("Ship"), nullptr);
    EXPECT_EQ(XML::FindKnownType("xs:sequence"), nullptr);

    // The new element is filled in from its definition: colour gets the first listed value, and
    // the nested Gun becomes a child.
    auto ship = XML::CreateElementFromType("Ship");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->Name(), "Ship");
    EXPECT_EQ(ship->Attribute("colour"), "red");
    EXPECT_TRUE(ship->HasAttribute("size"));
    ASSERT_NE(ship->FirstChild(), nullptr);
    EXPECT_EQ(ship->FirstChild()->Name(), "Gun");
    EXPECT_EQ(XML::CreateElementFromType("Nothing"), nullptr);

    // Holds no definitions itself and relies on those read by the schema object, which has to stay
    // alive until here.
    XML checked(true);
    const std::string good = "<Ship colour='blue'><Gun/></Ship>";
    EXPECT_TRUE(checked.Parse(good.data(), good.size()));
    capture.Take();
    const std::string bad = "<Ship><Cannon/></Ship>";
    EXPECT_FALSE(checked.Parse(bad.data(), bad.size()));
    EXPECT_EQ(capture.TakeJoined(), "Unknown element type Cannon|Error parsing tag (Cannon/)");

    XML lax;
    EXPECT_TRUE(lax.IsKnownType(nullptr)) << "outside schema mode every name passes";
}

TEST(XMLSchemaTest, DeletedDefinitionsDoNotDangle) {
    {
        // The definition lives in this object's tree and is gone when the block ends.
        XML schema(true);
        const std::string text =
            "<xs:schema><xs:element name='Temp'><xs:element name='Part'/>"
            "</xs:element></xs:schema>";
        ASSERT_TRUE(schema.Parse(text.data(), text.size()));
        EXPECT_NE(XML::FindKnownType("Temp"), nullptr);
    }
    EXPECT_EQ(XML::FindKnownType("Temp"), nullptr);
    auto temp = XML::CreateElementFromType("Temp");
    ASSERT_TRUE(temp) << "the name stays known";
    // With the definition deleted, the element is created by name alone, so the child Part is
    // missing.
    EXPECT_EQ(temp->ChildCount(), 0u);
}

TEST(XMLSchemaTest, IncludesLoadOnceAndSurviveCycles) {
    const std::string dir = VantorTest::MakeScratchDir("xsinclude");
    // The schema locations are looked up in the current directory, even with a slash or backslash
    // in front.
    ASSERT_TRUE(Platform::SetCurrentDirectory(dir));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "base.xsd",
                                           "<xs:schema><xs:include schemaLocation='\\loop.xsd'/>"
                                           "<xs:element name='Base'/></xs:schema>"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(
        dir + "loop.xsd", "<xs:schema><xs:include schemaLocation='base.xsd'/></xs:schema>"));
    XML doc;
    const std::string text = "<xs:schema><xs:include schemaLocation='/base.xsd'/></xs:schema>";
    // base.xsd includes loop.xsd, which includes base.xsd again. The second request finds the file
    // already taken and adds nothing, so the cycle ends with three elements.
    ASSERT_TRUE(doc.Parse(text.data(), text.size()));
    // Included top-level elements come first (loop.xsd, included by base.xsd, before base.xsd),
    // the document element last.
    ASSERT_EQ(doc.Root().ChildCount(), 3u);
    // loop.xsd holds nothing but an include, which identifies it as the first child.
    EXPECT_EQ(doc.Root().Child(0)->FindElement("xs:element"), nullptr);
    EXPECT_EQ(doc.Root().Child(1)->FindElement("xs:element")->Attribute("name"), "Base");
    EXPECT_EQ(doc.Root().Child(2)->FindElement("xs:include")->Attribute("schemaLocation"),
              "/base.xsd");

    XML again;
    ASSERT_TRUE(again.Parse(text.data(), text.size()));
    EXPECT_EQ(again.Root().ChildCount(), 1u) << "an included schema loads once per program";

    FoundationTest::DebugCapture capture;
    XML broken;
    const std::string missing = "<xs:include schemaLocation='missing.xsd'/>";
    // A file that cannot be loaded fails the whole parse instead of being skipped.
    EXPECT_FALSE(broken.Parse(missing.data(), missing.size()));
    EXPECT_EQ(capture.TakeJoined(),
              "xs::include (missing.xsd) failed|Error parsing tag (xs:include "
              "schemaLocation='missing.xsd'/)");
}

}  // namespace
