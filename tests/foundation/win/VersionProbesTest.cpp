// The decision tables of the DirectX, Windows and browser version probes, fed with made-up
// systems, and what they answer on this one.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/win/VersionProbes.h"
#include "foundation/win/WinUtils.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

namespace WinUtils = Tamb::CWinUtils;
using WinUtils::MakeVersion;

class FakeSystem : public WinUtils::IVersionFacts {
public:
    std::map<std::string, std::uint64_t> files;
    bool folder = true;

    bool HasSystemFolder() override { return folder; }
    std::optional<std::uint64_t> SystemFileVersion(const std::string& file) override {
        const auto found = files.find(file);
        return found == files.end() ? std::nullopt : std::optional<std::uint64_t>(found->second);
    }
    int Platform() override { return WinUtils::kPlatformNT; }
    int MajorVersion() override { return 5; }
    int MinorVersion() override { return 1; }
};

TEST(VersionProbesTest, DirectXRowsLastMatchWins) {
    struct Case {
        std::map<std::string, std::uint64_t> files;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{{"\\ddraw.dll", MakeVersion(4, 2, 0, 94)}}, 0},
        {{{"\\ddraw.dll", MakeVersion(4, 2, 0, 95)}}, 0x100},
        {{{"\\ddraw.dll", MakeVersion(4, 7, 0, 700)}}, 0x700},
        {{{"\\ddraw.dll", MakeVersion(4, 6, 0, 436)}, {"\\dplayx.dll", MakeVersion(4, 6, 3, 518)}},
         0x602},
        {{{"\\ddraw.dll", MakeVersion(4, 4, 0, 68)}, {"\\d3drg8x.dll", MakeVersion(4, 4, 0, 70)}},
         0x301},
        // Second form of row 9: first part 5.
        {{{"\\ddraw.dll", MakeVersion(5, 0, 2180, 1)}}, 0x700},
        {{{"\\ddraw.dll", MakeVersion(5, 1, 2258, 400)}}, 0x800},
        // 5.1.2258.399 passes row 9 (first part 5 and at least 5.0.2180.1) but not row 11.
        {{{"\\ddraw.dll", MakeVersion(5, 1, 2258, 399)}}, 0x700},
        // Row 11 needs first part 4 or 5: 6.0 passes the earlier "at least" rows only.
        {{{"\\ddraw.dll", MakeVersion(6, 0, 0, 0)}}, 0x700},
        {{{"\\ddraw.dll", MakeVersion(4, 8, 0, 400)}, {"\\d3d8.dll", MakeVersion(4, 8, 1, 881)}},
         0x801},
        {{{"\\ddraw.dll", MakeVersion(5, 1, 2600, 0)},
          {"\\d3d8.dll", MakeVersion(5, 1, 2600, 901)}},
         0x802},
        {{{"\\ddraw.dll", MakeVersion(5, 1, 2600, 0)},
          {"\\mpg2splt.ax", MakeVersion(6, 3, 1, 885)}},
         0x803},
        {{{"\\dpnet.dll", MakeVersion(5, 2, 3677, 134)}}, 0x804},
        {{{"\\dpnet.dll", MakeVersion(4, 9, 0, 133)}}, 0},
        // A readable d3d9.dll decides, whatever its version.
        {{{"\\ddraw.dll", MakeVersion(4, 2, 0, 95)}, {"\\d3d9.dll", 0}}, 0x900},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.files = c.files;
        EXPECT_EQ(WinUtils::DirectXVersionFrom(system), c.expected) << std::hex << c.expected;
    }
    FakeSystem noFolder;
    noFolder.folder = false;
    noFolder.files = {{"\\d3d9.dll", 0}};
    EXPECT_EQ(WinUtils::DirectXVersionFrom(noFolder), 0u);
}

TEST(VersionProbesTest, WindowsVersionCodes) {
    using WinUtils::kPlatform9x;
    using WinUtils::kPlatformNT;
    struct Case {
        int platform;
        int major;
        int minor;
        int code;
    };
    const Case cases[] = {
        {WinUtils::kPlatformWin32s, 3, 1, 1},
        {kPlatform9x, 4, 0, 0},  // recognised, but without a code
        {kPlatform9x, 4, 10, 3},
        {kPlatform9x, 4, 90, 4},
        {kPlatformNT, 3, 51, 5},
        {kPlatformNT, 3, 10, 0},
        {kPlatformNT, 4, 0, 6},
        {kPlatformNT, 5, 0, 7},
        {kPlatformNT, 5, 1, 8},
        {kPlatformNT, 5, 2, 9},
        {kPlatformNT, 6, 0, 10},
        {kPlatformNT, 6, 1, 11},
        {kPlatformNT, 6, 2, 12},
        {kPlatformNT, 6, 3, 12},
        {kPlatformNT, 10, 0, 12},
        {WinUtils::kPlatformOther, 6, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinUtils::WindowsVersionCode(c.platform, c.major, c.minor), c.code)
            << c.platform << " " << c.major << "." << c.minor;
    }
}

TEST(VersionProbesTest, BrowserVersionFromVersionOrIVer) {
    using Text = std::optional<std::string>;
    struct Case {
        Text version;
        Text iver;
        int expected;
    };
    const Case cases[] = {
        {"11.0.9600.18665", "103", 11},  {"5.50.4134.0100", std::nullopt, 5},
        {std::nullopt, "103", 3},        {std::nullopt, "102", 2},
        {std::nullopt, "101", 2},        {std::nullopt, "100", 1},
        {std::nullopt, "104", 0},        {std::nullopt, "", 0},
        {std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinUtils::IEVersionFrom(c.version, c.iver), c.expected)
            << c.version.value_or("-") << " / " << c.iver.value_or("-");
    }
}

TEST(VersionProbesTest, TheRunningSystemIsProbed) {
    if (VantorTest::kWindows) {
        // The system folder's DLLs carry real versions: DirectX 9 is there (d3d9.dll), and the
        // system is an NT one of XP or later.
        EXPECT_EQ(WinUtils::GetDirectXVersion(), 0x900u);
        EXPECT_GE(WinUtils::GetWindowsVersion(), 8);
    } else {
        // Linux has no system folder of Windows and no Windows platform.
        EXPECT_EQ(WinUtils::GetDirectXVersion(), 0u);
        EXPECT_EQ(WinUtils::GetWindowsVersion(), 0);
    }
    EXPECT_EQ(WinUtils::GetIEVersion(), 0);
    // The browser probe reads the registry stand-in, so a value put there is found.
    const char* key = "SOFTWARE\\Microsoft\\Internet Explorer";
    ASSERT_TRUE(Platform::RegCreateKey(Platform::HKEY_LOCAL_MACHINE, key));
    ASSERT_TRUE(Platform::RegSetString(Platform::HKEY_LOCAL_MACHINE, key, "IVer", "102"));
    EXPECT_EQ(WinUtils::GetIEVersion(), 2);
    ASSERT_TRUE(Platform::RegSetString(Platform::HKEY_LOCAL_MACHINE, key, "Version", "6.0.2900"));
    EXPECT_EQ(WinUtils::GetIEVersion(), 6);
    Platform::RegDeleteKey(Platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft");
}

}  // namespace
