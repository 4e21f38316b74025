// pixelart: builds the game's picture files from text grids at build time.
//   pixelart sprites <source> <sheet.tga>
//   pixelart font <source> <sheet.tga>
//   pixelart icon <source> <sprite> <size> <icon.png>
#include <charconv>
#include <cstdio>
#include <string>

#include "FontSheet.h"
#include "Icon.h"
#include "SpriteSheet.h"

namespace {

// Status 2 stands for a bad command line, status 1 for a source or output that fails later.
int Usage() {
    std::fprintf(stderr,
                 "usage: pixelart sprites|font <source> <output.tga>\n"
                 "       pixelart icon <source> <sprite> <size> <output.png>\n");
    return 2;
}

// The key colour a sprite source declares (the sheet builder's default when none).
std::uint32_t KeyOf(const std::vector<PixelArt::SourceLine>& lines) {
    std::uint32_t key = 0xFFFF00FF;
    for (const PixelArt::SourceLine& line : lines) {
        // The last key line wins, as in the sheet builder. ParseColour writes its result only on
        // success, so a malformed value leaves the earlier colour in place.
        if (line.words.size() == 2 && line.words[0] == "key") {
            PixelArt::ParseColour(line.words[1], key);
        }
    }
    return key;
}

// Builds the whole sheet in memory and takes the sprite's area from it, so the icon also shows
// whatever later sprites painted over that area.
int MakeIcon(const std::vector<PixelArt::SourceLine>& lines, const char* source,
             const std::string& spriteName, const std::string& sizeText, const char* output) {
    int size = 0;
    const auto [end, ec] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // from_chars stops at the first character it cannot use, so comparing `end` refuses "64px".
    // `ec` covers text without digits and numbers too large for int.
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 || size > 1024) {
        std::fprintf(stderr, "pixelart: icon size must be 1 to 1024, not %s\n", sizeText.c_str());
        return 2;
    }
    PixelArt::Picture sheet;
    std::vector<PixelArt::SpritePlacement> placements;
    std::string error;
    if (!PixelArt::BuildSpriteSheet(lines, sheet, placements, error)) {
        std::fprintf(stderr, "pixelart: %s: %s\n", source, error.c_str());
        return 1;
    }
    // When a name was placed twice, the first placement is used.
    for (const PixelArt::SpritePlacement& sprite : placements) {
        if (sprite.name == spriteName) {
            if (!PixelArt::WritePng(output,
                                    PixelArt::MakeIcon(sheet, sprite, KeyOf(lines), size))) {
                std::fprintf(stderr, "pixelart: cannot write %s\n", output);
                return 1;
            }
            return 0;
        }
    }
    std::fprintf(stderr, "pixelart: %s: no sprite named %s\n", source, spriteName.c_str());
    return 1;
}

}  // namespace

// Checks the arguments, reads the source, then either hands over to MakeIcon or builds a sheet and
// writes it as TGA. Output is opened only after the whole source was accepted, so a faulty source
// leaves an existing file untouched.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // argc includes the program name: icon takes five arguments, which makes 6, and the sheet
    // modes take three, which makes 4.
    const bool icon = mode == "icon" && argc == 6;
    if (!icon && (argc != 4 || (mode != "sprites" && mode != "font"))) {
        return Usage();
    }
    std::vector<PixelArt::SourceLine> lines;
    std::string error;
    if (!PixelArt::ReadSource(argv[2], lines, error)) {
        std::fprintf(stderr, "pixelart: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (icon) {
        return MakeIcon(lines, argv[2], argv[3], argv[4], argv[5]);
    }
    PixelArt::Picture sheet;
    bool ok;
    if (mode == "sprites") {
        // The builder needs a place to record positions; they are dropped here because the TGA
        // holds only pixels.
        std::vector<PixelArt::SpritePlacement> placements;
        ok = PixelArt::BuildSpriteSheet(lines, sheet, placements, error);
    } else {
        ok = PixelArt::BuildFontSheet(lines, sheet, error);
    }
    if (!ok) {
        std::fprintf(stderr, "pixelart: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (!PixelArt::WriteTga(argv[3], sheet)) {
        std::fprintf(stderr, "pixelart: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
