// Fuzzes loading the settings chunk from a saved-game stream; what loads must save and load
// back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/Framework.h"
#include "foundation/io/ByteBuffer.h"
#include "foundation/io/MemoryStream.h"

namespace {

struct BareFramework : Tamb::Gamebase::Framework {
    bool LoadRenderer(const std::string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BareFramework framework;
    Tamb::IO::MemoryStream in(data, size, 1);
    if (!framework.LoadSettings(in)) {
        return 0;
    }
    Tamb::IO::ByteBuffer saved;
    {
        Tamb::IO::MemoryStream out(saved, 2);
        if (!framework.SaveSettings(out)) {
            std::abort();
        }
    }
    static BareFramework again;
    Tamb::IO::MemoryStream back(saved.Data(), saved.Size(), 1);
    if (!again.LoadSettings(back) || again.Settings() != framework.Settings() ||
        again.FxVolume() != framework.FxVolume() ||
        again.MusicVolume() != framework.MusicVolume()) {
        std::abort();
    }
    return 0;
}
