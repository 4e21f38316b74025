/*
 * Checks how an asset project file becomes tables of assets, one per type and sorted by name, and
 * how lookups by index or name answer inside and outside those tables. Most tests write a small
 * project into a scratch folder, load it into a loader of their own and query the result. The
 * expected indices follow the sorted names, not the order in the file. Tests that expect error
 * texts open a DebugMessages receiver before the loader does its work.
 */
#include "assets/XAssetLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/AssetTypes.h"
#include "foundation/xml/XMLElement.h"
#include "tests/assets/DebugMessages.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Vantor::Asset;

// Writes an asset project file into a fresh scratch folder and returns its path.
std::string WriteProject(const std::string& hint, const std::string& body) {
    // The file name is appended directly, so the folder text has to end in a separator.
    const std::string path = VantorTest::MakeScratchDir(hint) + "test.assetproject";
    // With ISO-8859-1 declared, a lone byte such as \xE4 in a body is a valid character; read as
    // UTF-8 it would be malformed. This is EXPECT because gtest's ASSERT macros need a function
    // returning void.
    EXPECT_TRUE(VantorTest::WriteFileBytes(
        path, "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n" + body + "\r\n"));
    return path;
}

// Lists the names in index order, so one comparison covers both sorting and count. Each text is
// copied into a string at once, because a later AssetAttribute call may end the validity of the
// pointer.
std::vector<std::string> Names(XAssetLoader& loader, int type) {
    std::vector<std::string> names;
    for (int i = 0; i < loader.AssetCount(type); ++i) {
        names.push_back(loader.AssetAttribute(type, i, "Name"));
    }
    return names;
}

TEST(AssetTypesTest, TypeTextsAreExact) {
    // Case and blanks count: "Layered Map" is 11 but "LayeredMap" is 0, and so is "Image " with
    // its trailing blank. 0 is the answer for text that names no type.
    const std::pair<const char*, int> cases[] = {
        {"Image", 1},        {"ImageSection", 2}, {"Animation", 3},    {"Sound", 4},
        {"Font", 5},         {"Textbase", 6},     {"Mesh", 7},         {"Spline", 8},
        {"GUIComponent", 9}, {"Tileset", 10},     {"Layered Map", 11}, {"ParameterTable", 12},
        {"ValueTable", 13},  {"image", 0},        {"LayeredMap", 0},   {"", 0},
        {"Image ", 0},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(AssetTypeFromText(text), code) << text;
    }
}

TEST(XAssetLoaderTest, AssetsAreIndexedInByteOrderOfTheirNames) {
    // Neither group is written in sorted order. Byte order puts 'Z' (0x5A) before '_' (0x5F)
    // before 'a' (0x61), and \xE4 comes last only if bytes compare as unsigned.
    const std::string path = WriteProject(
        "loader-order",
        "<AssetProject>\r\n"
        "<AssetGroup Type='Image'><Image Name='b' File='b.tga'/><Image Name='a' File='a.tga'/>"
        "<Pic Name='c'/></AssetGroup>\r\n"
        "<AssetGroup Type='Sound'><S Name='alpha'/><S Name='Zeta'/><S Name='\xE4rger'/>"
        "<S Name='_x'/><S/></AssetGroup>\r\n"
        "</AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    EXPECT_EQ(loader.AssetCount(kAssetImage), 3);
    EXPECT_EQ(Names(loader, kAssetImage), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_STREQ(loader.AssetAttribute(kAssetImage, 0, "File"), "a.tga");
    // The tag of a group's child does not matter: Pic is stored beside the Image elements and
    // keeps its own tag.
    EXPECT_EQ(loader.AssetElement(kAssetImage, 2)->Name(), "Pic");
    // An asset without a name is stored under the empty name, which sorts first.
    EXPECT_EQ(Names(loader, kAssetSound),
              (std::vector<std::string>{"", "Zeta", "_x", "alpha", "\xE4rger"}));
    // The order is "", "Zeta", "_x", "alpha", so alpha has index 3. An unknown name and a type
    // with no table both give -1.
    EXPECT_EQ(loader.AssetIndex(kAssetSound, "alpha"), 3);
    EXPECT_EQ(loader.AssetIndex(kAssetSound, "beta"), -1);
    EXPECT_EQ(loader.AssetIndex(kAssetFont, "alpha"), -1);
}

TEST(XAssetLoaderTest, GroupsOfUnknownTypeAreSkipped) {
    // Three groups must be passed over: one with a type in the wrong case, one without a type and
    // one whose element is not an AssetGroup. Only the Layered Map group leaves an asset behind.
    const std::string path =
        WriteProject("loader-types",
                     "<AssetProject>"
                     "<AssetGroup Type='image'><I Name='lower'/></AssetGroup>"
                     "<AssetGroup><I Name='untyped'/></AssetGroup>"
                     "<NotAGroup Type='Image'><I Name='other'/></NotAGroup>"
                     "<AssetGroup Type='Layered Map'><M Name='map'/></AssetGroup>"
                     "<AssetGroup Type='Font'/>"
                     "</AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    EXPECT_EQ(loader.AssetCount(kAssetImage), 0);
    EXPECT_EQ(loader.AssetElement(kAssetImage, -1), nullptr);
    EXPECT_EQ(loader.AssetCount(kAssetLayeredMap), 1);
    // A group without assets makes no type table.
    EXPECT_EQ(loader.AssetElement(kAssetFont, -1), nullptr);
}

TEST(XAssetLoaderTest, FirstGroupElementOfATypeIsKept) {
    const std::string path =
        WriteProject("loader-group",
                     "<Outer><Wrapper><AssetProject>"
                     "<AssetGroup Type='Animation' Tag='first'><A Name='x'><Frame Section='s'/></A>"
                     "<A Name='y'/></AssetGroup>"
                     "<AssetGroup Type='Animation' Tag='second'><A Name='z'/></AssetGroup>"
                     "</AssetProject></Wrapper></Outer>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));  // found below other elements
    // Index -1 asks for the stored group element itself instead of one of its assets.
    const Tamb::Strings::XMLElement* group = loader.AssetElement(kAssetAnimation, -1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Attribute("Tag"), "first");
    ASSERT_EQ(group->ChildCount(), 2u);
    EXPECT_EQ(group->FirstChild()->ChildCount(), 1u);  // a deep copy
    // Assets of both groups share one table, x and y from the first and z from the second, while
    // the group element above still has only its own two children.
    EXPECT_EQ(loader.AssetCount(kAssetAnimation), 3);
    // With three assets the valid indices are 0 to 2, plus -1 for the group. Anything else gives
    // null, as does a type without a table.
    EXPECT_EQ(loader.AssetElement(kAssetAnimation, 3), nullptr);
    EXPECT_EQ(loader.AssetElement(kAssetAnimation, -2), nullptr);
    EXPECT_EQ(loader.AssetElement(kAssetSpline, 0), nullptr);
}

TEST(XAssetLoaderTest, DuplicateNamesAreReportedAndReplaced) {
    // The receiver has to be open before LoadProject runs, since the error is sent during the
    // load.
    AssetTest::DebugMessages messages;
    ASSERT_TRUE(messages.IsOpen());
    const std::string path =
        WriteProject("loader-duplicates",
                     "<AssetProject>"
                     "<AssetGroup Type='Animation'><A Name='x' Which='1'/></AssetGroup>"
                     "<AssetGroup Type='Animation'><A Name='x' Which='2'/></AssetGroup>"
                     "</AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    // The second x takes the slot of the first, so the count stays 1 and the later attributes win.
    EXPECT_EQ(loader.AssetCount(kAssetAnimation), 1);
    EXPECT_STREQ(loader.AssetAttribute(kAssetAnimation, 0, "Which"), "2");
    auto texts = messages.Take();
    ASSERT_EQ(texts.size(), 1u);
    // A reverse search limited to position 0 can match only there, so this is a test for the start
    // of the text. What stands inside the parentheses is left unchecked.
    EXPECT_EQ(texts[0].rfind("[Error]Asset Info was already allocated! (", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(") for x"), std::string::npos) << texts[0];

    // Loading the project again adds to what is stored: the name is replaced once more and its
    // value reset.
    loader.SetAssetValue(kAssetAnimation, 0, 42);
    // This time x is already stored, so both x elements in the file replace an entry: two
    // messages, where the first load gave one. The earlier Take emptied the receiver, so only
    // these two are counted.
    ASSERT_TRUE(loader.LoadProject(path));
    EXPECT_EQ(loader.AssetValue(kAssetAnimation, 0), 0);
    EXPECT_EQ(messages.Take().size(), 2u);
}

TEST(XAssetLoaderTest, ValuesAndLookupsOutOfRange) {
    const std::string path = WriteProject("loader-values",
                                          "<AssetProject><AssetGroup Type='Image'>"
                                          "<I Name='a' File='x &amp; y.tga'/><I Name='b'/>"
                                          "</AssetGroup></AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    loader.SetAssetValue(kAssetImage, 1, 1234);
    loader.SetAssetValue(kAssetImage, 2, 99);  // out of range: nothing
    loader.SetAssetValue(kAssetFont, 0, 99);   // no table: nothing
    // Index 1 is "b", so the lookup by name must see the value set by index. An asset never given
    // a value, an index out of range and an unknown name or type all read as 0, so 0 alone does
    // not show that an asset exists.
    EXPECT_EQ(loader.AssetValue(kAssetImage, "b"), 1234);
    EXPECT_EQ(loader.AssetValue(kAssetImage, 1), 1234);
    EXPECT_EQ(loader.AssetValue(kAssetImage, "a"), 0);
    EXPECT_EQ(loader.AssetValue(kAssetImage, 2), 0);
    EXPECT_EQ(loader.AssetValue(kAssetImage, -1), 0);
    EXPECT_EQ(loader.AssetValue(kAssetParameterTable, "none"), 0);
    EXPECT_EQ(loader.AssetValue(kAssetFont, 0), 0);
    EXPECT_EQ(loader.AssetCount(kAssetFont), 0);
    // The entity &amp; comes back decoded. The next three lookups fail on the index, on the
    // missing attribute and on the type, and each gives an empty text, not null.
    EXPECT_STREQ(loader.AssetAttribute(kAssetImage, 0, "File"), "x & y.tga");
    EXPECT_STREQ(loader.AssetAttribute(kAssetImage, 99, "File"), "");
    EXPECT_STREQ(loader.AssetAttribute(kAssetImage, 1, "File"), "");
    EXPECT_STREQ(loader.AssetAttribute(kAssetSpline, 0, "File"), "");
    EXPECT_EQ(loader.AssetAttributeText(kAssetImage, 0, "Name"), "a");
    // ReleaseAll reports assets whose value is still set, so the value goes back to 0.
    loader.SetAssetValue(kAssetImage, 1, 0);
}

TEST(XAssetLoaderTest, SharedAttributeTextNeverDangles) {
    // Far longer than "short", so that a shared buffer which moved in order to grow would leave
    // the earlier pointer dangling.
    const std::string longName(5000, 'n');
    const std::string path = WriteProject("loader-buffer",
                                          "<AssetProject><AssetGroup Type='Font'>"
                                          "<F Name='short'/><F Name='" +
                                              longName + "'/></AssetGroup></AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    const int shortIndex = loader.AssetIndex(kAssetFont, "short");
    const char* first = loader.AssetAttribute(kAssetFont, shortIndex, "Name");
    EXPECT_STREQ(first, "short");
    // There are two fonts, so 1 - shortIndex is the other one. Here 'n' sorts before 's', which
    // makes shortIndex 1 and the long name 0.
    const char* second = loader.AssetAttribute(kAssetFont, 1 - shortIndex, "Name");
    EXPECT_EQ(std::string(second), longName);
    // The earlier pointer is past its validity, but still points at readable memory.
    EXPECT_EQ(std::strlen(first), 5u);
}

TEST(XAssetLoaderTest, ReleaseAllReportsValuesStillSet) {
    AssetTest::DebugMessages messages;
    ASSERT_TRUE(messages.IsOpen());
    const std::string path = WriteProject(
        "loader-release",
        "<AssetProject><AssetGroup Type='Animation'><A Name='walk'/><A Name='run'/></AssetGroup>"
        "</AssetProject>");
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(path));
    // "run" sorts before "walk", so walk has index 1 although it comes first in the file.
    loader.SetAssetValue(kAssetAnimation, 1, 7);  // "walk"
    loader.ReleaseAll();
    // Exactly one message: run still has the value 0 and is not reported. Afterwards the whole
    // table is gone, including the group element at -1.
    EXPECT_EQ(messages.Take(), std::vector<std::string>{"[Error]Asset walk is still allocated!"});
    EXPECT_EQ(loader.AssetCount(kAssetAnimation), 0);
    EXPECT_EQ(loader.AssetElement(kAssetAnimation, -1), nullptr);
}

TEST(XAssetLoaderTest, BadProjectsStoreNothing) {
    const std::string dir = VantorTest::MakeScratchDir("loader-bad");
    struct Case {
        const char* name;
        const char* bytes;  // none: the file is missing
    };
    // The second case lacks the closing AssetGroup tag after a complete asset, so the count of 0
    // shows that nothing read before the error is kept. The third is well-formed XML but has no
    // AssetProject element.
    const Case cases[] = {
        {"missing", nullptr},
        {"not well formed", "<AssetProject><AssetGroup Type='Image'><I Name='a'/></AssetProject>"},
        {"no project", "<Assets><AssetGroup Type='Image'><I Name='a'/></AssetGroup></Assets>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir + c.name + ".assetproject";
        // Null leaves the file unwritten, while the empty text creates a file of zero bytes; both
        // loads must fail.
        if (c.bytes != nullptr) {
            ASSERT_TRUE(VantorTest::WriteFileBytes(path, c.bytes));
        }
        XAssetLoader loader;
        EXPECT_FALSE(loader.LoadProject(path)) << c.name;
        EXPECT_EQ(loader.AssetCount(kAssetImage), 0) << c.name;
    }
}

TEST(XAssetLoaderTest, ProcessWideInstanceIsOne) {
    // Addresses are compared, since two separate empty loaders could look alike. The other tests
    // create their own loaders, so no assets or values carry over through this shared one.
    EXPECT_EQ(&XAssetLoader::Instance(), &XAssetLoader::Instance());
}

}  // namespace
