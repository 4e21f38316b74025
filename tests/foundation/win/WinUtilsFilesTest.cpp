// CWinUtils on files, folders and the registry stand-in: nested directories, XDG folders,
// desktop entries and MIME packages (checked with desktop-file-validate when installed), usage
// counters and uninstall entries. Everything lives in the test's scratch XDG folders.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "foundation/win/WinUtils.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

namespace WinUtils = Tamb::CWinUtils;
using VantorTest::MakeScratchDir;
using VantorTest::ReadFileBytes;

// Runs desktop-file-validate on an entry; true when it is valid or the tool is missing.
::testing::AssertionResult ValidDesktopEntry(const std::string& file) {
    const std::string tool = Platform::FindProgram("desktop-file-validate");
    // A missing tool counts as success, so these tests also pass on machines without it; only the
    // text checks around the calls apply then.
    if (tool.empty()) {
        return ::testing::AssertionSuccess();
    }
    std::string output;
    int exitCode = 0;
    if (!Platform::RunAndCapture({tool, file}, &output, &exitCode)) {
        return ::testing::AssertionFailure() << "cannot run " << tool;
    }
    // Both signs count: a non-zero exit code, or the word "error" in the output even when the tool
    // exits with 0.
    if (exitCode != 0 || output.find("error") != std::string::npos) {
        return ::testing::AssertionFailure() << file << ":\n" << output;
    }
    return ::testing::AssertionSuccess();
}

std::string DataHome() {
    // The variable must be set before this is called, since a std::string cannot be built from a
    // null pointer.
    return std::getenv("XDG_DATA_HOME");
}

TEST(WinUtilsFilesTest, CreateSubDirMakesEveryLevelAndKeepsTheCurrentDirectory) {
    // The scratch path ends with a slash, so names are appended to it directly; the comparison
    // with the current directory further down adds that slash back.
    const std::string root = MakeScratchDir("subdir");
    const std::string before = Platform::GetCurrentDirectory();

    // Forward slashes, backslashes, a trailing separator and quotes.
    EXPECT_TRUE(WinUtils::CreateSubDir(root + "a/b/c"));
    EXPECT_TRUE(Platform::DirectoryExists(root + "a/b/c"));
    EXPECT_TRUE(WinUtils::CreateSubDir(root + "a\\b\\d\\"));
    EXPECT_TRUE(Platform::DirectoryExists(root + "a/b/d"));
    EXPECT_TRUE(WinUtils::CreateSubDir("\"" + root + "q/r\""));
    EXPECT_TRUE(Platform::DirectoryExists(root + "q/r"));
    // The current directory belongs to the whole process, so a call that left it changed would
    // shift every relative path used afterwards.
    EXPECT_EQ(Platform::GetCurrentDirectory(), before);

    // Existing levels are entered, not recreated: what is inside survives.
    ASSERT_TRUE(VantorTest::WriteFileBytes(root + "a/b/keep.txt", "x"));
    EXPECT_TRUE(WinUtils::CreateSubDir(root + "a/b/e"));
    EXPECT_EQ(ReadFileBytes(root + "a/b/keep.txt"), "x");

    // Relative paths are taken from the current directory, level by level.
    ASSERT_TRUE(Platform::SetCurrentDirectory(root));
    EXPECT_TRUE(WinUtils::CreateSubDir("rel/one/two"));
    EXPECT_TRUE(Platform::DirectoryExists(root + "rel/one/two"));
    EXPECT_EQ(Platform::GetCurrentDirectory() + "/", root);
    ASSERT_TRUE(Platform::SetCurrentDirectory(before));

    // A level that is a file cannot be entered or created: false, directory unchanged.
    ASSERT_TRUE(VantorTest::WriteFileBytes(root + "file", "x"));
    EXPECT_FALSE(WinUtils::CreateSubDir(root + "file/below"));
    EXPECT_FALSE(Platform::DirectoryExists(root + "file/below"));
    EXPECT_EQ(Platform::GetCurrentDirectory(), before);
}

TEST(WinUtilsFilesTest, ShellFoldersAreTheXdgFolders) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "XDG folders; the shell folders of Windows are tested in "
                        "platform/win32/ShellWin32Test.cpp";
    }
    // The flag chooses between the user's own folder (true) and the one for all users (false).
    // Found folders come back with a trailing slash, an unknown name as an empty string.
    EXPECT_EQ(WinUtils::GetShellFolder("AppData", true), DataHome() + "/");
    EXPECT_EQ(WinUtils::GetShellFolder("Programs", true), DataHome() + "/applications/");
    EXPECT_EQ(WinUtils::GetShellFolder("AppData", false),
              std::string(std::getenv("XDG_DATA_DIRS")) + "/");
    EXPECT_EQ(WinUtils::GetShellFolder("NoSuchFolder", true), "");

    // ProgramFilesDir has an answer without any registry value, while MediaPath stays empty until
    // one is written below. The stored text has no trailing slash; the answer gains one.
    EXPECT_EQ(WinUtils::GetWindowsPath("ProgramFilesDir"), "/opt/");
    EXPECT_EQ(WinUtils::GetWindowsPath("MediaPath"), "");
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion";
    ASSERT_TRUE(Platform::RegCreateKey(Platform::HKEY_LOCAL_MACHINE, key));
    ASSERT_TRUE(Platform::RegSetString(Platform::HKEY_LOCAL_MACHINE, key, "MediaPath",
                                       "/usr/share/sounds"));
    EXPECT_EQ(WinUtils::GetWindowsPath("MediaPath"), "/usr/share/sounds/");
    // Only the value is removed, so that a later lookup of MediaPath finds nothing again, as at
    // the start of this test.
    Platform::RegDeleteValue(Platform::HKEY_LOCAL_MACHINE, key, "MediaPath");
}

TEST(WinUtilsFilesTest, ShortcutsAreValidDesktopEntries) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "desktop entries; Windows shortcuts are .lnk files, tested in "
                        "platform/win32/ShellWin32Test.cpp";
    }
    const std::string folder = MakeScratchDir("links");
    // The space in the folder name is what makes quoting necessary: unquoted, the Exec line would
    // be split after "My".
    const std::string target = folder + "My Game/skyrend";
    ASSERT_TRUE(WinUtils::CreateSubDir(folder + "My Game"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(target, "#!/bin/sh\n"));

    ASSERT_TRUE(WinUtils::CreateShortcut(folder, "Skyrend", target, folder + "icon.png", 0,
                                         "--demo --seed 100%"));
    const std::string entry = ReadFileBytes(folder + "Skyrend.desktop");
    // A percent sign starts a field code in an Exec line, so a literal one is doubled: "100%" is
    // written as "100%%". The program is quoted, while the arguments follow as they were given.
    EXPECT_NE(entry.find("Exec=\"" + target + "\" --demo --seed 100%%\n"), std::string::npos)
        << entry;
    // The working folder is the target's folder without its last slash. It stands unquoted despite
    // the space, because Path is a plain string and not a command line.
    EXPECT_NE(entry.find("Path=" + folder + "My Game\n"), std::string::npos) << entry;
    EXPECT_TRUE(ValidDesktopEntry(folder + "Skyrend.desktop"));

    // An empty icon and empty arguments are allowed, and the entry must still be valid. The final
    // true selects the user's own applications folder.
    ASSERT_TRUE(WinUtils::CreateProgramsShortcut("Skyrend", target, "", 0, "", true));
    EXPECT_TRUE(ValidDesktopEntry(DataHome() + "/applications/Skyrend.desktop"));
    EXPECT_TRUE(WinUtils::CreateProgramGroup("Skyrend Tools", true));
    EXPECT_TRUE(Platform::DirectoryExists(DataHome() + "/applications/Skyrend Tools"));

    // The desktop folder comes from user-dirs.dirs; all users have none.
    const std::string desktop = MakeScratchDir("desktop");
    // The configuration folder may not exist yet, and it has to before user-dirs.dirs can be
    // written into it.
    ASSERT_TRUE(Platform::CreateDirectories(std::getenv("XDG_CONFIG_HOME")));
    // substr drops the trailing slash of the scratch path, giving the usual form of a line in
    // user-dirs.dirs.
    ASSERT_TRUE(VantorTest::WriteFileBytes(
        std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
        "XDG_DESKTOP_DIR=\"" + desktop.substr(0, desktop.size() - 1) + "\"\n"));
    EXPECT_TRUE(WinUtils::CreateDesktopShortcut("Skyrend", target, "", 0, true));
    EXPECT_TRUE(ValidDesktopEntry(desktop + "Skyrend.desktop"));
    EXPECT_FALSE(WinUtils::CreateDesktopShortcut("Skyrend", target, "", 0, false));

    // The name becomes part of a file name, so "../escape" would put the entry outside the given
    // folder. It is refused, as is an empty name.
    EXPECT_FALSE(WinUtils::CreateShortcut(folder, "../escape", target, "", 0, ""));
    EXPECT_FALSE(WinUtils::CreateShortcut(folder, "", target, "", 0, ""));
}

TEST(WinUtilsFilesTest, DocumentTypesAreMimePackagesWithAnOpeningEntry) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "MIME packages; Windows document types are tested in "
                        "platform/win32/ShellWin32Test.cpp";
    }
    // Both file names come from the type's name, not from its extension: "Skyrend Level" becomes
    // "skyrend-level", lower case with a hyphen for the space.
    const std::string mime = DataHome() + "/mime/packages/vantor-skyrend-level.xml";
    const std::string entry = DataHome() + "/applications/vantor-skyrend-level.desktop";
    EXPECT_FALSE(WinUtils::IsDocumentTypeRegistered(".sky", "Skyrend Level"));
    // Unregistering a type that is not there answers false, which sets it apart from a real
    // removal later in this test.
    EXPECT_FALSE(WinUtils::UnregisterDocumentType(".sky", "Skyrend Level"));

    ASSERT_TRUE(WinUtils::RegisterDocumentType(".sky", "Skyrend Level", "/opt/skyrend/icon.png",
                                               "\"/opt/skyrend/Skyrend\" \"%1\""));
    // The extension matches whatever its case, but the type name has to agree too: the same
    // extension with another name is not taken as registered.
    EXPECT_TRUE(WinUtils::IsDocumentTypeRegistered(".SKY", "Skyrend Level"));
    EXPECT_FALSE(WinUtils::IsDocumentTypeRegistered(".sky", "Other Type"));
    EXPECT_NE(ReadFileBytes(mime).find("<glob pattern=\"*.sky\"/>"), std::string::npos);
    const std::string text = ReadFileBytes(entry);
    EXPECT_NE(text.find("MimeType=application/x-skyrend-level;"), std::string::npos) << text;
    // The Windows placeholder "%1" turns into %f, the desktop entry code for a single file. Its
    // quotes go away, because field codes must not stand inside quotes, while the program keeps
    // its own.
    EXPECT_NE(text.find("Exec=\"/opt/skyrend/Skyrend\" %f"), std::string::npos) << text;
    EXPECT_TRUE(ValidDesktopEntry(entry));
    // The globs2 file is made by update-mime-database, so it can be expected only where that
    // program is installed.
    if (!Platform::FindProgram("update-mime-database").empty()) {
        // The database was refreshed and now knows the glob.
        EXPECT_NE(ReadFileBytes(DataHome() + "/mime/globs2").find("application/x-skyrend-level"),
                  std::string::npos);
    }

    EXPECT_TRUE(WinUtils::UnregisterDocumentType(".sky", "Skyrend Level"));
    EXPECT_FALSE(WinUtils::IsDocumentTypeRegistered(".sky", "Skyrend Level"));
    // Registration wrote two files, and both have to go: a leftover entry would still offer to
    // open a type that no longer exists.
    EXPECT_FALSE(Platform::FileExists(mime));
    EXPECT_FALSE(Platform::FileExists(entry));
    EXPECT_FALSE(WinUtils::RegisterDocumentType("", "Skyrend Level", "", "x %1"));
}

TEST(WinUtilsFilesTest, UsageCountsCountUpAndDownToDeletion) {
    const auto root = Platform::HKEY_LOCAL_MACHINE;
    const std::string key = "Software\\CountTest";
    // The answer true means that no use is left, so a counter that does not exist gives true as
    // well.
    EXPECT_TRUE(WinUtils::DecrementUsageCount("CountTest", "Shared", false));  // missing
    EXPECT_EQ(WinUtils::IncrementUsageCount("CountTest", "Shared", false), 1);
    // The count is stored as text. A new counter starts at 1 with the first increment.
    EXPECT_EQ(Platform::RegGetString(root, key, "Shared").value_or(""), "1");
    EXPECT_EQ(WinUtils::IncrementUsageCount("CountTest", "Shared", false), 2);
    // The second value is there for the deletion checks below: it keeps the key alive after Shared
    // has gone.
    EXPECT_EQ(WinUtils::IncrementUsageCount("CountTest", "Other", false), 1);
    // Per user is a separate counter.
    EXPECT_EQ(WinUtils::IncrementUsageCount("CountTest", "Shared", true), 1);

    // From 2 down to 1: a use remains, so the answer is false and the value stays.
    EXPECT_FALSE(WinUtils::DecrementUsageCount("CountTest", "Shared", false));
    EXPECT_EQ(Platform::RegGetString(root, key, "Shared").value_or(""), "1");
    // At 1: the value goes, the key stays while another value lives in it.
    EXPECT_TRUE(WinUtils::DecrementUsageCount("CountTest", "Shared", false));
    EXPECT_FALSE(Platform::RegGetValue(root, key, "Shared"));
    EXPECT_TRUE(Platform::RegKeyExists(root, key));
    EXPECT_TRUE(WinUtils::DecrementUsageCount("CountTest", "Other", false));
    // Other was the last value, so the key is deleted along with it and no empty key remains.
    EXPECT_FALSE(Platform::RegKeyExists(root, key));

    // A 32-bit value counts too.
    ASSERT_TRUE(Platform::RegCreateKey(root, key));
    // The counter is stored as a number this time, not as text; 4 is read and 5 comes back.
    ASSERT_TRUE(Platform::RegSetDword(root, key, "Number", 4));
    EXPECT_EQ(WinUtils::IncrementUsageCount("CountTest", "Number", false), 5);
    Platform::RegDeleteKey(root, key);
    // The per-user counter was raised to 1 and never lowered, so its key has to be removed here by
    // hand.
    Platform::RegDeleteKey(Platform::HKEY_CURRENT_USER, key);
}

TEST(WinUtilsFilesTest, UninstallEntriesAreMadeAnew) {
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Skyrend";
    const auto root = Platform::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(WinUtils::WriteUninstallEntry("Skyrend", "Skyrend 0.1", "/opt/skyrend/uninstall"));
    // This extra value is planted between the two writes. Its absence afterwards shows that the
    // second write starts from a fresh key and does not merge into the old one.
    ASSERT_TRUE(Platform::RegSetString(root, key, "Leftover", "x"));
    ASSERT_TRUE(WinUtils::WriteUninstallEntry("Skyrend", "Skyrend 0.2", "/opt/skyrend/remove"));
    EXPECT_EQ(Platform::RegGetString(root, key, "DisplayName").value_or(""), "Skyrend 0.2");
    EXPECT_EQ(Platform::RegGetString(root, key, "UninstallString").value_or(""),
              "/opt/skyrend/remove");
    EXPECT_FALSE(Platform::RegGetValue(root, key, "Leftover"));
    // A name cannot reach another key.
    EXPECT_FALSE(WinUtils::WriteUninstallEntry("..\\..\\Run", "x", "y"));
    // The name is the last part of the key's path, so an empty one would leave the entry without a
    // key of its own below Uninstall.
    EXPECT_FALSE(WinUtils::WriteUninstallEntry("", "x", "y"));
}

TEST(WinUtilsFilesTest, RemoveChar) {
    EXPECT_EQ(WinUtils::RemoveChar("1, 2, 3", ' '), "1,2,3");
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold only "a".
    EXPECT_EQ(WinUtils::RemoveChar(std::string("a\0b", 3), '\0'), "ab");
    EXPECT_EQ(WinUtils::RemoveChar("", 'x'), "");
}

}  // namespace
