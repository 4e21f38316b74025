// WADFile: reading archives from memory and from disk, name lookup, and archives built to break
// the reader (counts, name lengths, offsets and sizes that point past the data).
#include <gtest/gtest.h>

#include <string>

#include "ArchiveBytes.h"
#include "assets/wad/WADFile.h"
#include "foundation/io/ByteBuffer.h"
#include "tests/foundation/io/DebugCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::IO::ByteBuffer;
using Tamb::IO::MemoryStream;
using Vantor::Asset::WADFile;
using WadTest::ArchiveBytes;
using WadTest::PackedArchive;

// Sizes the string from the stream, then shrinks it to what ReadBlock really delivered, so a short
// read shows up as a mismatch in the caller's comparison instead of as trailing zero bytes.
std::string ReadAll(MemoryStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    bytes.resize(stream.ReadBlock(bytes.data(), bytes.size()));
    return bytes;
}

enum class Source { Memory, Disk };

// The same archive bytes opened from a buffer or from a file.
class WADFileSourceTest : public ::testing::TestWithParam<Source> {
protected:
    // Leaves wad_ open on the same bytes for either parameter, so the tests below state one
    // expectation for both sources. The file write is checked with EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    bool Open(const std::string& bytes) {
        if (GetParam() == Source::Memory) {
            buffer_ = ByteBuffer(bytes.data(), bytes.size());
            return wad_.OpenFromMemory(buffer_);
        }
        const std::string path = VantorTest::MakeScratchDir("wadfile") + "test.wad";
        EXPECT_TRUE(VantorTest::WriteFileBytes(path, bytes));
        return wad_.Open(path);
    }

    // Declared before wad_, so it is destroyed after it and a memory archive's bytes outlive the
    // reader.
    ByteBuffer buffer_;
    WADFile wad_;
};

TEST_P(WADFileSourceTest, ReadsDirectoryAndMembers) {
    ASSERT_TRUE(Open(PackedArchive({{"data\\font.igf", "FONT"}, {"a.xml", "<x/>\n"}, {"e", ""}})));
    ASSERT_EQ(wad_.EntryCount(), 3);
    EXPECT_EQ(wad_.EntryName(0), "data\\font.igf");
    EXPECT_EQ(wad_.EntryName(1), "a.xml");
    // Member data starts right after the directory: 23 header bytes and a 4-byte count make 27,
    // each of the three entries takes 16 bytes besides its name, and the names take 13, 5 and 1.
    // That puts FONT at 94 and a.xml at 98.
    EXPECT_EQ(wad_.EntryOffset(0), 27u + 3 * 16 + 13 + 5 + 1);
    EXPECT_EQ(wad_.EntryOffset("a.xml"), wad_.EntryOffset(0) + 4);
    EXPECT_EQ(wad_.EntrySize("A.XML"), 5u);
    EXPECT_EQ(wad_.TotalSize(), 9u);
    // Only an archive opened by path has a path to report; this is the one expectation here that
    // differs between the sources.
    EXPECT_EQ(wad_.ArchivePath().empty(), GetParam() == Source::Memory);

    // One member at a time: a disk archive's members share one buffer.
    MemoryStream font = wad_.OpenEntry(0);
    ASSERT_TRUE(font.IsOpen());
    EXPECT_EQ(ReadAll(font), "FONT");
    EXPECT_TRUE(font.IsEOF() || font.Tell() == 4);
    MemoryStream xml = wad_.OpenEntry(wad_.FindEntry("a.xml"));
    EXPECT_EQ(ReadAll(xml), "<x/>\n");
    // An empty member is an open, empty stream, not a failure.
    MemoryStream empty = wad_.OpenEntry(2);
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST_P(WADFileSourceTest, EmptyArchiveOpensAndFindsNothing) {
    // With no entries the archive is 27 bytes long, the header and a count of zero. The count is
    // present, so the directory is complete rather than truncated.
    ASSERT_TRUE(Open(ArchiveBytes({})));
    EXPECT_EQ(wad_.EntryCount(), 0);
    EXPECT_EQ(wad_.FindEntry("a.xml"), -1);
    EXPECT_EQ(wad_.TotalSize(), 0u);
    EXPECT_FALSE(wad_.IsDirectoryTruncated());
}

TEST_P(WADFileSourceTest, OutOfRangeIndexesGiveEmptyResults) {
    ASSERT_TRUE(Open(PackedArchive({{"a", "1"}})));
    // One entry makes 0 the only valid index. The list tries -1, which FindEntry returns for an
    // unknown name, the first index past the end, and one far beyond it.
    for (const int index : {-1, 1, 1000}) {
        EXPECT_EQ(wad_.EntryName(index), "") << index;
        EXPECT_EQ(wad_.EntryOffset(index), 0u) << index;
        EXPECT_EQ(wad_.EntrySize(index), 0u) << index;
        EXPECT_FALSE(wad_.OpenEntry(index).IsOpen()) << index;
    }
    // The lookups by name give zero for an unknown name as well, so a zero size alone can't tell a
    // missing member from an empty one; FindEntry can.
    EXPECT_EQ(wad_.EntrySize("missing"), 0u);
    EXPECT_EQ(wad_.EntryOffset("missing"), 0u);
}

// Members whose offset and size leave the archive are never read, on disk or in memory, and a
// size of 4 GB allocates nothing.
TEST_P(WADFileSourceTest, MembersOutsideTheArchiveGiveClosedStreams) {
    FoundationTest::DebugCapture capture;
    const std::string data = "0123456789";
    // Four entries with one-letter names put the data at 27 + 4 * 17 = 95, and ten data bytes end
    // the archive at 105. Member a ends exactly there and must still open, while b runs from 100
    // to 106, one byte too far. For c, offset plus size wraps to 0x10 in 32 bits, so the bounds
    // check must not add them in that width.
    const std::uint32_t dataAt = 27 + 4 * (16 + 1);
    ASSERT_TRUE(Open(ArchiveBytes(
        {{"a", dataAt, 10}, {"b", dataAt + 5, 6}, {"c", 0xFFFFFFF0u, 0x20}, {"d", 0, 0xFFFFFFFFu}},
        data)));
    MemoryStream whole = wad_.OpenEntry(0);
    EXPECT_EQ(ReadAll(whole), data);
    // Empties the capture, so that the text compared below holds only the three refusals.
    capture.Take();
    for (const int index : {1, 2, 3}) {
        EXPECT_FALSE(wad_.OpenEntry(index).IsOpen()) << index;
    }
    EXPECT_EQ(capture.TakeJoined(),
              "WADFile::OpenEntry b lies outside the archive|"
              "WADFile::OpenEntry c lies outside the archive|"
              "WADFile::OpenEntry d lies outside the archive");
    // The sum is 4294967343, which no longer fits in 32 bits. It adds up the sizes the directory
    // states, including those of members that can't be opened.
    EXPECT_EQ(wad_.TotalSize(), 10u + 6 + 0x20 + 0xFFFFFFFFull);
}

INSTANTIATE_TEST_SUITE_P(BothSources, WADFileSourceTest,
                         ::testing::Values(Source::Memory, Source::Disk), [](const auto& info) {
                             // Gives the two instances readable test names in place of gtest's
                             // default numbering.
                             return info.param == Source::Memory ? "Memory" : "Disk";
                         });

TEST(WADFileTest, NamesMatchWithoutCaseAndWithEitherSeparator) {
    const std::string bytes =
        PackedArchive({{"data\\font.igf", "1"}, {"Data/Font.IGF", "2"}, {"x", "3"}});
    ByteBuffer buffer(bytes.data(), bytes.size());
    WADFile wad;
    ASSERT_TRUE(wad.OpenFromMemory(buffer));
    // Case and the kind of separator are ignored, but nothing else is: a missing last letter, a
    // trailing space or a dropped separator must all give -1, and so must the empty name.
    const std::pair<const char*, int> cases[] = {
        {"DATA\\FONT.IGF", 0},  // the first of two equal names wins
        {"data/font.igf", 0},    {"dAtA\\fOnT.iGf", 0}, {"X", 2}, {"data\\font.ig", -1},
        {"data\\font.igf ", -1}, {"datafont.igf", -1},  {"", -1},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(wad.FindEntry(name), index) << name;
    }
}

// Broken and hostile directories: no over-read, no allocation beyond the data, no hang.
TEST(WADFileTest, HostileDirectoriesAreReadOnlyAsFarAsTheDataGoes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
        int entries;
        bool truncated;
        const char* message;
    };
    // Builds 23 filler bytes as the header, a count of 1, a name length of 0xFFFFFFFF and only
    // three bytes of name. Such a length has to be checked against the 34 bytes there are before
    // it is used to allocate or to advance.
    std::string hugeName(23, 'h');
    WadTest::PutU32(hugeName, 1);
    WadTest::PutU32(hugeName, 0xFFFFFFFFu);
    hugeName += "abc";
    // Only data shorter than the 23-byte header fails to open; a damaged directory opens and is
    // flagged as truncated. An entry that has begun but is cut counts in EntryCount, though not in
    // the number the message gives, hence one entry next to "after 0 of 1". Where the data stops
    // exactly between entries, as after the first of 4294967295, no partial entry is added.
    const Case cases[] = {
        {"shorter than the header", std::string(22, 'h'), false, 0, false, "open from stream"},
        {"no entry count", std::string(25, 'h'), true, 0, true,
         "WADFile::Open entry count missing"},
        {"four billion entries, one present", ArchiveBytes({{"a", 0, 0}}, "", 0xFFFFFFFFu), true, 1,
         true, "WADFile::Open directory truncated after 1 of 4294967295 entries"},
        {"entry cut inside its offset", ArchiveBytes({{"ab", 0, 0}}).substr(0, 27 + 4 + 2 + 2),
         true, 1, true, "WADFile::Open directory truncated after 0 of 1 entries"},
        {"name length of 4 GB", hugeName, true, 1, true,
         "WADFile::Open directory truncated after 0 of 1 entries"},
        {"exact end after the last entry", ArchiveBytes({{"a", 0, 0}}), true, 1, false, ""},
    };
    for (const Case& c : cases) {
        FoundationTest::DebugCapture capture;
        ByteBuffer buffer(c.bytes.data(), c.bytes.size());
        WADFile wad;
        EXPECT_EQ(wad.OpenFromMemory(buffer), c.opens) << c.what;
        EXPECT_EQ(wad.EntryCount(), c.entries) << c.what;
        EXPECT_EQ(wad.IsDirectoryTruncated(), c.truncated) << c.what;
        EXPECT_EQ(capture.TakeJoined(), c.message) << c.what;
        // The results don't matter here; opening each entry, cut ones included, must simply come
        // back without reading outside the buffer.
        for (int i = 0; i < wad.EntryCount(); ++i) {
            wad.OpenEntry(i);
        }
    }
}

TEST(WADFileTest, ACutEntryKeepsItsNameWithMissingValuesZero) {
    const std::string bytes = ArchiveBytes({{"name", 7, 9}});
    // Twelve bytes follow the name, so removing ten leaves two bytes of the offset. The entry must
    // report 0, not a value pieced together from those two.
    ByteBuffer buffer(bytes.data(), bytes.size() - 10);  // offset's last byte and beyond gone
    WADFile wad;
    ASSERT_TRUE(wad.OpenFromMemory(buffer));
    ASSERT_EQ(wad.EntryCount(), 1);
    EXPECT_EQ(wad.EntryName(0), "name");
    EXPECT_EQ(wad.EntryOffset(0), 0u);
    EXPECT_EQ(wad.EntrySize(0), 0u);
    // EntryCount includes the cut entry and CompleteEntryCount leaves it out, so comparing the two
    // tells a caller whether the last entry can be relied on.
    EXPECT_EQ(wad.CompleteEntryCount(), 0);
}

TEST(WADFileTest, FailuresToOpen) {
    FoundationTest::DebugCapture capture;
    WADFile wad;
    // A missing archive fails quietly.
    EXPECT_FALSE(wad.Open(VantorTest::MakeScratchDir("wadfile") + "missing.wad"));
    Tamb::IO::MemoryStream closed;
    EXPECT_FALSE(wad.Open(closed));
    // The capture has been running since before the first attempt, so finding this message alone
    // also proves that the missing file reported nothing.
    EXPECT_EQ(capture.TakeJoined(), "WADFile::Open stream is not good");
}

TEST(WADFileTest, ReopeningReplacesTheArchive) {
    const std::string first = PackedArchive({{"one", "1"}});
    const std::string second = PackedArchive({{"two", "22"}});
    const std::string dir = VantorTest::MakeScratchDir("wadfile");
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "first.wad", first));
    ByteBuffer buffer(second.data(), second.size());
    WADFile wad;
    ASSERT_TRUE(wad.Open(dir + "first.wad"));
    // Switches the same object from disk to memory without a Close; the steps further down go the
    // other way. In both directions the names and the path of the previous archive must be gone.
    ASSERT_TRUE(wad.OpenFromMemory(buffer));
    EXPECT_EQ(wad.FindEntry("one"), -1);
    EXPECT_EQ(wad.ArchivePath(), "");
    EXPECT_FALSE(wad.IsGood());  // the first archive's file is let go
    ASSERT_TRUE(wad.OpenFromMemory(buffer));
    ASSERT_TRUE(wad.Open(dir + "first.wad"));
    EXPECT_EQ(wad.FindEntry("two"), -1);
    MemoryStream one = wad.OpenEntry(wad.FindEntry("one"));
    EXPECT_EQ(ReadAll(one), "1");
    EXPECT_EQ(wad.ArchivePath(), dir + "first.wad");
}

TEST(WADFileTest, ClosedMemoryArchiveHandsOutNothing) {
    const std::string bytes = PackedArchive({{"a", "1"}});
    ByteBuffer buffer(bytes.data(), bytes.size());
    WADFile wad;
    ASSERT_TRUE(wad.OpenFromMemory(buffer));
    // The buffer is still alive at this point, so a closed stream from OpenEntry shows that Close
    // itself dropped the entries or the data, not that the bytes went away.
    wad.Close();
    EXPECT_FALSE(wad.OpenEntry(0).IsOpen());
}

}  // namespace
