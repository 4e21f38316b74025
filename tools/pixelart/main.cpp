// pixelart: builds the game's picture files from text grids at build time.
//   pixelart sprites <source> <sheet.tga>
//   pixelart font <source> <sheet.tga>
#include <cstdio>
#include <string>

#include "FontSheet.h"
#include "SpriteSheet.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "sprites" && std::string(argv[1]) != "font")) {
        std::fprintf(stderr, "usage: pixelart sprites|font <source> <output.tga>\n");
        return 2;
    }
    std::vector<PixelArt::SourceLine> lines;
    std::string error;
    PixelArt::Picture sheet;
    bool ok = PixelArt::ReadSource(argv[2], lines, error);
    if (ok && std::string(argv[1]) == "sprites") {
        std::vector<PixelArt::SpritePlacement> placements;
        ok = PixelArt::BuildSpriteSheet(lines, sheet, placements, error);
    } else if (ok) {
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
