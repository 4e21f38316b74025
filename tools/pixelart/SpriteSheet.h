// A sprite sheet from a text source:
//   sheet <width> <height>          size of the sheet
//   key <RRGGBB>                    colour of empty pixels (the colour key)
//   colour <char> <RRGGBB>|key      palette entry
//   sprite <name> <x> <y>           followed by the sprite's rows of palette characters
//   mirror <name> <x> <y> <source>  the source sprite flipped left to right
#pragma once

#include <string>
#include <vector>

#include "PixelArt.h"

namespace PixelArt {

struct SpritePlacement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

bool BuildSpriteSheet(const std::vector<SourceLine>& lines, Picture& sheet,
                      std::vector<SpritePlacement>& placements, std::string& error);

}  // namespace PixelArt
