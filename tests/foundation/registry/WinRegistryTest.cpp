/*
 * Checks the helpers for the system registry against keys below HKEY_CURRENT_USER, some of them
 * set up directly through Platform. The fixture deletes the whole test tree after each test, so
 * each one starts without the key and has to create it first. Before a read, the output is filled
 * with a known value, which shows whether a failing call clears it or leaves it as it was.
 */
#include "foundation/registry/WinRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Process.h"

namespace {

using Platform::HKEY_CURRENT_USER;

const std::string kKey = "Software\\VantorTest\\WinRegistry";

class WinRegistryTest : public ::testing::Test {
protected:
    // Runs even if an ASSERT has ended the test early. It names the parent of kKey, so sub-keys
    // made by a test have to go along with it.
    void TearDown() override { Tamb::DeleteRegKey(HKEY_CURRENT_USER, "Software\\VantorTest"); }
};

TEST_F(WinRegistryTest, StringsRoundTripAndBufferIsClearedOnFailure) {
    EXPECT_TRUE(Tamb::WriteRegString(HKEY_CURRENT_USER, kKey, "Path", "C:\\Games\\Sky"));
    char buffer[Tamb::kRegStringBufferSize];
    // With no zero byte in the buffer beforehand, the terminator compared below can only come from
    // the read.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(Tamb::ReadRegString(HKEY_CURRENT_USER, kKey, "Path", buffer));
    EXPECT_STREQ(buffer, "C:\\Games\\Sky");

    struct Case {
        const char* name;
        std::string key;
        std::string value;
    };
    ASSERT_TRUE(Tamb::WriteRegBinary(HKEY_CURRENT_USER, kKey, "Blob", "ab", 2));
    // The text has as many characters as the buffer has bytes, so it misses fitting by its
    // terminator alone.
    ASSERT_TRUE(Tamb::WriteRegString(HKEY_CURRENT_USER, kKey, "Long",
                                     std::string(Tamb::kRegStringBufferSize, 'l').c_str()));
    // The four ways to fail: no such value, no such key, a value of binary type, and a text that
    // does not fit.
    const Case failures[] = {
        {"missing value", kKey, "Nothing"},
        {"missing key", kKey + "\\Nowhere", "Path"},
        {"not a string", kKey, "Blob"},
        {"too long for the buffer", kKey, "Long"},
    };
    for (const Case& c : failures) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_FALSE(Tamb::ReadRegString(HKEY_CURRENT_USER, c.key, c.value, buffer)) << c.name;
        // A caller that ignores the result thus finds an empty string and not the old contents.
        EXPECT_EQ(buffer[0], '\0') << c.name;
    }
}

TEST_F(WinRegistryTest, ExpandableStringsAreExpanded) {
    ASSERT_TRUE(Platform::SetEnvironmentVariable("VANTOR_REG_TEST", "expanded"));
    // Null data creates the key without a value, so that it exists when Platform writes to it
    // next.
    ASSERT_TRUE(Tamb::WriteRegString(HKEY_CURRENT_USER, kKey, "", nullptr));
    // The variable is stored by name and replaced on reading: "%VANTOR_REG_TEST%/x" comes back as
    // "expanded/x".
    ASSERT_TRUE(
        Platform::RegSetString(HKEY_CURRENT_USER, kKey, "Expand", "%VANTOR_REG_TEST%/x", true));
    char buffer[Tamb::kRegStringBufferSize];
    EXPECT_TRUE(Tamb::ReadRegString(HKEY_CURRENT_USER, kKey, "Expand", buffer));
    EXPECT_STREQ(buffer, "expanded/x");
}

TEST_F(WinRegistryTest, WritingWithoutDataOnlyCreatesTheKey) {
    EXPECT_TRUE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey));  // missing counts as empty
    EXPECT_TRUE(Tamb::WriteRegString(HKEY_CURRENT_USER, kKey, "Name", nullptr));
    EXPECT_TRUE(Platform::RegKeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey));
    // The binary writer treats null data in the same way and creates the sub-key without a value
    // in it.
    EXPECT_TRUE(Tamb::WriteRegBinary(HKEY_CURRENT_USER, kKey + "\\Sub", "Name", nullptr, 0));
    EXPECT_FALSE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey));  // has a sub-key
    EXPECT_TRUE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey + "\\Sub"));
}

TEST_F(WinRegistryTest, DwordsAndBinaries) {
    ASSERT_TRUE(Platform::RegCreateKey(HKEY_CURRENT_USER, kKey));
    ASSERT_TRUE(Platform::RegSetDword(HKEY_CURRENT_USER, kKey, "Count", 0x12345678));
    std::uint32_t value = 99;
    EXPECT_TRUE(Tamb::ReadRegDword(HKEY_CURRENT_USER, kKey, "Count", value));
    EXPECT_EQ(value, 0x12345678u);
    value = 99;
    // A failed read sets the output to 0, so the 99 does not survive.
    EXPECT_FALSE(Tamb::ReadRegDword(HKEY_CURRENT_USER, kKey, "Missing", value));
    EXPECT_EQ(value, 0u);

    const unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(Tamb::WriteRegBinary(HKEY_CURRENT_USER, kKey, "Blob", bytes, sizeof bytes));
    EXPECT_FALSE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey));
    // Two bytes longer than the value, to show that the rest is set to zero: the last two bytes
    // change from 0xEE to 0.
    unsigned char out[8];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_TRUE(Tamb::ReadRegBinary(HKEY_CURRENT_USER, kKey, "Blob", out, sizeof out));
    const unsigned char expected[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
    // A buffer too small for the value fails and stays cleared, as the system registry does.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(Tamb::ReadRegBinary(HKEY_CURRENT_USER, kKey, "Blob", out, 4));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 0xEE);  // only the given size is touched
    // The value exists, but it is a binary of 6 bytes and not a dword.
    EXPECT_FALSE(Tamb::ReadRegDword(HKEY_CURRENT_USER, kKey, "Blob", value));
}

TEST_F(WinRegistryTest, DeletingKeysAndValues) {
    ASSERT_TRUE(Tamb::WriteRegString(HKEY_CURRENT_USER, kKey, "A", "1"));
    EXPECT_TRUE(Tamb::DeleteRegValue(HKEY_CURRENT_USER, kKey, "A"));
    // Deleting a value a second time fails, as does deleting a missing key further down. Only a
    // root that cannot be opened is treated as success.
    EXPECT_FALSE(Tamb::DeleteRegValue(HKEY_CURRENT_USER, kKey, "A"));
    EXPECT_TRUE(Tamb::IsRegKeyEmpty(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(Tamb::DeleteRegKey(HKEY_CURRENT_USER, kKey));
    EXPECT_FALSE(Platform::RegKeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_FALSE(Tamb::DeleteRegKey(HKEY_CURRENT_USER, kKey));
    // A root that cannot be opened counts as done.
    EXPECT_TRUE(Tamb::DeleteRegKey(0x12345678u, kKey));
}

}  // namespace
