// Typed reads on a memory stream over arbitrary bytes: the first bytes pick the reads, the rest
// is the data. Also runs chunk reads and the byte buffer's checked accessors on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/io/ByteBuffer.h"
#include "foundation/io/FileChunk.h"
#include "foundation/io/MemoryStream.h"

// Up to eight leading bytes form a script of reads, and the stream covers only the bytes after
// them. All reads share one stream position, so each starts where the one before it stopped. The
// buffer checks at the end use the whole input again, script included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t script = size < 8 ? size : 8;
    Tamb::IO::MemoryStream s(data + script, size - script, 1);
    std::string text;
    std::wstring wide;
    char buffer[32];
    for (std::size_t i = 0; i < script * 4; ++i) {
        // Each script byte gives four selectors from overlapping bits, at shifts 0, 2, 4 and 6;
        // the last has two bits left and reaches only cases 0 to 3. 0xB4 gives 4, 13, 11 and 2.
        switch ((data[i / 4] >> (2 * (i % 4))) & 15) {
            case 0:
                s.ReadU8();
                break;
            case 1:
                s.ReadU16();
                break;
            case 2:
                s.ReadU32();
                break;
            case 3:
                s.ReadU64();
                break;
            case 4:
                s.ReadF32();
                break;
            case 5:
                s.ReadLine(text);
                break;
            case 6:
                s.ReadLine(wide);
                break;
            case 7:
                s.ReadLine(buffer, sizeof buffer);
                break;
            case 8:
                s.ReadString(text);
                break;
            case 9:
                s.ReadWString(wide);
                break;
            case 10:
                s.ReadCString(buffer, sizeof buffer);
                break;
            case 11:
                // The byte that selected this case also sets the offset: 0x0B gives -89 and 0xFB
                // gives 151.
                s.Seek(static_cast<std::int64_t>(data[i / 4]) - 100, 1);
                break;
            case 12: {
                Tamb::IO::FileChunk chunk;
                if (chunk.Read(s)) {
                    Tamb::IO::MemoryStream inner;
                    // The second chunk is read from the first one's contents, which tests nesting;
                    // chunk is declared before inner and so outlives it.
                    chunk.OpenStream(inner);
                    Tamb::IO::FileChunk nested;
                    nested.Read(inner);
                }
                break;
            }
            default:
                s.Seek(0, 0);
                break;
        }
    }
    Tamb::IO::ByteBuffer b(data, size);
    // Offsets run to 11 whatever the size, so with fewer than 19 bytes some eight-byte read
    // crosses the end.
    for (std::size_t offset = 0; offset < 12; ++offset) {
        b.U64At(offset);
        b.U32NetworkOrderAt(offset);
        b.U16At(offset);
    }
    const std::string hex(reinterpret_cast<const char*>(data), size);
    Tamb::IO::ByteBuffer h;
    h.AppendHex(hex);
    b.Find(h);
    // The cast comes before the subtraction so that short inputs give a negative argument: 5 bytes
    // give -15.
    b.ToHex(script, static_cast<std::int64_t>(size) - 20);
    b.Mid(script, size / 2);
    b.TruncateFront(script);
    return 0;
}
