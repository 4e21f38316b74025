/*
 * Pins down the stored form of a chunk: a 16-bit id and a 32-bit payload length, both low byte
 * first, then the payload. Chunks are written to a memory stream and read back in order, and a
 * payload may hold further chunks that are read through a stream opened on the outer one. Cut-off
 * input separates a missing header, which fails, from a missing payload, which yields the bytes
 * that are there.
 */
#include "foundation/io/FileChunk.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/io/MemoryStream.h"

namespace {

using Tamb::IO::ByteBuffer;
using Tamb::IO::FileChunk;
using Tamb::IO::MemoryStream;

TEST(FileChunkTest, LayoutAndRoundTrip) {
    FileChunk chunk(7);
    chunk.AppendHex("AABBCC");
    ByteBuffer bytes;
    MemoryStream out(bytes, 2);
    EXPECT_TRUE(chunk.Write(out));
    EXPECT_EQ(bytes.ToHex(), "070003000000AABBCC");

    FileChunk empty(0xF100);
    // Mode 2 on a buffer that has content appends, so the 6 bytes of the empty chunk follow the
    // first 9.
    MemoryStream out2(bytes, 2);
    empty.Write(out2);
    EXPECT_EQ(bytes.ToHex(),
              "070003000000AABBCC"
              "00F100000000");

    MemoryStream in(bytes, 1);
    FileChunk a;
    ASSERT_TRUE(a.Read(in));
    EXPECT_EQ(a.Id(), 7);
    EXPECT_EQ(a.ToHex(), "AABBCC");
    FileChunk b(3);
    b.AppendU8(1);
    ASSERT_TRUE(b.Read(in));
    EXPECT_EQ(b.Id(), 0xF100);
    EXPECT_TRUE(b.IsEmpty()) << "reading replaces the payload";
    EXPECT_FALSE(b.Read(in)) << "nothing left";
}

TEST(FileChunkTest, NestedChunksReadThroughTheirOwnStream) {
    FileChunk inner(2);
    inner.AppendU32(0x01020304);
    FileChunk outer(1);
    outer.AppendChunk(inner);
    outer.AppendChunk(FileChunk(9));
    EXPECT_EQ(outer.ToHex(),
              "02000400000004030201"
              "090000000000");

    MemoryStream s;
    outer.OpenStream(s);
    FileChunk first;
    ASSERT_TRUE(first.Read(s));
    EXPECT_EQ(first.Id(), 2);
    EXPECT_EQ(first.U32At(0), 0x01020304u);
    FileChunk second;
    ASSERT_TRUE(second.Read(s));
    EXPECT_EQ(second.Id(), 9);
}

TEST(FileChunkTest, TruncatedInput) {
    struct Case {
        const char* hex;
        bool ok;
        const char* payload;
        bool eof;
    };
    const Case cases[] = {
        {"0700", false, "", true},                 // header cut short
        {"070003000000AABB", true, "AABB", true},  // payload cut short: what is there
        {"0700FFFFFFFF01", true, "01", true},      // a hostile length allocates nothing huge
        {"0700FFFFFFFF", true, "", true},
        {"070000000000", true, "", false},
    };
    for (const Case& c : cases) {
        const ByteBuffer bytes{std::string_view(c.hex)};
        MemoryStream in(bytes.Data(), bytes.Size(), 1);
        FileChunk chunk;
        EXPECT_EQ(chunk.Read(in), c.ok) << c.hex;
        EXPECT_EQ(chunk.ToHex(), c.payload) << c.hex;
        // The end flag tells of a read that came up short, not of the position: the last row uses
        // up its 6 bytes exactly and leaves it clear.
        EXPECT_EQ(in.IsEOF(), c.eof) << c.hex;
    }
}

}  // namespace
