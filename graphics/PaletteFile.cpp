// Palette files: the 6-byte header layout (Load, Save) and bare 768-byte PAL files (LoadPAL),
// read and written through the engine's file streams.
#include <cstdint>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "graphics/Palette.h"

namespace Tamb::Graphic {

namespace {

constexpr std::uint8_t kHeaderTag = 4;
constexpr std::uint8_t kComponentBits = 8;
// 256 entries of 3 bytes, the same amount LoadAt asks the stream for.
constexpr std::uint32_t kDataLength = 768;

// The null test must stay first, since IsGood is called through the pointer.
bool Usable(const IO::IIOStream* file) {
    return file != nullptr && file->IsGood();
}

}  // namespace

bool Palette::Load(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Palette.Load Could'nt load %s.", path.c_str());
        return false;
    }
    const bool result = LoadHeaderAt(&file);
    file.Close();
    return result;
}

bool Palette::LoadHeaderAt(IO::IIOStream* file) {
    if (!Usable(file)) {
        return false;
    }
    // The tag still has to be consumed so that the next two reads land on the component bits and
    // the length.
    file->ReadU8();  // tag, not checked
    const std::uint8_t bits = file->ReadU8();
    const std::uint32_t length = file->ReadU32();
    if (bits == kComponentBits && length == kDataLength) {
        LoadAt(file);
    } else {
        DebugPrint("Fehler: Palette.Load Wrong Paletteformat.");
    }
    return true;
}

bool Palette::LoadAt(IO::IIOStream* file) {
    if (!Usable(file)) {
        DebugPrint("Fehler: Palette.LoadAt Could'nt load Palette.");
        return false;
    }
    Clear();
    // Whatever size the palette had before, it is rebuilt with 256 entries, and this size sets the
    // request below to 256 * 3 = 768 bytes.
    Resize(256);
    // A short file leaves the remaining entries black.
    file->ReadBlock(Entries(), std::size_t{Count()} * 3);
    return true;
}

bool Palette::LoadPAL(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Palette.LoadPAL Could'nt load %s.", path.c_str());
        return false;
    }
    const bool result = LoadPALAt(&file);
    file.Close();
    return result;
}

bool Palette::LoadPALAt(IO::IIOStream* file) {
    if (!Usable(file)) {
        DebugPrint("Fehler: Palette.LoadPALAt Could'nt load Palette.");
        return false;
    }
    // A PAL file has no header, so the colours are read directly from the stream's current
    // position.
    return LoadAt(file);
}

bool Palette::Save(const std::string& path) const {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        DebugPrint("Fehler: Palette.Save Could'nt save %s.", path.c_str());
        return false;
    }
    // The header always announces 768 bytes, whatever the count.
    bool written = file.WriteU8(kHeaderTag) == 1 && file.WriteU8(kComponentBits) == 1 &&
                   file.WriteU32(kDataLength) == 4;
    // SaveAt stands on the left of && so that the entries are attempted even after a failed header
    // write; a failure in either part makes the result false.
    written = SaveAt(&file) && written;
    file.Close();
    return written;
}

bool Palette::SaveAt(IO::IIOStream* file) const {
    if (!Usable(file)) {
        DebugPrint("Fehler: Palette.SaveAt Could'nt save Palette.");
        return false;
    }
    // Only the raw entries are written, without a header, and as many as the palette holds: 16
    // entries give 48 bytes.
    const std::size_t bytes = std::size_t{Count()} * 3;
    // An empty palette succeeds without a write, and a short write counts as failure.
    return bytes == 0 || file->WriteBlock(Entries(), bytes) == bytes;
}

}  // namespace Tamb::Graphic
