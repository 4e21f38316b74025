// Fuzzes the binary registry reader over a memory stream, then writes and re-reads the result.
#include <cstddef>
#include <cstdint>

#include "foundation/io/ByteBuffer.h"
#include "foundation/io/MemoryStream.h"
#include "foundation/registry/LocalRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::LocalRegistry registry;
    Tamb::IO::MemoryStream in(data, size, Tamb::IO::kModeRead);
    registry.LoadFromStream(in);
    for (const auto& entry : registry.Values()) {
        (void)registry.GetInteger(entry.first);
        (void)registry.GetFloat(entry.first);
    }
    Tamb::IO::ByteBuffer buffer;
    Tamb::IO::MemoryStream out(buffer, Tamb::IO::kModeWrite);
    registry.SaveToStream(out);
    Tamb::IO::MemoryStream again(buffer.Data(), buffer.Size(), Tamb::IO::kModeRead);
    Tamb::LocalRegistry reloaded;
    reloaded.LoadFromStream(again);
    if (reloaded.Values() != registry.Values()) {
        __builtin_trap();  // a saved registry must read back unchanged
    }
    return 0;
}
