// Colour table of indexed images: `count` entries of red, green, blue bytes.
//
// Every ImageData holds one by value; readers fill it, conversions look colours up in it and
// the drawing views map colours back to indices with NearestIndex. Out-of-range lookups read
// as black and report a message. Palette files come in two layouts: with a 6-byte header
// (Load/Save) and bare 768-byte PAL files (LoadPAL). The ...At variants work on an already
// open stream, which stays open; a missing or unusable stream is the "invalid handle".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb::Graphic {

class Palette {
public:
    Palette();  // 256 black entries
    explicit Palette(std::uint32_t count);
    Palette(const Palette& other);
    Palette& operator=(const Palette& other);
    ~Palette();

    bool Resize(std::uint32_t count);  // count black entries
    bool Clear();                      // no entries

    std::uint32_t Count() const { return count_; }
    // Raw bytes, entry i at 3i (red, green, blue); null when empty.
    std::uint8_t* Entries() { return entries_.get(); }
    const std::uint8_t* Entries() const { return entries_.get(); }

    bool SetColor(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::uint8_t Red(std::uint32_t index) const;
    std::uint8_t Green(std::uint32_t index) const;
    std::uint8_t Blue(std::uint32_t index) const;

    // Exact match first; else the closest entry by summed channel distance, 0 if none is close.
    std::uint32_t NearestIndex(std::uint32_t rgb) const;

    bool Equals(const Palette& other) const;

    bool Load(const std::string& path);
    bool LoadAt(IO::IIOStream* file);
    bool LoadHeaderAt(IO::IIOStream* file);
    bool LoadPAL(const std::string& path);
    bool LoadPALAt(IO::IIOStream* file);
    bool Save(const std::string& path) const;
    bool SaveAt(IO::IIOStream* file) const;

    // The program-wide grey ramp, resized to `count` (at least 2) entries.
    static Palette& GreyPalette(std::uint32_t count);

private:
    std::unique_ptr<std::uint8_t[]> entries_;
    std::uint32_t count_ = 0;
};

}  // namespace Tamb::Graphic
