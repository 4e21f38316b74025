// The Win32 back ends of shell folders, shortcuts, document types and file versions.
#include "tests/platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/FileVersion.h"
#include "platform/Registry.h"
#include "platform/ShellFolders.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ShellWin32Test, FoldersComeFromTheShell) {
    for (const char* name : {"AppData", "Local AppData", "Desktop", "Programs", "Personal"}) {
        const std::string folder = Platform::GetShellFolder(name, true);
        EXPECT_TRUE(Platform::DirectoryExists(folder)) << name << ": " << folder;
        // Folders come without a trailing backslash, so callers add the separator themselves.
        EXPECT_NE(folder.back(), '\\') << name;
    }
    const std::string shared = Platform::GetShellFolder("Common AppData", true);
    EXPECT_FALSE(shared.empty());
    // With false as the second argument, "AppData" means the folder shared by all users, the same
    // one that "Common AppData" names; with true it is the user's own.
    EXPECT_EQ(shared, Platform::GetShellFolder("AppData", false));
    EXPECT_NE(shared, Platform::GetShellFolder("AppData", true));
    EXPECT_EQ(Platform::GetShellFolder("No Such Folder", true), "");
}

TEST(ShellWin32Test, ShortcutsAreShellLinks) {
    // The Skyrend subfolder is not made here, so CreateShortcut has to create it before it can
    // save the link.
    const std::string folder = VantorTest::MakeScratchDir("links") + "Skyrend";
    ASSERT_TRUE(Platform::CreateShortcut(folder, "Skyrend", "C:/Games/Skyrend/Skyrend.exe",
                                         "C:\\Games\\Skyrend\\skyrend.ico", "--debug"));
    std::string link;
    ASSERT_TRUE(Platform::ReadWholeFile(folder + "/Skyrend.lnk", &link));
    // A shell link starts with its header size and the link class id.
    ASSERT_GT(link.size(), 20u);
    // The header size is 0x4C, stored as four bytes with the lowest first. The explicit length
    // keeps the three zero bytes in the expected string.
    EXPECT_EQ(link.substr(0, 4), std::string("\x4C\0\0\0", 4));
    // The target is kept as ANSI or as UTF-16 text.
    std::string wide;
    // For plain ASCII, UTF-16 with the low byte first is the character followed by a zero byte:
    // "S" becomes 53 00.
    for (char c : std::string("Skyrend.exe")) {
        wide += c;
        wide += '\0';
    }
    EXPECT_TRUE(link.find("Skyrend.exe") != std::string::npos ||
                link.find(wide) != std::string::npos);
    // Made again, it is replaced; bad names are refused.
    EXPECT_TRUE(Platform::CreateShortcut(folder, "Skyrend", "C:\\Other.exe", "", ""));
    // A backslash in the name would point into another folder, so the name is refused; the next
    // call is refused for its empty target.
    EXPECT_FALSE(Platform::CreateShortcut(folder, "a\\b", "C:\\x.exe", "", ""));
    EXPECT_FALSE(Platform::CreateShortcut(folder, "x", "", "", ""));
}

TEST(ShellWin32Test, DocumentTypesLiveUnderTheClassesRoot) {
    using namespace Platform;
    // Registration writes two linked keys: .skm names the type Skyrend.Document, and that key
    // holds the label, the icon and the open command.
    ASSERT_TRUE(RegisterDocumentType("skm", "Skyrend", "C:\\sky.ico", "\"C:\\sky.exe\" \"%1\""));
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, ".skm", ""), "Skyrend.Document");
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "Skyrend.Document", ""), "Skyrend");
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "Skyrend.Document\\DefaultIcon", ""), "C:\\sky.ico");
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "Skyrend.Document\\shell\\open\\command", ""),
              "\"C:\\sky.exe\" \"%1\"");
    // The lookup accepts the extension with or without its dot and ignores letter case in both
    // arguments.
    EXPECT_TRUE(IsDocumentTypeRegistered(".SKM", "skyrend"));
    EXPECT_FALSE(IsDocumentTypeRegistered("skm", "Other"));
    // Unregistering under another program's name is refused and must leave the entry in place,
    // since the next call still succeeds in removing it.
    EXPECT_FALSE(UnregisterDocumentType("skm", "Other"));
    EXPECT_TRUE(UnregisterDocumentType("skm", "Skyrend"));
    EXPECT_FALSE(IsDocumentTypeRegistered("skm", "Skyrend"));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, ".skm"));
}

TEST(ShellWin32Test, FileVersionsAreTheSystemFilesOwn) {
    const std::string system = Platform::GetSystemFolder();
    ASSERT_FALSE(system.empty());
    const auto version = Platform::ReadFileVersion(system + "\\kernel32.dll");
    ASSERT_TRUE(version);
    // The version is packed into 64 bits with the major number in the top 16, so a shift by 48
    // leaves it: 10.0 gives 10.
    EXPECT_GE(*version >> 48, 5u);
    const std::string junk = VantorTest::MakeScratchDir("versions") + "junk.dll";
    // An existing file without version data gives no result, just like a file that does not exist.
    ASSERT_TRUE(VantorTest::WriteFileBytes(junk, "no version here"));
    EXPECT_FALSE(Platform::ReadFileVersion(junk));
    EXPECT_FALSE(Platform::ReadFileVersion(system + "\\no-such-file.dll"));
}

}  // namespace
