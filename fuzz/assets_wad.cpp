// Fuzzes the WAD archive reader on archives in memory: the directory, the lookup of every name
// and every member's stream, which must stay inside the archive's bytes.
#include <cstddef>
#include <cstdint>

#include "assets/wad/WADFile.h"
#include "foundation/io/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Tamb::IO::ByteBuffer buffer(data, size);
    Vantor::Asset::WADFile wad;
    if (!wad.OpenFromMemory(buffer)) {
        return 0;
    }
    for (int i = 0; i < wad.EntryCount(); ++i) {
        wad.FindEntry(wad.EntryName(i));
        Tamb::IO::MemoryStream member = wad.OpenEntry(i);
        std::uint8_t block[64];
        while (member.IsOpen() && member.ReadBlock(block, sizeof block) == sizeof block) {
        }
    }
    wad.TotalSize();
    return 0;
}
