// Shell folders, shortcuts and document types the freedesktop way. The test main points the
// XDG variables at a scratch folder.
#include <sys/stat.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/ShellFolders.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Platform;

// Checks where shell folders lie, what CreateShortcut writes, and how a document type is
// registered and removed again. The expected folders are built from the XDG variables and HOME,
// which Env reads, giving an empty string for an unset variable. The tests look into the written
// files themselves, not only at the return values.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Trailing slashes go, so that "/applications" can be appended without doubling one: "/a//" gives
// "/a". The root "/" and an empty path stay as they are.
std::string NoSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

TEST(ShellFoldersTest, FoldersFollowTheXdgVariables) {
    const std::string data = NoSlash(Env("XDG_DATA_HOME"));
    // The value is compared as one path, so it has to name a single folder and not a
    // colon-separated list.
    const std::string shared = NoSlash(Env("XDG_DATA_DIRS"));
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(CreateDirectories(Env("XDG_CONFIG_HOME")));
    ASSERT_TRUE(VantorTest::WriteFileBytes(
        Env("XDG_CONFIG_HOME") + "/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"/tmp/elsewhere/Schreibtisch\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"));
    struct Case {
        const char* name;
        bool perUser;
        std::string expected;
    };
    // Names ignore case. A "Common" name gives the shared folder even with perUser true, while
    // plain "AppData" follows the flag. A shared desktop and an unknown name give an empty string.
    const Case cases[] = {
        {"AppData", true, data},
        {"appdata", false, shared},
        {"Common AppData", true, shared},
        {"Programs", true, data + "/applications"},
        {"Common Programs", true, shared + "/applications"},
        {"Desktop", true, "/tmp/elsewhere/Schreibtisch"},
        {"My Music", true, Env("HOME") + "/Musik"},
        {"Desktop", false, ""},
        {"No Such Folder", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetShellFolder(c.name, c.perUser), c.expected) << c.name;
    }
}

TEST(ShellFoldersTest, ShortcutsAreExecutableDesktopEntries) {
    const std::string folder = VantorTest::MakeScratchDir("shortcuts") + "Group";
    ASSERT_TRUE(CreateShortcut(folder, "Skyrend", "/opt/my games/skyrend", "/opt/icon.png",
                               "-window 100%"));
    const std::string file = folder + "/Skyrend.desktop";
    const std::string entry = VantorTest::ReadFileBytes(file);
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // The program is quoted because of its space, and the percent sign is doubled because a single
    // one starts a field code in desktop entries.
    EXPECT_NE(entry.find("Exec=\"/opt/my games/skyrend\" -window 100%%\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Path=/opt/my games\n"), std::string::npos);
    EXPECT_NE(entry.find("Icon=/opt/icon.png\n"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);

    // A name cannot add keys or leave the folder.
    ASSERT_TRUE(CreateShortcut(folder, "Evil\nExec=rm", "/bin/true", "", ""));
    // Copied as it is, the newline would start a second Exec line. It may stay in the file name
    // but not in the text of the entry.
    EXPECT_EQ(VantorTest::ReadFileBytes(folder + "/Evil\nExec=rm.desktop").find("\nExec=rm"),
              std::string::npos);
    EXPECT_FALSE(CreateShortcut(folder, "../escape", "/bin/true", "", ""));
    EXPECT_FALSE(CreateShortcut(folder, "x", "", "", ""));
}

TEST(ShellFoldersTest, DocumentTypesRegisterAndUnregister) {
    EXPECT_FALSE(IsDocumentTypeRegistered(".sky", "Skyrend Level"));
    ASSERT_TRUE(
        RegisterDocumentType(".sky", "Skyrend Level", "/opt/icon.png", "\"/opt/skyrend\" \"%1\""));
    // The dot and the case of the extension make no difference: ".sky" was registered, and "SKY"
    // finds it.
    EXPECT_TRUE(IsDocumentTypeRegistered("SKY", "Skyrend Level"));
    EXPECT_FALSE(IsDocumentTypeRegistered("txt", "Skyrend Level"));
    const std::string data = NoSlash(Env("XDG_DATA_HOME"));
    const std::string entry =
        VantorTest::ReadFileBytes(data + "/applications/vantor-skyrend-level.desktop");
    // The quoted "%1" becomes a bare %f, the desktop entry code for one file.
    EXPECT_NE(entry.find("Exec=\"/opt/skyrend\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-skyrend-level;\n"), std::string::npos);
    const std::string mime =
        VantorTest::ReadFileBytes(data + "/mime/packages/vantor-skyrend-level.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.sky\"/>"), std::string::npos);
    EXPECT_TRUE(UnregisterDocumentType("sky", "Skyrend Level"));
    EXPECT_FALSE(IsDocumentTypeRegistered("sky", "Skyrend Level"));
    EXPECT_FALSE(UnregisterDocumentType("sky", "Skyrend Level"));
    EXPECT_FALSE(RegisterDocumentType("a/b", "X", "", "x"));
    EXPECT_FALSE(RegisterDocumentType("", "X", "", "x"));
}

}  // namespace
