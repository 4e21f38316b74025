// Pixel art from text grids: a palette maps characters to colours, grids of characters become
// pictures. Used at build time to make the game's sprite sheet and font sheet.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PixelArt {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major, top row first

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Writes an uncompressed 32-bit TGA, top row first. False when the file cannot be written.
bool WriteTga(const std::string& path, const Picture& picture);

// One line of a source file, split into words, with its line number for messages.
struct SourceLine {
    int number = 0;
    std::vector<std::string> words;
    std::string text;
};

// Reads a source file without comments (#) and blank lines; false when unreadable.
bool ReadSource(const std::string& path, std::vector<SourceLine>& lines, std::string& error);

// Parses "RRGGBB" or "0xRRGGBB"; false when malformed.
bool ParseColour(const std::string& text, std::uint32_t& colour);

}  // namespace PixelArt
