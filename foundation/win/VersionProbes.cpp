/*
 * Turns facts about the running system into small version codes, with 0 where nothing is
 * recognised. The decisions lie in functions that see only their arguments, so they can be run on
 * supplied facts; the Get functions at the end feed them the real ones. DirectX is judged by
 * system file versions against a table, Windows by platform and version numbers, and Internet
 * Explorer by two registry strings.
 */
#include "foundation/win/VersionProbes.h"

#include "foundation/text/StringUtils.h"
#include "foundation/win/WinUtils.h"
#include "platform/FileVersion.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace Tamb::CWinUtils {
namespace {

// The running system: on Linux no system folder and no Windows platform; on Windows the real
// versions of the system folder's files and of the system.
class RunningVersionFacts : public IVersionFacts {
public:
    bool HasSystemFolder() override { return !::Platform::GetSystemFolder().empty(); }
    std::optional<std::uint64_t> SystemFileVersion(const std::string& file) override {
        const std::string folder = ::Platform::GetSystemFolder();
        // Without this check the path would be just the file name with its leading backslash,
        // which points at a root folder. The table's names carry that backslash, so the folder is
        // joined without a separator.
        if (folder.empty()) {
            return std::nullopt;
        }
        return ::Platform::ReadFileVersion(folder + file);
    }
    int Platform() override { return IsWindows() ? kPlatformNT : kPlatformOther; }
    int MajorVersion() override { return IsWindows() ? ::Platform::GetOsVersion().major : 0; }
    int MinorVersion() override { return IsWindows() ? ::Platform::GetOsVersion().minor : 0; }

private:
    static bool IsWindows() { return ::Platform::GetOsVersion().name == "Windows"; }
};

struct Row {
    const char* file;
    std::uint64_t atLeast4;  // condition for first part 4 (or any first part when !split)
    std::uint64_t atLeast5;  // condition for first part 5; 0: the row is "at least atLeast4"
    bool split;              // true: the condition depends on the first part (4 or 5)
    std::uint32_t result;
};

constexpr Row kRows[] = {
    {"\\ddraw.dll", MakeVersion(4, 2, 0, 95), 0, false, 0x100},
    {"\\ddraw.dll", MakeVersion(4, 3, 0, 1096), 0, false, 0x200},
    {"\\ddraw.dll", MakeVersion(4, 4, 0, 68), 0, false, 0x300},
    {"\\d3drg8x.dll", MakeVersion(4, 4, 0, 70), 0, false, 0x301},
    {"\\ddraw.dll", MakeVersion(4, 5, 0, 155), 0, false, 0x500},
    {"\\ddraw.dll", MakeVersion(4, 6, 0, 318), 0, false, 0x600},
    {"\\ddraw.dll", MakeVersion(4, 6, 0, 436), 0, false, 0x601},
    {"\\dplayx.dll", MakeVersion(4, 6, 3, 518), 0, false, 0x602},
    // "at least 4.7.0.700, or first part 5 and at least 5.0.2180.1"
    {"\\ddraw.dll", MakeVersion(4, 7, 0, 700), MakeVersion(5, 0, 2180, 1), false, 0x700},
    {"\\dinput.dll", MakeVersion(4, 7, 0, 716), 0, false, 0x701},
    {"\\ddraw.dll", MakeVersion(4, 8, 0, 400), MakeVersion(5, 1, 2258, 400), true, 0x800},
    {"\\d3d8.dll", MakeVersion(4, 8, 1, 881), MakeVersion(5, 1, 2600, 881), true, 0x801},
    {"\\d3d8.dll", MakeVersion(4, 8, 1, 901), MakeVersion(5, 1, 2600, 901), true, 0x802},
    {"\\mpg2splt.ax", MakeVersion(6, 3, 1, 885), 0, false, 0x803},
    {"\\dpnet.dll", MakeVersion(4, 9, 0, 134), MakeVersion(5, 2, 3677, 134), true, 0x804},
};

bool Holds(const Row& row, std::uint64_t version) {
    // The first version part sits in the top 16 bits, so whole versions compare correctly as
    // single integers.
    const auto first = static_cast<std::uint16_t>(version >> 48);
    // The zero test matters for rows without a second limit: otherwise any version starting with 5
    // would pass, even for mpg2splt.ax, which needs 6.3.1.885.
    const bool five = first == 5 && row.atLeast5 != 0 && version >= row.atLeast5;
    if (row.split) {
        return (first == 4 && version >= row.atLeast4) || five;
    }
    return version >= row.atLeast4 || five;
}

}  // namespace

// The object is built on the first call and lives until the program ends, so callers may keep the
// reference.
IVersionFacts& SystemVersionFacts() {
    static RunningVersionFacts facts;
    return facts;
}

std::uint32_t DirectXVersionFrom(IVersionFacts& facts) {
    if (!facts.HasSystemFolder()) {
        return 0;
    }
    std::uint32_t result = 0;
    // There is no early exit: a missing file or a failed row leaves the result so far, and later
    // rows can still raise it.
    for (const Row& row : kRows) {
        const std::optional<std::uint64_t> version = facts.SystemFileVersion(row.file);
        if (version && Holds(row, *version)) {
            result = row.result;
        }
    }
    // The presence of a readable version is enough here; its value is not compared, and it
    // overrides whatever the table gave.
    if (facts.SystemFileVersion("\\d3d9.dll")) {
        result = 0x900;
    }
    return result;
}

int WindowsVersionCode(int platform, int major, int minor) {
    if (platform == kPlatformWin32s) {
        return 1;
    }
    if (platform == kPlatform9x && major == 4) {
        // 4.0 is recognised but has no code of its own.
        return minor == 10 ? 3 : minor == 90 ? 4 : 0;
    }
    if (platform != kPlatformNT) {
        return 0;
    }
    if (major == 3 && minor == 51) {
        return 5;
    }
    if (major == 4 && minor == 0) {
        return 6;
    }
    // The minor number is added to a base code: 5.1 gives 8, and below 6.1 gives 11.
    if (major == 5 && minor <= 2) {
        return 7 + minor;
    }
    if (major == 6 && minor <= 1) {
        return 10 + minor;
    }
    // Everything from 6.2 upwards, such as 10.0, shares code 12; NT versions not matched above,
    // such as 4.1, give 0.
    return major >= 6 ? 12 : 0;
}

int IEVersionFrom(const std::optional<std::string>& version,
                  const std::optional<std::string>& iver) {
    // A present Version string decides alone, even when it is empty; IVer counts only when Version
    // is absent.
    if (version) {
        return static_cast<int>(Strings::ToInt(*version));
    }
    if (!iver || iver->empty()) {
        return 0;
    }
    // IVer holds a code and not a version number, so it is mapped: 101 and 102 both mean 2, and an
    // unlisted code gives 0.
    switch (Strings::ToInt(*iver)) {
        case 103:
            return 3;
        case 102:
        case 101:
            return 2;
        case 100:
            return 1;
        default:
            return 0;
    }
}

std::uint32_t GetDirectXVersion() {
    return DirectXVersionFrom(SystemVersionFacts());
}

int GetWindowsVersion() {
    IVersionFacts& facts = SystemVersionFacts();
    return WindowsVersionCode(facts.Platform(), facts.MajorVersion(), facts.MinorVersion());
}

// Both registry values are read before the decision, so IVer is queried even when Version then
// settles the answer.
int GetIEVersion() {
    const char* key = "SOFTWARE\\Microsoft\\Internet Explorer";
    return IEVersionFrom(Platform::RegGetString(Platform::HKEY_LOCAL_MACHINE, key, "Version"),
                         Platform::RegGetString(Platform::HKEY_LOCAL_MACHINE, key, "IVer"));
}

}  // namespace Tamb::CWinUtils
