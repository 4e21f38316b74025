/*
 * Works through a sheet description from top to bottom and paints each sprite onto the sheet as
 * soon as it is read. A line sees only what came before it, so palette entries must precede the
 * grids that use them, and a mirror must follow its source. Finished sprites are kept by name for
 * later mirrors, while the placements record in source order where each one landed. The first
 * problem stops the run, and the outputs then hold whatever was done so far.
 */
#include "SpriteSheet.h"

#include <map>

namespace PixelArt {
namespace {

bool Fail(std::string& error, const SourceLine& line, const std::string& what) {
    error = "line " + std::to_string(line.number) + ": " + what;
    return false;
}

// Accepts the text only when stoi uses all of it: "12" passes, "12x" does not. stoi throws on text
// without a number and on values outside int; the catch turns both into false.
bool ToInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool BuildSpriteSheet(const std::vector<SourceLine>& lines, Picture& sheet,
                      std::vector<SpritePlacement>& placements, std::string& error) {
    std::map<char, std::uint32_t> palette;
    std::uint32_t key = 0xFFFF00FF;
    std::map<std::string, Picture> sprites;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        const std::vector<std::string>& w = line.words;
        if (w[0] == "sheet" && w.size() == 3) {
            int width = 0, height = 0;
            if (!ToInt(w[1], width) || !ToInt(w[2], height) || width <= 0 || height <= 0) {
                return Fail(error, line, "bad sheet size");
            }
            // The fill is the key colour known at this point. A key line further down does not
            // repaint the sheet, so it belongs above this one.
            sheet = Picture(width, height, key);
        } else if (w[0] == "key" && w.size() == 2) {
            if (!ParseColour(w[1], key)) {
                return Fail(error, line, "bad key colour");
            }
        } else if (w[0] == "colour" && w.size() == 3 && w[1].size() == 1) {
            std::uint32_t colour = key;
            if (w[2] != "key" && !ParseColour(w[2], colour)) {
                return Fail(error, line, "bad colour");
            }
            palette[w[1][0]] = colour;
        } else if ((w[0] == "sprite" && w.size() == 4) || (w[0] == "mirror" && w.size() == 5)) {
            SpritePlacement placement;
            placement.name = w[1];
            if (!ToInt(w[2], placement.x) || !ToInt(w[3], placement.y)) {
                return Fail(error, line, "bad sprite position");
            }
            Picture sprite;
            if (w[0] == "mirror") {
                auto source = sprites.find(w[4]);
                if (source == sprites.end()) {
                    return Fail(error, line, "unknown sprite " + w[4]);
                }
                sprite = source->second;
                for (int y = 0; y < sprite.height; ++y) {
                    // Stopping at half the width swaps each pair once; going on would undo the
                    // flip. With width 5, columns 0 and 4 and columns 1 and 3 trade places, and
                    // column 2 stays.
                    for (int x = 0; x < sprite.width / 2; ++x) {
                        std::swap(sprite.At(x, y), sprite.At(sprite.width - 1 - x, y));
                    }
                }
            } else {
                std::vector<std::string> rows;
                // A grid has no end mark. It runs on while lines are single words whose first
                // character is in the palette, and `i` moves with it so that the outer loop
                // resumes after the last row.
                while (i + 1 < lines.size() && lines[i + 1].words.size() == 1 &&
                       palette.count(lines[i + 1].words[0][0])) {
                    rows.push_back(lines[++i].words[0]);
                }
                if (rows.empty()) {
                    return Fail(error, line, "sprite " + placement.name + " has no rows");
                }
                sprite =
                    Picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), key);
                for (int y = 0; y < sprite.height; ++y) {
                    // `i` now stands on the last row, so this counts back: with 3 rows ending at
                    // index 7, row 0 is at 7 - 3 + 1 = 5.
                    const SourceLine& row =
                        lines[i - rows.size() + 1 + static_cast<std::size_t>(y)];
                    if (static_cast<int>(rows[y].size()) != sprite.width) {
                        return Fail(error, row,
                                    "row of " + placement.name + " is " +
                                        std::to_string(rows[y].size()) + " wide, not " +
                                        std::to_string(sprite.width));
                    }
                    for (int x = 0; x < sprite.width; ++x) {
                        auto colour = palette.find(rows[y][x]);
                        if (colour == palette.end()) {
                            return Fail(error, row,
                                        std::string("unknown colour '") + rows[y][x] + "'");
                        }
                        sprite.At(x, y) = colour->second;
                    }
                }
            }
            placement.width = sprite.width;
            placement.height = sprite.height;
            // Checked before painting because At does not test its coordinates. Before a sheet
            // line the width is still 0, so a sprite placed too early fails here.
            if (placement.x < 0 || placement.y < 0 || placement.x + sprite.width > sheet.width ||
                placement.y + sprite.height > sheet.height) {
                return Fail(error, line, placement.name + " does not fit on the sheet");
            }
            for (int y = 0; y < sprite.height; ++y) {
                for (int x = 0; x < sprite.width; ++x) {
                    sheet.At(placement.x + x, placement.y + y) = sprite.At(x, y);
                }
            }
            // A repeated name replaces the picture that later mirrors copy, while both placements
            // stay in the list.
            sprites[placement.name] = sprite;
            placements.push_back(placement);
        } else {
            return Fail(error, line, "cannot read '" + line.text + "'");
        }
    }
    if (sheet.width == 0) {
        error = "no sheet size given";
        return false;
    }
    return true;
}

}  // namespace PixelArt
