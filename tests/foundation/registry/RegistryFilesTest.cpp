/*
 * Checks how a LocalRegistry is written to and read back from its binary form and its XML form,
 * through files in scratch directories and through memory streams. The binary tests build their
 * bytes by hand with two small encoders, so the layout is fixed independently of the code that
 * writes it. In XML the dotted parts of a key become nested elements, and on loading each parent
 * element comes back as a key of its own with an empty value. Both loaders empty the registry
 * before they read, so the failure cases look at what is left in it as well as at the returned
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/io/MemoryStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::LocalRegistry;

// Takes the bytes out by shifting, lowest first, so the result does not depend on the byte order
// of the host: 3 gives 03 00 00 00.
std::string U32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// The prefix counts bytes and no terminator follows, so a string may hold zero bytes, and an empty
// one is just four zero bytes.
std::string Str(const std::string& s) {
    return U32(static_cast<std::uint32_t>(s.size())) + s;
}

// Keeps the removed keys in the order they were reported. The handler is bound to the address of
// this object, so it has to be alive while the registry sends changes.
struct Removals {
    std::vector<std::string> keys;
    void OnChange(int kind, const std::string& key) {
        if (kind == LocalRegistry::kRemoved) {
            keys.push_back(key);
        }
    }
};

TEST(RegistryBinaryTest, SaveWritesCountAndSortedEntries) {
    const std::string dir = VantorTest::MakeScratchDir("registry-binary");
    LocalRegistry registry;
    registry.SetString("b", "2");
    registry.SetString("FX.Volume", "100");
    registry.SetString("a", "");
    ASSERT_TRUE(registry.Save(dir + "settings.reg"));

    // Keys are compared by byte, so "FX.Volume" comes before "a" ('F' is 0x46, 'a' is 0x61)
    // although it was set after "b". The empty value of "a" is still written, as a zero length.
    const std::string expected =
        U32(3) + Str("FX.Volume") + Str("100") + Str("a") + Str("") + Str("b") + Str("2");
    EXPECT_EQ(VantorTest::ReadFileBytes(dir + "settings.reg"), expected);

    LocalRegistry loaded;
    ASSERT_TRUE(loaded.Load(dir + "settings.reg"));
    EXPECT_EQ(loaded.Values(), registry.Values());
}

TEST(RegistryBinaryTest, LoadClearsWithNotificationsAndStoresSilently) {
    const std::string dir = VantorTest::MakeScratchDir("registry-load");
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "one.reg", U32(1) + Str("k") + Str("v")));
    LocalRegistry registry;
    registry.SetString("old", "1");
    Removals removals;
    registry.AddChangeHandler(Tamb::RegistryChangeHandler::Bind<&Removals::OnChange>(&removals));

    ASSERT_TRUE(registry.Load(dir + "one.reg"));
    EXPECT_EQ(removals.keys, std::vector<std::string>{"old"});
    EXPECT_EQ(registry.GetString("k"), "v");
    EXPECT_FALSE(registry.HasKey("old"));

    // A missing file fails, but the registry has been cleared all the same.
    EXPECT_FALSE(registry.Load(dir + "missing.reg"));
    EXPECT_TRUE(registry.IsEmpty());
    // The list was not emptied in between: "old" went in the first load, and "k", which that load
    // had stored, went when the second one cleared the registry.
    EXPECT_EQ(removals.keys, (std::vector<std::string>{"old", "k"}));
    // Saving does not create missing folders, so it fails here.
    EXPECT_FALSE(registry.Save(dir + "no/such/folder/x.reg"));
}

// Damage is not an error to the loader. It returns true and keeps the pairs it could read
// completely before the data ran out.
TEST(RegistryBinaryTest, DamagedFilesLoadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // The count is only an upper limit: with 0xFFFFFFFF announced, reading still ends after the
    // one pair that exists. In "value cut short" the value of "b" claims 5 bytes but 2 follow, so
    // the key is dropped as well instead of being stored with "xy".
    const std::vector<Case> cases = {
        {"zero count", U32(0), {}},
        {"empty file", "", {}},
        {"value cut short", U32(2) + Str("a") + Str("1") + Str("b") + U32(5) + "xy", {{"a", "1"}}},
        {"huge count", U32(0xFFFFFFFF) + Str("a") + Str("1"), {{"a", "1"}}},
        {"huge string length", U32(1) + U32(0x7FFFFFFF) + "abc", {}},
    };
    for (const Case& c : cases) {
        Tamb::IO::MemoryStream stream(c.bytes.data(), c.bytes.size(), Tamb::IO::kModeRead);
        LocalRegistry registry;
        EXPECT_TRUE(registry.LoadFromStream(stream)) << c.name;
        std::vector<std::pair<std::string, std::string>> entries(registry.Values().begin(),
                                                                 registry.Values().end());
        EXPECT_EQ(entries, c.entries) << c.name;
    }
}

TEST(RegistryBinaryTest, StreamRoundTripAndClosedStream) {
    LocalRegistry registry;
    // The lengths are passed explicitly because a string built from the bare literal would end at
    // the zero byte, giving "bin" instead of all 7 bytes.
    registry.SetString(std::string("bin\0ary", 7), std::string("\xE4\0\xFF", 3));
    Tamb::IO::ByteBuffer buffer;
    Tamb::IO::MemoryStream out(buffer, Tamb::IO::kModeWrite);
    ASSERT_TRUE(registry.SaveToStream(out));
    Tamb::IO::MemoryStream in(buffer.Data(), buffer.Size(), Tamb::IO::kModeRead);
    LocalRegistry loaded;
    ASSERT_TRUE(loaded.LoadFromStream(in));
    EXPECT_EQ(loaded.Values(), registry.Values());

    // A stream that was never given any data or mode cannot be read. The load reports failure, yet
    // "x" is gone, just as with a missing file.
    Tamb::IO::MemoryStream closed;
    loaded.SetString("x", "1");
    EXPECT_FALSE(loaded.LoadFromStream(closed));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(RegistryXmlTest, DottedKeysBecomeNestedElements) {
    const std::string dir = VantorTest::MakeScratchDir("registry-xml");
    LocalRegistry registry;
    registry.SetString("A.B", "x");
    registry.SetString("A.C", "y");
    registry.SetString("Top", "a&b");
    ASSERT_TRUE(registry.SaveXML(dir + "reg.xml"));
    // "A.B" and "A.C" share one A element because they have the same first part. The ampersand has
    // to be escaped, and lines end in CR LF.
    EXPECT_EQ(VantorTest::ReadFileBytes(dir + "reg.xml"),
              "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
              "<Registry>\r\n"
              "  <A>\r\n"
              "    <B>x</B>\r\n"
              "    <C>y</C>\r\n"
              "  </A>\r\n"
              "  <Top>a&amp;b</Top>\r\n"
              "</Registry>\r\n");

    LocalRegistry loaded;
    ASSERT_TRUE(loaded.LoadXML(dir + "reg.xml"));
    // "A" was never set but exists after loading, since its element becomes a key too. A trip
    // through XML can therefore add keys, unlike the binary form.
    const std::map<std::string, std::string> expected = {
        {"A", ""}, {"A.B", "x"}, {"A.C", "y"}, {"Top", "a&b"}};
    EXPECT_EQ(loaded.Values(), expected);
}

TEST(RegistryXmlTest, EmptyKeyPartsAreSkipped) {
    const std::string dir = VantorTest::MakeScratchDir("registry-xml-parts");
    LocalRegistry registry;
    // Splitting at the dots gives "FX", "" and "Volume", and the empty part makes no element.
    // "Music." ends in an empty part, so only the Music element is written and the value "ignored"
    // is lost.
    registry.SetString("FX..Volume", "80");
    registry.SetString("Music.", "ignored");
    ASSERT_TRUE(registry.SaveXML(dir + "reg.xml"));
    LocalRegistry loaded;
    ASSERT_TRUE(loaded.LoadXML(dir + "reg.xml"));
    const std::map<std::string, std::string> expected = {
        {"FX", ""}, {"FX.Volume", "80"}, {"Music", ""}};
    EXPECT_EQ(loaded.Values(), expected);
}

TEST(RegistryXmlTest, KeysThatCannotBeElementNamesAreLeftOutNotFatal) {
    const std::string dir = VantorTest::MakeScratchDir("registry-xml-names");
    LocalRegistry registry;
    // Each key holds a character that an element name cannot have in that place. For "x.y/z" and
    // "A.\"B\"" just the last part is bad, yet neither "x" nor "A" is expected below: the key is
    // left out as a whole, without leaving its parent behind.
    const char* unwritable[] = {"my key", "a<b", "x.y/z", "q=1", "it's", "!--c", "?pi", "A.\"B\""};
    for (const char* key : unwritable) {
        registry.SetString(key, "lost");
    }
    registry.SetString("Good.Key", "kept");
    // A letter above 0x7F is accepted in a name, as the file is declared to be ISO-8859-1.
    registry.SetString("Umlaut.\xC4rger", "kept too");
    ASSERT_TRUE(registry.SaveXML(dir + "reg.xml"));
    LocalRegistry loaded;
    ASSERT_TRUE(loaded.LoadXML(dir + "reg.xml"));
    const std::map<std::string, std::string> expected = {
        {"Good", ""}, {"Good.Key", "kept"}, {"Umlaut", ""}, {"Umlaut.\xC4rger", "kept too"}};
    EXPECT_EQ(loaded.Values(), expected);
}

TEST(RegistryXmlTest, HandWrittenFilesAndFailures) {
    const std::string dir = VantorTest::MakeScratchDir("registry-xml-load");
    // The Registry element need not be the root. Here it sits inside Settings, and neither name
    // shows up in the keys.
    ASSERT_TRUE(VantorTest::WriteFileBytes(
        dir + "hand.xml",
        "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Settings>\r\n<Registry>\r\n"
        "<FX><Volume>50</Volume></FX>\r\n<GUI><Language>de</Language></GUI>\r\n"
        "<Deep><Er><Est>1</Est></Er></Deep><Last>z</Last>\r\n</Registry>\r\n</Settings>\r\n"));
    // This file is well formed but has no Registry element, while the next one closes Registry
    // before A.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "other.xml", "<Other><A>1</A></Other>"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "broken.xml", "<Registry><A>1</Registry>"));

    LocalRegistry registry;
    std::vector<std::string> order;
    // A local struct cannot use the variables of the function around it, so it carries a pointer
    // to the list.
    struct Order {
        std::vector<std::string>* keys;
        void OnChange(int kind, const std::string& key) {
            if (kind == LocalRegistry::kAdded) {
                keys->push_back(key);
            }
        }
    } listener{&order};
    registry.AddChangeHandler(Tamb::RegistryChangeHandler::Bind<&Order::OnChange>(&listener));
    ASSERT_TRUE(registry.LoadXML(dir + "hand.xml"));
    // Keys are reported in document order, each parent before its children, and not in the sorted
    // order of Values().
    EXPECT_EQ(order, (std::vector<std::string>{"FX", "FX.Volume", "GUI", "GUI.Language", "Deep",
                                               "Deep.Er", "Deep.Er.Est", "Last"}));
    EXPECT_EQ(registry.GetInteger("FX.Volume"), 50);

    for (const char* file : {"other.xml", "broken.xml", "missing.xml"}) {
        // Set again in each round because the failed load before it has removed it. Without this
        // the check for an empty registry would prove nothing.
        registry.SetString("stale", "1");
        EXPECT_FALSE(registry.LoadXML(dir + file)) << file;
        EXPECT_TRUE(registry.IsEmpty()) << file;
    }
}

}  // namespace
