// The Win32 back ends of modules and files: DLLs beside the executable, both separators and
// drive letters, binary files.
#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/File.h"
#include "platform/Module.h"
#include "tests/platform/fixture/Answer.h"
#include "tests/support/TestSupport.h"

namespace {

using GetInterfaceFunction = void* (*)();

// Keeps the trailing slash so that a file name can be appended directly: "C:/build/tests.exe"
// gives "C:/build/".
std::string ExecutableFolder() {
    const std::string exe = Platform::ExecutablePath();
    return exe.substr(0, exe.rfind('/') + 1);
}

TEST(ModuleWin32Test, NamesAreDllsBesideTheExecutable) {
    const std::string here = ExecutableFolder();
    // Stops the test here if the folder is too short, since the next line reads its second
    // character.
    ASSERT_GT(here.size(), 3u);
    EXPECT_EQ(here[1], ':') << "a drive path: " << here;
    struct Case {
        std::string name;
        std::string expected;
    };
    // A bare name is placed beside the executable with its case kept, and gets ".dll" only if it
    // has no extension. A name with a drive stays where it is and only has its separators changed.
    // An empty name stays empty and does not become the folder.
    const Case cases[] = {
        {"gfxmain.dll", here + "gfxmain.dll"},
        {"GFXMAIN.DLL", here + "GFXMAIN.DLL"},
        {"ctlmain", here + "ctlmain.dll"},
        {"C:\\games\\x/plug.dll", "C:/games/x/plug.dll"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::ModuleFilePath(c.name), c.expected) << c.name;
    }
}

TEST(ModuleWin32Test, LoadsTheFixtureAndReportsFailures) {
    // Three spellings of one library: as it is, in another case, and without the extension.
    for (const std::string& name :
         {std::string("fixtureplugin.dll"), std::string("FixturePlugin.DLL"),
          std::string("fixtureplugin")}) {
        Platform::ModulePtr module(Platform::LoadLibrary(name));
        ASSERT_TRUE(module) << name << ": " << Platform::ModuleError();
        auto entry = reinterpret_cast<GetInterfaceFunction>(
            Platform::GetProcAddress(module.get(), "GetInterface"));
        ASSERT_NE(entry, nullptr) << Platform::ModuleError();
        EXPECT_EQ(static_cast<ModuleFixture::Answer*>(entry())->Value(), 42);
        EXPECT_EQ(Platform::GetProcAddress(module.get(), "NoSuchEntry"), nullptr);
        // The message has to name the entry that was asked for, so a failed lookup can be traced
        // from the text alone.
        EXPECT_NE(Platform::ModuleError().find("NoSuchEntry"), std::string::npos);
    }
    // A system DLL of the same name elsewhere on the search path must not stand in.
    EXPECT_EQ(Platform::LoadLibrary("kernel32.dll"), nullptr);
    EXPECT_EQ(Platform::LoadLibrary("doesnotexist.dll"), nullptr);
    EXPECT_NE(Platform::ModuleError().find("doesnotexist.dll"), std::string::npos)
        << Platform::ModuleError();
    // The file exists, so finding it succeeds and the failure has to come from its contents.
    const std::string junk = VantorTest::MakeScratchDir("modules") + "junk.dll";
    ASSERT_TRUE(VantorTest::WriteFileBytes(junk, "not a PE file"));
    EXPECT_EQ(Platform::LoadLibrary(junk), nullptr);
    EXPECT_FALSE(Platform::ModuleError().empty());
    EXPECT_NE(Platform::GetProcessModule(), nullptr);
}

class FileWin32Test : public ::testing::Test {
protected:
    // The tests append names straight to dir_, so it has to end with a separator.
    void SetUp() override { dir_ = VantorTest::MakeScratchDir("files"); }
    std::string dir_;
};

TEST_F(FileWin32Test, BothSeparatorsAndAnyCaseReachTheSameFile) {
    ASSERT_TRUE(Platform::CreateDirectories(dir_ + "Gfx\\Sub/Deeper"));
    ASSERT_TRUE(Platform::WriteWholeFile(dir_ + "Gfx/Sub/Ships.tga", "ship"));
    // The file was written with '/' and is looked up with '\\' and then with mixed separators and
    // changed case. Size 4 is the length of "ship".
    for (const std::string& path : {dir_ + "Gfx\\Sub\\Ships.tga", dir_ + "gfx/SUB\\ships.TGA"}) {
        EXPECT_TRUE(Platform::FileExists(path)) << path;
        EXPECT_EQ(Platform::FileSize(path), 4) << path;
    }
    EXPECT_TRUE(Platform::DirectoryExists(dir_ + "gfx\\sub\\"));
    // A folder is not reported as a file, even though the path exists.
    EXPECT_FALSE(Platform::FileExists(dir_ + "gfx\\sub"));
    EXPECT_EQ(Platform::NormalizeSeparators("C:\\a/b\\"), "C:/a/b/");
    // Names come back in the case they were created with, although the folder was asked for in
    // another one, and without "." and "..".
    EXPECT_EQ(Platform::ListDirectory(dir_ + "GFX\\sub"),
              (std::vector<std::string>{"Deeper", "Ships.tga"}));
    // The current folder is a drive path with '/' separators, and can be set back.
    const std::string current = Platform::GetCurrentDirectory();
    ASSERT_GT(current.size(), 2u);
    EXPECT_EQ(current[1], ':');
    EXPECT_EQ(current.find('\\'), std::string::npos);
    // The current folder belongs to the whole process, so it is set back at the end; later tests
    // with relative paths would otherwise look in the scratch folder.
    ASSERT_TRUE(Platform::SetCurrentDirectory(dir_ + "Gfx\\Sub"));
    EXPECT_TRUE(Platform::FileExists("Ships.tga"));
    ASSERT_TRUE(Platform::SetCurrentDirectory(current));
}

TEST_F(FileWin32Test, FilesAreBinaryAndRenamesReplace) {
    // No text-mode translation: line ends and ^Z come back as written.
    const std::string bytes(
        "a\nb\r\nc\x1A"
        "d",
        8);
    // The eight bytes are a, LF, b, CR, LF, c, 1A and d. The literal above is split before the d
    // because d is a hex digit and would be read as part of the escape.
    ASSERT_TRUE(Platform::WriteWholeFile(dir_ + "bin.dat", bytes));
    std::string back;
    ASSERT_TRUE(Platform::ReadWholeFile(dir_ + "bin.dat", &back));
    EXPECT_EQ(back, bytes);
    Platform::File file;
    ASSERT_TRUE(file.Open(dir_ + "bin.dat", Platform::kFileAppend));
    // Append mode starts at the end of the eight bytes. The line feed must be written as one byte,
    // giving 9; text mode would turn it into CR LF and give 10.
    EXPECT_EQ(file.Tell(), 8);
    EXPECT_EQ(file.Write("\n", 1), 1);
    EXPECT_EQ(file.Size(), 9);
    file.Close();
    // A folder is no file; an unknown mode is refused.
    EXPECT_FALSE(Platform::File().Open(dir_, Platform::kFileRead));
    EXPECT_FALSE(Platform::File().Open(dir_ + "bin.dat", 9));
    ASSERT_TRUE(Platform::WriteWholeFile(dir_ + "other.dat", "other"));
    // The target already exists, so reading "other" back from it proves that the old contents were
    // replaced.
    EXPECT_TRUE(Platform::RenameFile(dir_ + "other.dat", dir_ + "bin.dat"));
    ASSERT_TRUE(Platform::ReadWholeFile(dir_ + "bin.dat", &back));
    EXPECT_EQ(back, "other");
    // Deleting under the upper-case name removes the same file, so the second call finds nothing
    // and fails.
    EXPECT_TRUE(Platform::DeleteFile(dir_ + "BIN.DAT"));
    EXPECT_FALSE(Platform::DeleteFile(dir_ + "bin.dat"));
    Platform::File missing;
    // Even the folder is missing here. Open must fail and leave a non-zero error code on the
    // object.
    EXPECT_FALSE(missing.Open(dir_ + "missing\\x.dat", Platform::kFileRead));
    EXPECT_NE(missing.Error(), 0);
}

}  // namespace
