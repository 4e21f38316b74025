// The registry functions on the real Windows registry: what they write is what the system's own
// functions read, under the keys the engine names (here inside the test program's sandbox key).
#include "tests/platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

using namespace Platform;

// Each test gets a sandbox key of its own; the system API reads below it to check.
class RegistryWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The sandbox path is built from the process id and the test name, for example
        // Software\VantorTests\1234\TypesDeletionAndRefusals, so test programs running at the same
        // time do not touch each other's keys.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        sandbox_ = "Software\\VantorTests\\" + std::to_string(Platform::GetCurrentProcessId()) +
                   "\\" + info->name();
        // The earlier value is kept for TearDown, so that a sandbox set from outside applies again
        // after the test.
        previous_ = GetEnvironmentVariable("VANTOR_REGISTRY_SANDBOX").value_or("");
        ASSERT_TRUE(SetEnvironmentVariable("VANTOR_REGISTRY_SANDBOX", sandbox_.c_str()));
    }
    void TearDown() override {
        SetEnvironmentVariable("VANTOR_REGISTRY_SANDBOX", previous_.c_str());
        // The handle comes from WindowsApi because HKEY_CURRENT_USER means the platform layer's
        // own constant in this file. The call goes straight to the system and removes the test's
        // key with its whole subtree.
        RegDeleteTreeA(WindowsApi::CurrentUser(), sandbox_.c_str());
    }
    // The value as the system reads it, from the sandboxed root.
    std::string SystemString(const std::string& root, const std::string& key,
                             const std::string& name) {
        char buffer[256] = {};
        DWORD size = sizeof buffer;
        // This rebuilds the folder part of the key path and must match what the registry functions
        // use. Separators and colons become underscores to leave a single key name: C:\cfg/a turns
        // into C__cfg_a.
        std::string folder = GetEnvironmentVariable("XDG_CONFIG_HOME").value_or("default");
        for (char& c : folder) {
            c = c == '\\' || c == '/' || c == ':' ? '_' : c;
        }
        const std::string path = sandbox_ + "\\" + folder + "\\" + root + "\\" + key;
        // The read asks for a string, so a number under that name also yields "<missing>", as does
        // a value too long for the 256 byte buffer.
        if (RegGetValueA(WindowsApi::CurrentUser(), path.c_str(), name.c_str(), RRF_RT_REG_SZ,
                         nullptr, buffer, &size) != ERROR_SUCCESS) {
            return "<missing>";
        }
        return buffer;
    }
    std::string sandbox_;
    std::string previous_;
};

TEST_F(RegistryWin32Test, ValuesLandInTheSystemRegistryAndReadBack) {
    const std::string key = "Software\\Skyrend\\Settings";
    // The key has to exist before values are set; setting one under a missing key fails, as the
    // next test checks.
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key));
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "Name", "L\xE4nge zu gross"));
    // An empty name addresses the key's default value.
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "", "default value"));
    // The top bit is set, so a detour through a signed or narrower type would show up when the
    // number is read back.
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, key, "Volume", 0x80000001u));
    // The length is given because the second byte is zero and would otherwise end the string after
    // "a"; the eight bytes also include a line break and a byte above 127.
    const std::string binary("a\0b =%\n\xFF", 8);
    ASSERT_TRUE(
        RegSetValue(HKEY_CURRENT_USER, key, "Odd", REG_BINARY, binary.data(), binary.size()));
    // Created with forward slashes and written below with backslashes: both spellings must name
    // the same key.
    ASSERT_TRUE(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE/Microsoft/Internet Explorer"));
    ASSERT_TRUE(RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer",
                             "Version", "6.0.2900"));

    EXPECT_EQ(SystemString("HKEY_CURRENT_USER", key, "Name"), "L\xE4nge zu gross");
    EXPECT_EQ(SystemString("HKEY_CURRENT_USER", key, ""), "default value");
    EXPECT_EQ(
        SystemString("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Internet Explorer", "Version"),
        "6.0.2900");
    // Key and value names are found whatever their letter case.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "software\\SKYREND\\settings", "name"),
              "L\xE4nge zu gross");
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, key, "Volume"), 0x80000001u);
    const auto odd = RegGetValue(HKEY_CURRENT_USER, key, "Odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->type, REG_BINARY);
    EXPECT_EQ(odd->data, binary);
    // The same path under another root is a different key.
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, key));
    EXPECT_EQ(RegistryFilePath(HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE");
    // This number is none of the known roots, and an unknown root gives an empty path.
    EXPECT_EQ(RegistryFilePath(0x12345678u), "");
}

TEST_F(RegistryWin32Test, TypesDeletionAndRefusals) {
    // Creating the deepest key also creates Env and Sub above it.
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Env\\Sub\\Deeper"));
    ASSERT_TRUE(SetEnvironmentVariable("VANTOR_REG_TEST", "C:\\games"));
    // The final true marks the string as expandable: RegGetString replaces the variable when
    // reading, while RegGetValue returns the stored text unchanged.
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, "Env", "Path", "%VANTOR_REG_TEST%\\sky", true));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Env", "Path"), "C:\\games\\sky");
    EXPECT_EQ(RegGetValue(HKEY_CURRENT_USER, "Env", "Path")->data, "%VANTOR_REG_TEST%\\sky");
    // Reads do not convert between types: a string gives no number here, and the number below
    // gives no string.
    EXPECT_FALSE(RegGetDword(HKEY_CURRENT_USER, "Env", "Path"));
    ASSERT_TRUE(RegSetDword(HKEY_CURRENT_USER, "Env", "N", 5));
    EXPECT_FALSE(RegGetString(HKEY_CURRENT_USER, "Env", "N"));
    EXPECT_EQ(RegEnumValues(HKEY_CURRENT_USER, "Env").size(), 2u);
    // Just the direct children are listed, so Deeper does not appear.
    EXPECT_EQ(RegEnumKeys(HKEY_CURRENT_USER, "Env"), std::vector<std::string>{"Sub"});

    EXPECT_FALSE(RegSetString(HKEY_CURRENT_USER, "Missing\\Key", "x", "y"));
    // A REG_DWORD takes exactly four bytes, so two are refused.
    EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, "Env", "x", REG_DWORD, "ab", 2));
    EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, "Env", "x", 99, "ab", 2));
    EXPECT_FALSE(RegCreateKey(0x12345678u, "Software"));
    EXPECT_FALSE(RegGetValue(0x12345678u, "Software", "x"));
    std::string deep;
    // Windows limits the depth of the key tree to 512 levels; 600 nested keys go past that, and
    // creation must report failure.
    for (int level = 0; level < 600; ++level) {
        deep += "k\\";
    }
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, deep));

    // The value was stored as "N"; deleting ignores letter case, and the second attempt finds
    // nothing.
    EXPECT_TRUE(RegDeleteValue(HKEY_CURRENT_USER, "Env", "n"));
    EXPECT_FALSE(RegDeleteValue(HKEY_CURRENT_USER, "Env", "n"));
    EXPECT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, "Env"));  // with everything below
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Env\\Sub"));
    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, "Env"));
    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, ""));  // never the root itself
}

}  // namespace
