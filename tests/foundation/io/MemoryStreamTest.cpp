/*
 * Checks streams over memory: reading caller-owned bytes in place, writing to a buffer of their
 * own or to the end of a given one, and viewing a buffer. One shared routine writes typed values
 * through the common stream interface, closes the stream, then reads them back in the same order,
 * for memory and for a file, so both kinds must keep to the same rules. The remaining tests cover
 * line splitting and length prefixes larger than the data.
 */
#include "foundation/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::IO::ByteBuffer;
using Tamb::IO::IIOStream;
using Tamb::IO::MemoryStream;

TEST(MemoryStreamTest, ReadsAtTheEnd) {
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i);
    }
    MemoryStream s(data.data(), data.size(), 1);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.Seek(95, 0), 95);
    std::uint8_t out[10] = {};
    EXPECT_EQ(s.ReadBlock(out, 10), 5u);
    EXPECT_EQ(out[4], 99);
    EXPECT_TRUE(s.IsEOF());
    EXPECT_EQ(s.Tell(), 100);
    // Position 100, right behind the last byte, is allowed; 101 is refused and leaves the position
    // alone.
    EXPECT_EQ(s.Seek(101, 0), -1);
    EXPECT_EQ(s.Tell(), 100);
    EXPECT_EQ(s.Seek(-1, 1), 99);
    EXPECT_EQ(s.ReadBlock(out, 1), 1u);
    EXPECT_FALSE(s.IsEOF()) << "a complete read clears the end flag";
    EXPECT_EQ(s.Seek(-101, 2), -1);
    EXPECT_EQ(s.Seek(0, 2), 100);
    EXPECT_EQ(*s.Data(), 0);
    // The pointer lies in the caller's own array: this kind of stream reads in place, so the array
    // has to outlive it.
    EXPECT_EQ(s.Current(), data.data() + 100);
    EXPECT_EQ(s.WriteBlock("x", 1), 0u) << "a read stream takes no writes";
    EXPECT_FALSE(s.Open(data.data(), 10, 1)) << "opening while data is attached fails";
    s.Close();
    EXPECT_EQ(s.Tell(), -1);
    EXPECT_EQ(s.Seek(0, 0), -1);
    EXPECT_EQ(s.ReadBlock(out, 1), 0u);
    EXPECT_TRUE(s.IsEOF());
    EXPECT_FALSE(MemoryStream(nullptr, 5, 1).IsOpen());
}

TEST(MemoryStreamTest, WritesToOwnOrTargetBuffer) {
    MemoryStream own(nullptr, 0, 2);
    ASSERT_TRUE(own.IsGood());
    for (int i = 0; i < 1000; ++i) {
        own.WriteU8(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(own.Tell(), 1000);
    EXPECT_EQ(own.GetSize(), 1000);
    EXPECT_EQ(own.Data()[999], static_cast<std::uint8_t>(999));
    // A writing stream offers no read pointer and refuses seeks; Tell gives the bytes held so far.
    EXPECT_EQ(own.Current(), nullptr);
    EXPECT_EQ(own.Seek(0, 0), -1);
    ByteBuffer copy;
    own.CopyTo(copy);
    EXPECT_EQ(copy.Size(), 1000u);
    std::uint8_t b = 0;
    EXPECT_EQ(own.ReadBlock(&b, 1), 0u);

    ByteBuffer target = ByteBuffer(std::string_view("AA"));
    {
        MemoryStream s(target, 2);
        s.WriteU16(0x0201);
        EXPECT_EQ(s.Tell(), 3) << "the target's bytes count";
    }
    EXPECT_EQ(target.ToHex(), "AA0102");

    MemoryStream reader(target, 1);
    target.Clear();  // reads a copy, so the source may change
    EXPECT_EQ(reader.ReadU8(), 0xAA);
    ByteBuffer view = ByteBuffer(std::string_view("0102"));
    MemoryStream viewer;
    EXPECT_FALSE(viewer.OpenView(view, 2));
    ASSERT_TRUE(viewer.OpenView(view, 5));
    EXPECT_EQ(viewer.ReadU16(), 0x0201) << "a shared-read view reads";
    ByteBuffer empty;
    // The copy holds the whole content from the start, although the read above moved the position
    // to 2.
    viewer.CopyTo(empty);
    EXPECT_EQ(empty.ToHex(), "0102");
}

// Typed values written by one stream and read back by the other, through memory and a file.
void RoundTrip(IIOStream& out, const std::function<std::unique_ptr<IIOStream>()>& reopen) {
    out.WriteU8(0xFE);
    out.WriteU16(0xBEEF);
    out.WriteU32(0xDEADBEEF);
    out.WriteU64(0x0123456789ABCDEFull);
    out.WriteI32(-5);
    out.WriteLong(-6);
    out.WriteF32(1.5f);
    // The explicit length keeps the zero byte in the string; a plain literal would end at "a".
    out.WriteString(std::string("a\0b", 3));
    out.WriteCString("cstr");
    out.WriteCString(nullptr);
    out.WriteWString(L"w\u00FC");
    out.WriteLine("line one");
    out.WriteLine(std::string());
    // Closing comes before reopening: the memory variant copies the buffer when it opens, and the
    // file is opened anew by path.
    out.Close();
    auto in = reopen();
    EXPECT_EQ(in->ReadU8(), 0xFE);
    EXPECT_EQ(in->ReadU16(), 0xBEEF);
    EXPECT_EQ(in->ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(in->ReadU64(), 0x0123456789ABCDEFull);
    EXPECT_EQ(in->ReadI32(), -5);
    EXPECT_EQ(in->ReadLong(), -6);
    EXPECT_EQ(in->ReadF32(), 1.5f);
    EXPECT_EQ(in->ReadString(), std::string("a\0b", 3));
    char buffer[16];
    // The count includes the zero byte, so "cstr" gives 5 and the null pointer, written as an
    // empty string, gives 1.
    EXPECT_EQ(in->ReadCString(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "cstr");
    EXPECT_EQ(in->ReadCString(buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(in->ReadWString(), L"w\u00FC");
    std::string line;
    EXPECT_TRUE(in->ReadLine(line));
    EXPECT_EQ(line, "line one");
    EXPECT_TRUE(in->ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(in->ReadLine(line));
    // At the end typed reads yield zero, so the end flag is what tells this from a stored 0.
    EXPECT_EQ(in->ReadF32(), 0.0f);
    EXPECT_TRUE(in->IsEOF());
}

TEST(MemoryStreamTest, TypedValuesRoundTrip) {
    ByteBuffer bytes;
    MemoryStream out(bytes, 2);
    RoundTrip(out, [&] { return std::make_unique<MemoryStream>(bytes, 1); });

    const std::string path = VantorTest::MakeScratchDir("typed") + "typed.bin";
    Tamb::IO::FileStream file(path, 2);
    RoundTrip(file, [&] { return std::make_unique<Tamb::IO::FileStream>(path, 1); });
}

TEST(MemoryStreamTest, LineReading) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;  // each ReadLine(string) that returns true
    };
    const Case cases[] = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"a\rb\n", {"a\rb"}},
        {"x\r", {"x"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"r\r\r\n", {"r\r"}},
    };
    // A line ends at \n or at the end of the data, and one \r before that is dropped: "r\r\r\n"
    // gives "r\r". A \r elsewhere stays. Empty data gives no line, while a lone \n gives an empty
    // one.
    for (const Case& c : cases) {
        MemoryStream s(c.bytes.data(), c.bytes.size(), 1);
        std::string line;
        for (const std::string& expected : c.lines) {
            ASSERT_TRUE(s.ReadLine(line)) << c.bytes;
            EXPECT_EQ(line, expected);
        }
        EXPECT_FALSE(s.ReadLine(line)) << c.bytes;
    }

    const std::string text = "abcdef\r\ngh";
    MemoryStream s(text.data(), text.size(), 1);
    // Room for three characters and the zero byte, which is why "abc" comes back from "abcdef".
    char small[4];
    EXPECT_TRUE(s.ReadLine(small, sizeof small));
    EXPECT_STREQ(small, "abc") << "the rest of the long line is consumed";
    EXPECT_TRUE(s.ReadLine(small, sizeof small));
    EXPECT_STREQ(small, "gh");

    // 16-bit lines drop every carriage return.
    const char wide[] = {'a', 0, '\r', 0, 'b', 0, '\n', 0, 'c', 0};
    MemoryStream w(wide, sizeof wide, 1);
    std::wstring wline;
    EXPECT_TRUE(w.ReadLine(wline));
    EXPECT_EQ(wline, L"ab");
    EXPECT_TRUE(w.ReadLine(wline));
    EXPECT_EQ(wline, L"c");
    EXPECT_FALSE(w.ReadLine(wline));
}

TEST(MemoryStreamTest, CorruptLengthPrefixesReadWhatIsThere) {
    const std::string bytes = std::string("\xFF\xFF\xFF\xFF", 4) + "abc";
    MemoryStream s(bytes.data(), bytes.size(), 1);
    EXPECT_EQ(s.ReadString(), "abc");
    EXPECT_TRUE(s.IsEOF());
    MemoryStream w(bytes.data(), bytes.size(), 1);
    // The 3 bytes left make one whole 16-bit character; the odd byte cannot form a second.
    EXPECT_EQ(w.ReadWString().size(), 1u);
    EXPECT_TRUE(w.IsEOF());
    char small[2];
    const std::string c = "xyz";
    MemoryStream cs(c.data(), c.size(), 1);
    EXPECT_EQ(cs.ReadCString(small, sizeof small), 2u);
    EXPECT_STREQ(small, "x");
}

}  // namespace
