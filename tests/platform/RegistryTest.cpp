// The registry stand-in: typed values in a persistent tree that survives a reopen.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Platform;

// Each test gets a configuration folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    // The variable changes before the cache is dropped, so the next registry call loads from the
    // new folder and not from a tree still in memory.
    void SetUp() override {
        // Kept as a copy, because setenv may invalidate the pointer that getenv returned.
        previous_ = std::getenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", VantorTest::MakeScratchDir("registry").c_str(), 1);
        RegistryDropCache();
    }
    void TearDown() override {
        // The old value is put back and the cache dropped again, so later tests in this process do
        // not see this test's tree.
        setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        RegistryDropCache();
    }
    std::string previous_;
};

TEST_F(RegistryTest, ValuesSurviveAReopen) {
    const std::string key = "Software\\Skyrend\\Settings";
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key));
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "Name", "L\xE4nge zu gross"));
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "", "default value"));
    // The top bit is set to show that the number comes back unsigned and whole.
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, key, "Volume", 0x80000001u));
    // The length is given because the data holds a NUL; without it the string would end after "a".
    // Space, equals sign, percent sign and newline also have a part in the syntax of the stored
    // text, so they must not be mistaken for it.
    const std::string binary("a\0b =%\n\xFF", 8);
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, "Odd name = %", REG_BINARY, binary.data(),
                            binary.size()));
    // Null data is accepted with size 0. The value exists afterwards, so reading it gives empty
    // data and not a missing result.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, "Empty", REG_BINARY, nullptr, 0));
    ASSERT_TRUE(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer"));
    ASSERT_TRUE(RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer",
                             "Version", "6.0.2900"));

    RegistryDropCache();  // as a new run of the program

    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Name"), "L\xE4nge zu gross");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, ""), "default value");
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, key, "Volume"), 0x80000001u);
    const auto odd = RegGetValue(HKEY_CURRENT_USER, key, "Odd name = %");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->type, REG_BINARY);
    EXPECT_EQ(odd->data, binary);
    ASSERT_TRUE(RegGetValue(HKEY_CURRENT_USER, key, "Empty"));
    EXPECT_TRUE(RegGetValue(HKEY_CURRENT_USER, key, "Empty")->data.empty());
    // Forward slashes work as separators too, and the value is found by its name in lower case.
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE/Microsoft/Internet Explorer", "version"),
              "6.0.2900");
    // The roots live in separate files: the machine's beside the user's.
    EXPECT_NE(RegistryFilePath(HKEY_CURRENT_USER), RegistryFilePath(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(VantorTest::ReadFileBytes(RegistryFilePath(HKEY_CURRENT_USER)).find("Skyrend") !=
                std::string::npos);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, key));
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndKeepTheirOwn) {
    ASSERT_TRUE(RegCreateKey(HKEY_CLASSES_ROOT, "Skyrend.Document\\shell\\open\\command"));
    // The create call made the keys in between as well, so shell exists without a call of its own.
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "skyrend.document\\SHELL"));
    ASSERT_TRUE(RegSetString(HKEY_CLASSES_ROOT, "SKYREND.DOCUMENT", "FriendlyName", "a"));
    // Writing under another spelling replaces the data but keeps the name as first written, so one
    // value is listed, FriendlyName, and it holds "b".
    ASSERT_TRUE(RegSetString(HKEY_CLASSES_ROOT, "skyrend.document", "friendlyname", "b"));
    EXPECT_EQ(RegEnumValues(HKEY_CLASSES_ROOT, "Skyrend.Document"),
              std::vector<std::string>{"FriendlyName"});
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "Skyrend.Document", "FRIENDLYNAME"), "b");
    ASSERT_TRUE(RegCreateKey(HKEY_CLASSES_ROOT, "Skyrend.Document\\DefaultIcon"));
    // Only direct children are listed, in the order of creation: sorted by name, DefaultIcon would
    // come before shell.
    EXPECT_EQ(RegEnumKeys(HKEY_CLASSES_ROOT, "Skyrend.Document"),
              (std::vector<std::string>{"shell", "DefaultIcon"}));
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
    ASSERT_TRUE(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Product\\Sub\\Deeper"));
    ASSERT_TRUE(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Product", "Count", 1));
    EXPECT_TRUE(RegDeleteValue(HKEY_LOCAL_MACHINE, "Software\\Product", "count"));
    EXPECT_FALSE(RegDeleteValue(HKEY_LOCAL_MACHINE, "Software\\Product", "count"));
    EXPECT_FALSE(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Product", "Count"));
    EXPECT_TRUE(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Product"));  // with everything below
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Product\\Sub"));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software"));
    EXPECT_FALSE(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Product"));
    EXPECT_FALSE(RegDeleteKey(HKEY_LOCAL_MACHINE, ""));  // never the root itself
    // Dropping the cache shows that the deletion reached the file and not just the tree in memory.
    RegistryDropCache();
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Product"));
}

TEST_F(RegistryTest, TypesAndFailures) {
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Env"));
    ASSERT_TRUE(SetEnvironmentVariable("VANTOR_REG_TEST", "/games"));
    // The last argument marks the string as expandable. RegGetString replaces the variable while
    // reading, but RegGetValue returns the text as stored.
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, "Env", "Path", "%VANTOR_REG_TEST%\\sky", true));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Env", "Path"), "/games\\sky");
    EXPECT_EQ(RegGetValue(HKEY_CURRENT_USER, "Env", "Path")->data, "%VANTOR_REG_TEST%\\sky");
    // Read as the wrong type: nothing.
    EXPECT_FALSE(RegGetDword(HKEY_CURRENT_USER, "Env", "Path"));
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, "Env", "N", 5));
    EXPECT_FALSE(RegGetString(HKEY_CURRENT_USER, "Env", "N"));
    // Refused writes.
    EXPECT_FALSE(RegSetString(HKEY_CURRENT_USER, "Missing\\Key", "x", "y"));
    EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, "Env", "x", REG_DWORD, "ab", 2));
    EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, "Env", "x", 99, "ab", 2));
    EXPECT_FALSE(RegCreateKey(0x12345678u, "Software"));
    EXPECT_FALSE(RegGetValue(0x12345678u, "Software", "x"));
    EXPECT_TRUE(RegEnumKeys(HKEY_CURRENT_USER, "Missing").empty());
    std::string deep;
    for (int level = 0; level < 600; ++level) {
        deep += "k\\";
    }
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, deep));  // deeper than any real registry
}

TEST_F(RegistryTest, DamagedFilesLoseOnlyTheDamage) {
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Good"));
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, "Good", "Kept", "yes"));
    const std::string path = RegistryFilePath(HKEY_CURRENT_USER);
    std::string text = VantorTest::ReadFileBytes(path);
    // Lines starting with K open a key and lines starting with V add a value: its type, its name
    // after the equals sign, and its data in hexadecimal. The bad ones have digits that are not
    // hexadecimal, a broken escape, no fields, or an odd count of digits (0a0). The good ones
    // after them must still load: 6f6b gives "ok" under Other.
    text += "V 1 =Broken zz\nK %Z\nrubbish\nV\nV 4 =Half 0a0\nK Other\nV 1 =Fine 6f6b\n";
    text += std::string("\0\xFF\n", 3);
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, text));
    // Without this the tree in memory would answer and the edited file would go unread.
    RegistryDropCache();
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Good", "Kept"), "yes");
    EXPECT_FALSE(RegGetValue(HKEY_CURRENT_USER, "Good", "Broken"));
    EXPECT_FALSE(RegGetValue(HKEY_CURRENT_USER, "Good", "Half"));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Other", "Fine"), "ok");
    // A file that is no registry at all reads as empty, and writing replaces it.
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, std::string(100, '\x01')));
    RegistryDropCache();
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Good"));
    EXPECT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Fresh"));
    // Reading again from disk shows that the new file can be loaded, not only that the tree in
    // memory has the key.
    RegistryDropCache();
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Fresh"));
}

}  // namespace
