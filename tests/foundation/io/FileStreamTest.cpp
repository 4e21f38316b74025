/*
 * Exercises a file stream that reads ahead through a 256-byte buffer, checking that this buffering
 * stays invisible: counts, positions and later writes must follow what the caller has consumed.
 * The tests write a file of known bytes, open it in a numbered mode (1 read, 2 create or truncate,
 * 3 read and write an existing file, 4 append, 5 shared read), then compare results with those
 * bytes. Copies of a stream share one open file, its position and its closing.
 */
#include "foundation/io/FileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using Tamb::IO::FileStream;

std::string Pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        // The factor 7 is odd, so 256 neighbouring bytes all differ and a read shifted by less
        // than that shows up; the sequence then repeats. It starts 3, 10, 17.
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

class FileStreamTest : public ::testing::Test {
protected:
    std::string dir_ = VantorTest::MakeScratchDir("filestream");
    std::string Write(const std::string& name, const std::string& bytes) {
        // The name is appended as it stands, so dir_ has to bring its own separator.
        const std::string path = dir_ + name;
        EXPECT_TRUE(VantorTest::WriteFileBytes(path, bytes));
        return path;
    }
};

TEST_F(FileStreamTest, ReadsAcrossTheReadAheadBoundaries) {
    const std::string bytes = Pattern(1000);
    const std::string path = Write("pattern.bin", bytes);
    // Sequences of read sizes that cross the 256-byte buffer in every way: served from the
    // buffer, partly from it, refilled, and larger than it (bypassing it).
    const std::vector<std::vector<std::size_t>> sequences = {
        {1, 255, 1, 256, 257, 230},
        {256, 256, 256, 232},
        {100, 300, 100, 500},
        {3, 700, 2, 295},
        {999, 1},
        {1000},
        {255, 2, 254, 489},
    };
    for (const auto& sizes : sequences) {
        FileStream f(path, 1);
        ASSERT_TRUE(f.IsGood());
        std::size_t at = 0;
        for (std::size_t size : sizes) {
            std::string got(size, '\0');
            ASSERT_EQ(f.ReadBlock(got.data(), size), size) << "at " << at;
            EXPECT_EQ(got, bytes.substr(at, size)) << "at " << at;
            EXPECT_FALSE(f.IsEOF());
            at += size;
            EXPECT_EQ(f.Tell(), static_cast<std::int64_t>(at));
        }
        // The sizes in each sequence add up to 1000, so this read starts exactly at the end.
        // Reaching the end is not enough to set the flag; asking for a byte beyond it is.
        char extra = 0;
        EXPECT_EQ(f.ReadBlock(&extra, 1), 0u);
        EXPECT_TRUE(f.IsEOF());
    }
}

TEST_F(FileStreamTest, ShortReadsSetTheEndFlag) {
    struct Case {
        std::size_t fileSize;
        std::size_t skip;
        std::size_t ask;
        std::size_t got;
    };
    const Case cases[] = {
        {3, 0, 4, 3},         {300, 250, 100, 50}, {300, 0, 400, 300},
        {600, 100, 600, 500}, {256, 0, 256, 256},  {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string bytes = Pattern(c.fileSize);
        const std::string path = Write("short.bin", bytes);
        FileStream f(path, 1);
        std::string skipped(c.skip, '\0');
        ASSERT_EQ(f.ReadBlock(skipped.data(), c.skip), c.skip);
        std::string got(c.ask, '\0');
        EXPECT_EQ(f.ReadBlock(got.data(), c.ask), c.got) << c.fileSize << "/" << c.ask;
        EXPECT_EQ(got.substr(0, c.got), bytes.substr(c.skip, c.got));
        // Asking for 100 bytes with 50 left returns 50 and sets the flag, while 256 of 256 leaves
        // it clear.
        EXPECT_EQ(f.IsEOF(), c.got < c.ask);
    }
    FileStream f(Write("three.bin", "abc"), 1);
    // Three bytes cannot fill four, so the typed read gives 0 and not a value made of the part it
    // got.
    EXPECT_EQ(f.ReadU32(), 0u);
    EXPECT_TRUE(f.IsEOF());
}

TEST_F(FileStreamTest, ModesAndTheirLimits) {
    const std::string path = Write("modes.txt", "hello");
    {
        FileStream reader(path, 1);
        EXPECT_EQ(reader.WriteU8('x'), 0u) << "mode 1 writes nothing";
        EXPECT_EQ(reader.ReadU8(), 'h');
    }
    {
        FileStream writer(dir_ + "fresh.txt", 2);
        ASSERT_TRUE(writer.IsGood());
        EXPECT_EQ(writer.ReadU8(), 0);
        EXPECT_TRUE(writer.IsEOF()) << "mode 2 cannot read";
        // The count includes the added \r\n: 3 + 2 = 5.
        EXPECT_EQ(writer.WriteLine("one"), 5u);
    }
    EXPECT_EQ(VantorTest::ReadFileBytes(dir_ + "fresh.txt"), "one\r\n");
    {
        FileStream truncating(path, 2);
        EXPECT_EQ(truncating.WriteBlock("A", 1), 1u);
    }
    EXPECT_EQ(VantorTest::ReadFileBytes(path), "A");
    {
        FileStream appender(path, 4);
        // Mode 4 starts at the end of the existing "A", hence position 1, and creates a file that
        // is missing.
        EXPECT_EQ(appender.Tell(), 1);
        appender.WriteBlock("BC", 2);
        FileStream creator(dir_ + "appended-new.txt", 4);
        ASSERT_TRUE(creator.IsGood());
        creator.WriteBlock("new", 3);
    }
    EXPECT_EQ(VantorTest::ReadFileBytes(path), "ABC");
    EXPECT_EQ(VantorTest::ReadFileBytes(dir_ + "appended-new.txt"), "new");
    {
        FileStream shared(path, 5);
        ASSERT_TRUE(shared.IsGood());
        EXPECT_EQ(shared.ReadU8(), 'A');
    }
    FileStream missing;
    EXPECT_FALSE(missing.Open(dir_ + "nope.txt", 1));
    EXPECT_NE(missing.LastError(), 0);
    EXPECT_FALSE(missing.IsGood());
    EXPECT_FALSE(FileStream(dir_ + "nope.txt", 3).IsGood()) << "mode 3 needs an existing file";
    EXPECT_FALSE(FileStream(path, 9).IsGood()) << "unknown mode";
}

TEST_F(FileStreamTest, WritesAfterBufferedReadsLandAtTheLogicalPosition) {
    const std::string path = Write("rw.bin", Pattern(600));
    {
        FileStream f(path, 3);
        ASSERT_TRUE(f.IsGood());
        // Bytes 3 and 10 combine low byte first to 0x0A03.
        EXPECT_EQ(f.ReadU16(), static_cast<std::uint16_t>((Pattern(2)[0] & 0xFF) |
                                                          ((Pattern(2)[1] & 0xFF) << 8)));
        // The read-ahead pulled the file pointer 256 bytes on; the write must go to offset 2.
        EXPECT_EQ(f.WriteBlock("XY", 2), 2u);
        EXPECT_EQ(f.Tell(), 4);
        // After the write, reading continues at offset 4, whose untouched byte is 4 * 7 + 3 = 31.
        EXPECT_EQ(f.ReadU8(), static_cast<std::uint8_t>(Pattern(5)[4]));
    }
    std::string expected = Pattern(600);
    expected[2] = 'X';
    expected[3] = 'Y';
    EXPECT_EQ(VantorTest::ReadFileBytes(path), expected);
}

TEST_F(FileStreamTest, SeekTellAndSize) {
    const std::string bytes = Pattern(500);
    FileStream f(Write("seek.bin", bytes), 1);
    EXPECT_EQ(f.GetSize(), 500);
    f.ReadU8();
    // A relative seek counts from the 1 byte consumed, not from where the read-ahead left the file
    // pointer.
    EXPECT_EQ(f.Seek(0, 1), 1);
    EXPECT_EQ(f.Seek(300, 0), 300);
    EXPECT_EQ(f.ReadU8(), static_cast<std::uint8_t>(bytes[300]));
    // Reading the byte at 300 moved the position to 301, and 301 - 101 = 200.
    EXPECT_EQ(f.Seek(-101, 1), 200);
    EXPECT_EQ(f.ReadU8(), static_cast<std::uint8_t>(bytes[200]));
    EXPECT_EQ(f.Seek(0, 2), 500);
    EXPECT_EQ(f.Tell(), 500);
    EXPECT_EQ(f.ReadU8(), 0);
    EXPECT_TRUE(f.IsEOF());
    f.Close();
    // A closed stream still answers: positions are -1, the mode is 0 and flushing reports failure.
    EXPECT_EQ(f.Tell(), -1);
    EXPECT_EQ(f.Seek(0, 0), -1);
    EXPECT_EQ(f.Mode(), 0);
    EXPECT_FALSE(f.Flush());
}

TEST_F(FileStreamTest, CopiesShareOneFile) {
    const std::string bytes = Pattern(20);
    FileStream a(Write("shared.bin", bytes), 1);
    a.ReadU8();
    FileStream b = a;
    // The position is shared too: a took byte 0, b gets byte 1, and a goes on with byte 2.
    EXPECT_EQ(b.ReadU8(), static_cast<std::uint8_t>(bytes[1]));
    EXPECT_EQ(a.ReadU8(), static_cast<std::uint8_t>(bytes[2]));
    EXPECT_FALSE(a.Open(dir_ + "shared.bin", 1)) << "a second open of an open stream fails";
    b.Close();
    EXPECT_FALSE(a.IsGood()) << "closing one copy closes the shared file";
}

TEST_F(FileStreamTest, PathsWithEitherSeparatorAndWidePaths) {
    Write("sep.txt", "ok");
    std::string backslashed = dir_ + "sep.txt";
    for (char& c : backslashed) {
        if (c == '/') {
            c = '\\';
        }
    }
    FileStream f(backslashed, 1);
    ASSERT_TRUE(f.IsGood());
    EXPECT_EQ(f.ReadU8(), 'o');
    // Each char becomes one wide character, which gives the same path as long as dir_ is plain
    // ASCII.
    FileStream wide(std::wstring(dir_.begin(), dir_.end()) + L"sep.txt", 1);
    ASSERT_TRUE(wide.IsGood());
    EXPECT_EQ(wide.ReadU8(), 'o');
    EXPECT_GE(wide.Handle(), 0);
    FileStream wideShared(std::wstring(dir_.begin(), dir_.end()) + L"sep.txt", 5);
    EXPECT_FALSE(wideShared.IsGood()) << "wide paths take modes 1 to 4";
}

}  // namespace
