// The file layer: separators, case fallback, open modes and folder creation.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/support/TestSupport.h"

namespace {

using Platform::File;

// Runs the file functions against real files in a scratch folder that SetUp prepares for each
// test. It holds one file below two folders, all with mixed-case names, so that tests can ask for
// them in another case or with backslashes. Most checks go through the Platform functions, while
// the test support functions write and read bytes independently of them. Failures are expected as
// return values: false, or -1 where a size, count or position is returned.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = VantorTest::MakeScratchDir("files");
        ASSERT_TRUE(Platform::CreateDirectories(dir_ + "Gfx/Sub"));
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "Gfx/Sub/Ships.tga", "ship"));
    }
    // Ends with a separator, since the tests append names to it directly.
    std::string dir_;
};

TEST_F(FileTest, MapsSeparatorsAndMatchesComponentsWithoutCase) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"Gfx/Sub/Ships.tga", "Gfx/Sub/Ships.tga"},
        {"Gfx\\Sub\\Ships.tga", "Gfx/Sub/Ships.tga"},
        {"gfx\\sub\\SHIPS.TGA", "Gfx/Sub/Ships.tga"},
        {"GFX/sub/", "Gfx/Sub/"},
        // A missing file keeps its own case; only the existing folders are matched.
        {"gfx/sub/New.txt", "Gfx/Sub/New.txt"},
        {"gfx/Missing/x/Y.txt", "Gfx/Missing/x/Y.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::MapPath(dir_ + c.path), dir_ + c.expected) << c.path;
    }
    // Works on the text alone, so none of these folders has to exist. A separator at the end is
    // kept.
    EXPECT_EQ(Platform::NormalizeSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(Platform::MapPath(""), "");
}

TEST_F(FileTest, OpensThroughMappedNames) {
    EXPECT_TRUE(Platform::FileExists(dir_ + "GFX\\SUB\\ships.TGA"));
    EXPECT_TRUE(Platform::DirectoryExists(dir_ + "gfx\\sub"));
    // A folder exists under this name, but it does not count as a file.
    EXPECT_FALSE(Platform::FileExists(dir_ + "gfx\\sub"));
    EXPECT_EQ(Platform::FileSize(dir_ + "gfx/sub/ships.tga"), 4);
    File file;
    ASSERT_TRUE(file.Open(dir_ + "gfx\\sub\\SHIPS.tga", Platform::kFileRead));
    char bytes[8] = {};
    // Asks for 8 bytes and gets the 4 the file has; a short read is not an error.
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "ship");
    // Writing a new file into a case-mismatched folder lands in the existing folder.
    std::string got;
    ASSERT_TRUE(Platform::WriteWholeFile(dir_ + "GFX/SUB/Out.bin", "abc"));
    EXPECT_TRUE(Platform::ReadWholeFile(dir_ + "Gfx/Sub/Out.bin", &got));
    EXPECT_EQ(got, "abc");
}

TEST_F(FileTest, OpenModesAllowWhatTheyPromise) {
    const std::string path = dir_ + "modes.bin";
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, "0123456789"));
    struct Case {
        int mode;
        bool canRead;
        bool canWrite;
        std::int64_t sizeAfterOpen;
        std::int64_t positionAfterOpen;
    };
    const Case cases[] = {
        {Platform::kFileRead, true, false, 10, 0},
        {Platform::kFileReadShared, true, false, 10, 0},
        {Platform::kFileReadWrite, true, true, 10, 0},
        {Platform::kFileAppend, false, true, 10, 10},
        {Platform::kFileWrite, false, true, 0, 0},
    };
    // The file is written anew for each mode, because kFileWrite empties it on opening and the
    // writes below change its content.
    for (const Case& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(path, "0123456789"));
        File file;
        ASSERT_TRUE(file.Open(path, c.mode)) << c.mode;
        EXPECT_EQ(file.Size(), c.sizeAfterOpen) << c.mode;
        EXPECT_EQ(file.Tell(), c.positionAfterOpen) << c.mode;
        char byte = 0;
        // The comparison covers both outcomes: a mode without read access must return something
        // other than 1, and the write below follows the same rule.
        EXPECT_EQ(file.Read(&byte, 1) == 1, c.canRead) << c.mode;
        EXPECT_EQ(file.Write("x", 1) == 1, c.canWrite) << c.mode;
    }
}

TEST_F(FileTest, AppendCreatesAndSeekMoves) {
    const std::string path = dir_ + "log.txt";
    for (const char* line : {"one\r\n", "two\r\n"}) {
        // A new File for each line: the first pass creates the log, the second finds it and adds
        // to its end.
        File file;
        ASSERT_TRUE(file.Open(path, Platform::kFileAppend));
        EXPECT_EQ(file.Write(line, 5), 5);
    }
    // The carriage returns come back unchanged and are not doubled, so no line ending is
    // translated.
    EXPECT_EQ(VantorTest::ReadFileBytes(path), "one\r\ntwo\r\n");
    File file;
    ASSERT_TRUE(file.Open(path, Platform::kFileRead));
    // The second argument is the origin: 2 counts from the end, 10 - 5 = 5, and 1 from the current
    // position, 5 + 1 = 6.
    EXPECT_EQ(file.Seek(-5, 2), 5);
    EXPECT_EQ(file.Seek(1, 1), 6);
    // An unknown origin fails and leaves the position at 6, which is why the next read starts at
    // the "w" of "two".
    EXPECT_EQ(file.Seek(0, 7), -1);
    char bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "wo\r\n");
    EXPECT_EQ(file.Read(bytes, 4), 0);  // at the end
}

TEST_F(FileTest, FailuresAreResults) {
    // The same object is used throughout, so a failed Open must leave it ready for another try.
    File file;
    EXPECT_FALSE(file.Open(dir_ + "missing.bin", Platform::kFileRead));
    EXPECT_NE(file.Error(), 0);
    EXPECT_FALSE(file.Open(dir_ + "missing.bin", 9));            // unknown mode
    EXPECT_FALSE(file.Open(dir_ + "Gfx", Platform::kFileRead));  // a folder is no file
    // Without an open file the result is -1, which differs from the 0 returned at the end of a
    // file.
    EXPECT_EQ(file.Read(nullptr, 4), -1);
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_EQ(file.Size(), -1);
    ASSERT_TRUE(file.Open(dir_ + "Gfx/Sub/Ships.tga", Platform::kFileRead));
    // A second Open is refused; it does not close the current file and start over.
    EXPECT_FALSE(file.Open(dir_ + "Gfx/Sub/Ships.tga", Platform::kFileRead));  // already open
    EXPECT_EQ(Platform::FileSize(dir_ + "nothing"), -1);
    EXPECT_FALSE(Platform::DeleteFile(dir_ + "nothing"));
    std::string bytes;
    EXPECT_FALSE(Platform::ReadWholeFile(dir_ + "nothing", &bytes));
}

TEST_F(FileTest, CreatesEveryMissingLevel) {
    EXPECT_TRUE(Platform::CreateDirectories(dir_ + "a\\b\\c\\"));
    EXPECT_TRUE(Platform::DirectoryExists(dir_ + "a/b/c"));
    // "A/B" is matched to the existing "a/b", so only "d" is new. The listing further down would
    // show more than "c" if a second tree had been made.
    EXPECT_TRUE(Platform::CreateDirectories(dir_ + "A/B/c/d"));  // existing levels any case
    EXPECT_TRUE(Platform::DirectoryExists(dir_ + "a/b/c/d"));
    // An existing folder counts as success, so callers need not check first.
    EXPECT_TRUE(Platform::CreateDirectory(dir_ + "a"));  // exists already
    // A file in the way is a failure, not a folder.
    EXPECT_FALSE(Platform::CreateDirectories(dir_ + "Gfx/Sub/Ships.tga/x"));
    EXPECT_EQ(Platform::ListDirectory(dir_ + "A/B"), std::vector<std::string>{"c"});
    // Removes only the last level; its parents stay.
    EXPECT_TRUE(Platform::RemoveDirectory(dir_ + "a/b/c/d"));
    EXPECT_FALSE(Platform::DirectoryExists(dir_ + "a/b/c/d"));
}

}  // namespace
