/*
 * Checks the byte buffer by comparing its contents as hex text after each operation. Most tests
 * run a table of cases, each on a fresh buffer, and look at the return value, the bytes left
 * behind and the reported message. The size in use and the capacity of the array are separate:
 * several tests depend on which operations change one, the other or both. Offsets that do not fit
 * are reported and leave the contents unchanged.
 */
#include "foundation/io/ByteBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/foundation/io/DebugCapture.h"

namespace {

using Tamb::IO::ByteBuffer;

// The string_view chooses the constructor that parses hex digits, so "0102" gives two bytes, not
// four characters.
ByteBuffer Hex(const char* text) {
    return ByteBuffer(std::string_view(text));
}

TEST(ByteBufferTest, AppendsLittleEndianAndNetworkOrder) {
    ByteBuffer b = Hex("0102");
    // Plain appends store the low byte first, 04 03, and the network variants the high byte first,
    // 03 04.
    b.AppendU16(0x0304);
    b.AppendU16NetworkOrder(0x0304);
    EXPECT_EQ(b.ToHex(), "010204030304");

    ByteBuffer w;
    w.AppendU32(0x11223344);
    w.AppendI32(-2);
    w.AppendU32NetworkOrder(0x11223344);
    w.AppendU64(0x0102030405060708ull);
    w.AppendU8(0xAB);
    EXPECT_EQ(w.ToHex(), "44332211FEFFFFFF112233440807060504030201AB");
    // Appends grow to exactly the length needed.
    EXPECT_EQ(w.Capacity(), w.Size());

    // AppendString and AppendWString put a 32-bit length in front, AppendText does not. The wide
    // length counts characters, not bytes: 2 is followed by the four bytes E4 00 5A 00.
    ByteBuffer s;
    s.AppendString("ab");
    s.AppendWString(L"\u00E4Z");
    s.AppendText("x");
    EXPECT_EQ(s.ToHex(),
              "020000006162"
              "02000000E4005A00"
              "78");
}

TEST(ByteBufferTest, ConstructionAndCopies) {
    EXPECT_EQ(ByteBuffer(3).ToHex(), "000000");
    // A null pointer gives an empty buffer whatever length is passed.
    EXPECT_TRUE(ByteBuffer(nullptr, 4).IsEmpty());
    EXPECT_TRUE(ByteBuffer("ab", 0).IsEmpty());
    ByteBuffer original = Hex("A1B2C3");
    // Raises the capacity above the three bytes in use; without it the capacity check on the copy
    // could not fail.
    original.Reserve(10);
    ByteBuffer copy(original);
    EXPECT_EQ(copy.ToHex(), "A1B2C3");
    EXPECT_EQ(copy.Capacity(), 3u);  // copies allocate exactly the bytes in use
    copy.SetByteAt(0, 0);
    EXPECT_EQ(original.ByteAt(0), 0xA1);
    ByteBuffer assigned;
    assigned = original;
    EXPECT_TRUE(assigned.Equals(original));
}

TEST(ByteBufferTest, CheckedAccessReportsAndLeavesBufferAlone) {
    FoundationTest::DebugCapture capture;
    struct Case {
        const char* what;
        std::function<std::uint64_t(ByteBuffer&)> op;
        std::uint64_t result;
        const char* after;  // buffer contents afterwards
        const char* message;
    };
    // The lambdas in the table refer to this array, so it has to be declared outside them and live
    // as long as the cases.
    const std::uint8_t two[2] = {0xEE, 0xFF};
    // All cases start from the five bytes 00 11 22 33 44. An access is valid if its last byte
    // still fits: four bytes at 1 end exactly at 5, at 2 they would end at 6. A refused read
    // returns 0 and a refused write changes nothing, not even the bytes that would fit. Some
    // network-order calls report under the name of the plain method, so the expected names differ
    // from the calls.
    const Case cases[] = {
        {"U32At(1)", [](ByteBuffer& b) { return b.U32At(1); }, 0x44332211, "0011223344", ""},
        {"U32At(2)", [](ByteBuffer& b) { return b.U32At(2); }, 0, "0011223344",
         "ByteBuffer::U32At Index zu hoch (2 > 5)"},
        {"U32NetworkOrderAt(1)", [](ByteBuffer& b) { return b.U32NetworkOrderAt(1); }, 0x11223344,
         "0011223344", ""},
        {"U32NetworkOrderAt(3)", [](ByteBuffer& b) { return b.U32NetworkOrderAt(3); }, 0,
         "0011223344", "ByteBuffer::U32At Index zu hoch (3 > 5)"},
        {"U16At(3)", [](ByteBuffer& b) { return b.U16At(3); }, 0x4433, "0011223344", ""},
        {"U16At(4)", [](ByteBuffer& b) { return b.U16At(4); }, 0, "0011223344",
         "ByteBuffer::U16At Index zu hoch (4 > 5)"},
        {"U16NetworkOrderAt(4)", [](ByteBuffer& b) { return b.U16NetworkOrderAt(4); }, 0,
         "0011223344", "ByteBuffer::U16NetworkOrderAt Index zu hoch (4 > 5)"},
        {"ByteAt(5)", [](ByteBuffer& b) { return b.ByteAt(5); }, 0, "0011223344",
         "ByteBuffer::ByteAt Index zu hoch (5 > 5)"},
        {"U64At(0)", [](ByteBuffer& b) { return b.U64At(0); }, 0, "0011223344",
         "ByteBuffer::U64At Index zu hoch (0 > 5)"},
        {"SetDataAt(3)",
         [&](ByteBuffer& b) {
             b.SetDataAt(3, two, 2);
             return 0;
         },
         0, "001122EEFF", ""},
        {"SetDataAt(4)",
         [&](ByteBuffer& b) {
             b.SetDataAt(4, two, 2);
             return 0;
         },
         0, "0011223344", "ByteBuffer::SetDataAt Index zu hoch (4 > 5)"},
        {"SetByteAt(5)",
         [](ByteBuffer& b) {
             b.SetByteAt(5, 1);
             return 0;
         },
         0, "0011223344", "ByteBuffer::SetByteAt Index zu hoch (5 > 5)"},
        {"SetU16At(3)",
         [](ByteBuffer& b) {
             b.SetU16At(3, 0xBEEF);
             return 0;
         },
         0, "001122EFBE", ""},
        {"SetU16NetworkOrderAt(4)",
         [](ByteBuffer& b) {
             b.SetU16NetworkOrderAt(4, 0xBEEF);
             return 0;
         },
         0, "0011223344", "ByteBuffer::SetU16At Index zu hoch (4 > 5)"},
        {"SetU16NetworkOrderAt(0)",
         [](ByteBuffer& b) {
             b.SetU16NetworkOrderAt(0, 0xBEEF);
             return 0;
         },
         0, "BEEF223344", ""},
        {"SetU32At(1)",
         [](ByteBuffer& b) {
             b.SetU32At(1, 0xA1B2C3D4);
             return 0;
         },
         0, "00D4C3B2A1", ""},
        {"SetU32At(2)",
         [](ByteBuffer& b) {
             b.SetU32At(2, 1);
             return 0;
         },
         0, "0011223344", "ByteBuffer::SetU32At Index zu hoch (2 > 5)"},
        // An offset near the top of the range must not wrap around the bounds check.
        {"SetDataAt(huge)",
         [&](ByteBuffer& b) {
             // This offset plus the length 2 wraps around to 1, which a check on the sum would
             // accept as below 5. The message shows the offset as a signed number, hence -1.
             b.SetDataAt(static_cast<std::size_t>(-1), two, 2);
             return 0;
         },
         0, "0011223344", "ByteBuffer::SetDataAt Index zu hoch (-1 > 5)"},
    };
    for (const Case& c : cases) {
        ByteBuffer b = Hex("0011223344");
        // Discards earlier messages, so the text compared below belongs to this case alone.
        capture.Take();
        // The operation runs inside this check, so it has to come before the comparisons of
        // contents and message.
        EXPECT_EQ(c.op(b), c.result) << c.what;
        EXPECT_EQ(b.ToHex(), c.after) << c.what;
        EXPECT_EQ(capture.TakeJoined(), c.message) << c.what;
    }
}

TEST(ByteBufferTest, Truncation) {
    FoundationTest::DebugCapture capture;
    struct Case {
        int kind;  // 0 front, 1 back, 2 at
        // For front and back this is the number of bytes to remove, for at it is the length to
        // keep: from 00112233, back with 1 leaves three bytes and at with 1 leaves one.
        std::size_t n;
        bool ok;
        const char* after;
        const char* message;
    };
    // Removing all four bytes is allowed, removing five is refused as a whole rather than cut to
    // four. TruncateAt with 4 changes nothing, and with 6 it is refused because truncating cannot
    // lengthen the buffer.
    const Case cases[] = {
        {0, 2, true, "2233", ""},
        {0, 4, true, "", ""},
        {0, 5, false, "00112233", "ByteBuffer::TruncateFront Trying to trunc 5 bytes of 4"},
        {1, 1, true, "001122", ""},
        {1, 5, false, "00112233", "ByteBuffer::Truncate Trying to trunc 5 bytes of 4"},
        {2, 1, true, "00", ""},
        {2, 4, true, "00112233", ""},
        {2, 6, false, "00112233", "ByteBuffer::TruncateAt Trying to trunc 4 to 6 bytes"},
    };
    for (const Case& c : cases) {
        ByteBuffer b = Hex("00112233");
        capture.Take();
        const bool ok = c.kind == 0   ? b.TruncateFront(c.n)
                        : c.kind == 1 ? b.Truncate(c.n)
                                      : b.TruncateAt(c.n);
        EXPECT_EQ(ok, c.ok) << c.kind << "/" << c.n;
        EXPECT_EQ(b.ToHex(), c.after) << c.kind << "/" << c.n;
        EXPECT_EQ(b.Capacity(), 4u) << "truncation never shrinks the array";
        EXPECT_EQ(capture.TakeJoined(), c.message);
    }
}

TEST(ByteBufferTest, CapacityManagement) {
    ByteBuffer b = Hex("AABBCC");
    b.Reserve(2);  // smaller: nothing changes
    EXPECT_EQ(b.Capacity(), 3u);
    b.Reserve(6);
    EXPECT_EQ(b.Capacity(), 6u);
    EXPECT_EQ(b.Size(), 3u);
    b.Resize(5);  // grows inside the array: the spare bytes were zeroed by Reserve
    EXPECT_EQ(b.ToHex(), "AABBCC0000");
    b.Resize(1);
    b.Resize(3);  // the array did not grow: the old bytes come back
    EXPECT_EQ(b.ToHex(), "AABBCC");
    // Grow adds to the capacity, not to the size: 6 + 2 = 8, while false leaves the size at 3.
    b.Grow(2, false);
    EXPECT_EQ(b.Capacity(), 8u);
    EXPECT_EQ(b.Size(), 3u);
    // With true the size is set to the whole new capacity, 8 + 1 = 9, so the six bytes behind
    // AABBCC become part of the contents and must read as zero.
    b.Grow(1, true);
    EXPECT_EQ(b.Size(), 9u);
    EXPECT_EQ(b.ToHex(), "AABBCC000000000000");
    // Unlike truncation, Clear also gives up the array, so the capacity drops to 0 and both
    // pointer calls return null.
    b.Clear();
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.At(0), nullptr);
}

TEST(ByteBufferTest, AppendingAPartOfItself) {
    ByteBuffer b = Hex("01020304");
    // The source lies in the buffer's own array. Append must still copy 02 03 04 after the array
    // has moved, instead of reading through the old address.
    b.Append(b.At(1), 3);  // the array moves while growing
    EXPECT_EQ(b.ToHex(), "01020304020304");
    // The length to copy has to be the one before growing: 7 bytes become 14.
    b.Append(b);
    EXPECT_EQ(b.ToHex(), "0102030402030401020304020304");
}

TEST(ByteBufferTest, CompareAndFind) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"", "", -1},  // an empty buffer equals nothing, not even another empty one
        {"", "01", -1},      {"01", "", 1},       {"01", "0102", -1},   {"0102", "01", 1},
        {"0102", "0102", 0}, {"0103", "0102", 1}, {"0101", "0102", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.a).Compare(Hex(c.b)), c.result) << c.a << " vs " << c.b;
        // Equals and NotEquals have to agree with Compare. For two empty buffers that means -1, so
        // Equals is false and NotEquals is true.
        EXPECT_EQ(Hex(c.a).Equals(Hex(c.b)), c.result == 0);
        EXPECT_EQ(Hex(c.a).NotEquals(Hex(c.b)), c.result != 0);
    }
    const ByteBuffer b = Hex("010707");
    EXPECT_EQ(b.Find(7), 1);
    // The start offset is included in the search: from 2 the second 07 is found at 2, and from 3,
    // the end of the buffer, nothing is left.
    EXPECT_EQ(b.Find(7, 2), 2);
    EXPECT_EQ(b.Find(7, 3), -1);
    EXPECT_EQ(b.Find(9), -1);
    EXPECT_EQ(ByteBuffer().Find(0), -1);
    // The sequence occurs at 1 and at 3, and the first one counts. A sequence longer than the
    // buffer, as in the next check, is simply not found.
    EXPECT_EQ(Hex("0001020102").Find(Hex("0102")), 1);
    EXPECT_EQ(Hex("0001").Find(Hex("000102")), -1);
    EXPECT_EQ(Hex("0001").Find(Hex("0200")), -1);
}

TEST(ByteBufferTest, HexDigitsAndSlices) {
    struct HexCase {
        const char* text;
        bool ok;
        const char* bytes;
    };
    // An odd number of digits is refused before anything is appended, but a bad digit is noticed
    // only when its pair is reached: "0102zz03" fails and still leaves 01 02 in the buffer.
    // Callers cannot assume an unchanged buffer after false.
    const HexCase hexCases[] = {
        {"0aFF", true, "0AFF"}, {"0g", false, ""},           {"abc", false, ""},
        {"", true, ""},         {"0102zz03", false, "0102"},
    };
    for (const HexCase& c : hexCases) {
        ByteBuffer b;
        EXPECT_EQ(b.AppendHex(c.text), c.ok) << c.text;
        EXPECT_EQ(b.ToHex(), c.bytes) << c.text;
    }
    const ByteBuffer b = Hex("0A1B2C");
    // The arguments are start and count. A count of -1 means up to the end, and one that is too
    // large is cut to what is there.
    EXPECT_EQ(b.ToHex(1, -1), "1B2C");
    EXPECT_EQ(b.ToHex(1, 1), "1B");
    EXPECT_EQ(b.ToHex(1, 99), "1B2C");
    EXPECT_EQ(b.ToHex(3, -1), "");
    // Each half byte becomes one character counted up from "0", so values above 9 run on into the
    // characters behind "9": 0A gives "0:" and 2C gives "2<".
    EXPECT_EQ(b.ToDigits(), "0:1;2<");
    ByteBuffer d;
    // Each character becomes a whole byte here, so this does not reverse ToDigits. The "x" is
    // stored as 0 and the call still succeeds.
    EXPECT_TRUE(d.AppendDigits("09x"));
    EXPECT_EQ(d.ToHex(), "000900");
    EXPECT_EQ(b.ToString(), std::string("\x0A\x1B\x2C"));
    EXPECT_EQ(b.Mid(1).ToHex(), "1B2C");
    EXPECT_TRUE(b.Mid(3).IsEmpty());
    EXPECT_EQ(b.Mid(1, 2).ToHex(), "1B2C");
    // Only one byte is left at offset 2. Mid returns nothing when the count does not fit, whereas
    // ToHex shortens it.
    EXPECT_TRUE(b.Mid(2, 2).IsEmpty());
    EXPECT_EQ(b.Concat(Hex("FF")).ToHex(), "0A1B2CFF");
    // Concat returned a new buffer and left this one as it was.
    EXPECT_EQ(b.ToHex(), "0A1B2C");
}

}  // namespace
