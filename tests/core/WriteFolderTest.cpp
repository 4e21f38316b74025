/*
 * Checks how the folder for written files is chosen: the data folder when a file can be created in
 * it, otherwise the application's own folder below the user's data directory.
 */
#include "core/WriteFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/AppPath.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(WriteFolder, DataFolderWhenWritableElseTheUsersFolder) {
    const std::string scratch = VantorTest::MakeScratchDir("write-folder");
    // This one file does two jobs: it is the path in the last case that is not a folder, and it is
    // the single entry the count after the loop expects.
    ASSERT_TRUE(VantorTest::WriteFileBytes(scratch + "plain-file", "x"));
    struct Case {
        std::string dataFolder;
        std::string expected;
    };
    const Case cases[] = {
        {scratch, scratch},
        // Cannot hold a file: missing, or a file where the folder should be.
        {scratch + "missing/", "/home/u/.local/share/skyrend/"},
        {scratch + "plain-file/", "/home/u/.local/share/skyrend/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tamb::ChooseWriteFolder(c.dataFolder, "/home/u/.local/share", "skyrend"),
                  c.expected)
            << c.dataFolder;
    }
    // The probe leaves nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(WriteFolder, TestBuildsWriteBesideTheExecutable) {
    EXPECT_EQ(Tamb::WritePath("log.txt"), std::string(AppPath("log.txt")));
}

}  // namespace
