// CWADFileSystem: loose files before archives, the two messages, and the unbounded stream
// OpenFile hands out next to the bounded ReadFile.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveBytes.h"
#include "assets/wad/CWADFileSystem.h"
#include "tests/foundation/io/DebugCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::IO::ByteBuffer;
using Tamb::IO::FileStream;
using Vantor::Asset::CWADFileSystem;

std::string ReadRest(FileStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    bytes.resize(stream.ReadBlock(bytes.data(), bytes.size()));
    return bytes;
}

std::string Text(const ByteBuffer& buffer) {
    return buffer.ToString();
}

// A folder with a loose "a.xml" and an archive holding another "a.xml" and more.
class WADFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = VantorTest::MakeScratchDir("wadfs");
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "a.xml", "loose"));
        archiveBytes_ = WadTest::PackedArchive(
            {{"a.xml", "packed"}, {"Gfx\\Ship.tga", "SHIP"}, {"after", "NEXT"}});
        archive_ = dir_ + "data.wad";
        ASSERT_TRUE(VantorTest::WriteFileBytes(archive_, archiveBytes_));
    }

    std::string dir_;
    std::string archive_;
    std::string archiveBytes_;
    CWADFileSystem fs_;
};

TEST_F(WADFileSystemTest, ReportsNoSourceAndNotFoundWithTheirExactTexts) {
    FoundationTest::DebugCapture capture;
    EXPECT_FALSE(fs_.OpenFile("a.xml").IsOpen());
    ByteBuffer out;
    EXPECT_FALSE(fs_.ReadFile("a.xml", out));
    // Each message carries its own line feed before the one the debug output adds.
    EXPECT_EQ(capture.Take(),
              (std::vector<std::string>{
                  "CWADFileSystem::OpenFile  No Source given when trying to open a.xml\n",
                  "CWADFileSystem::OpenFile  No Source given when trying to open a.xml\n"}));
    ASSERT_TRUE(fs_.AddArchive(archive_));
    EXPECT_FALSE(fs_.OpenFile("b.xml").IsOpen());
    EXPECT_FALSE(fs_.ReadFile("b.xml", out));
    EXPECT_EQ(capture.Take(),
              (std::vector<std::string>{"CWADFileSystem::OpenFile  File not found b.xml\n",
                                        "CWADFileSystem::OpenFile  File not found b.xml\n"}));
}

TEST_F(WADFileSystemTest, LooseFilesComeBeforeArchives) {
    ASSERT_TRUE(fs_.AddArchive(archive_));
    fs_.AddDirectory(dir_);
    FileStream loose = fs_.OpenFile("a.xml");
    EXPECT_EQ(ReadRest(loose), "loose");
    ByteBuffer out;
    ASSERT_TRUE(fs_.ReadFile("a.xml", out));
    EXPECT_EQ(Text(out), "loose");
}

TEST_F(WADFileSystemTest, DirectoryWithBackslashAtItsEnd) {
    fs_.AddDirectory(dir_.substr(0, dir_.size() - 1) + "\\");
    FileStream loose = fs_.OpenFile("a.xml");
    EXPECT_EQ(ReadRest(loose), "loose");
}

// OpenFile's stream is the archive file positioned at the member: it runs on into the bytes
// after the member, and its size is the archive's. ReadFile gives exactly the member.
TEST_F(WADFileSystemTest, ArchiveMembersByEitherSeparatorAndCase) {
    ASSERT_TRUE(fs_.AddArchive(archive_));
    FileStream member = fs_.OpenFile("gfx/SHIP.TGA");
    ASSERT_TRUE(member.IsOpen());
    EXPECT_EQ(member.GetSize(), static_cast<std::int64_t>(archiveBytes_.size()));
    char first[8] = {};
    ASSERT_EQ(member.ReadBlock(first, 8), 8u);
    EXPECT_EQ(std::string(first, 8), "SHIPNEXT");

    ByteBuffer out;
    ASSERT_TRUE(fs_.ReadFile("GFX\\ship.tga", out));
    EXPECT_EQ(Text(out), "SHIP");
}

TEST_F(WADFileSystemTest, ArchiveList) {
    EXPECT_FALSE(fs_.AddArchive(dir_ + "missing.wad"));
    ASSERT_TRUE(fs_.AddArchive(archive_));
    // Listed once: a second add of the same path is a success without a second open.
    ASSERT_TRUE(VantorTest::WriteFileBytes(archive_, "broken"));
    EXPECT_TRUE(fs_.AddArchive(archive_));
    ASSERT_TRUE(VantorTest::WriteFileBytes(archive_, archiveBytes_));
    EXPECT_TRUE(fs_.OpenFile("after").IsOpen());
    fs_.RemoveArchive(archive_);
    FoundationTest::DebugCapture capture;
    EXPECT_FALSE(fs_.OpenFile("after").IsOpen());
    EXPECT_EQ(capture.TakeJoined(),
              "CWADFileSystem::OpenFile  No Source given when trying to open after\n");
}

TEST_F(WADFileSystemTest, LaterArchivesAreSearchedWhenEarlierOnesLackTheName) {
    const std::string second = dir_ + "second.wad";
    ASSERT_TRUE(VantorTest::WriteFileBytes(second, WadTest::PackedArchive({{"only2", "two"}})));
    ASSERT_TRUE(fs_.AddArchive(archive_));
    ASSERT_TRUE(fs_.AddArchive(second));
    ByteBuffer out;
    ASSERT_TRUE(fs_.ReadFile("only2", out));
    EXPECT_EQ(Text(out), "two");
}

}  // namespace
