// Units: everything that moves in Skyrend (the ship, enemies, sparks, explosions) is a small
// grid of 16 x 16 cells with a position, a type and a few counters. MakeUnit builds each type
// from the sprite catalogue.
#pragma once

#include <cstdint>
#include <string>

#include "game/TileLayer2D.h"

namespace Vantor {
class X2dRenderer;
}

// One cell of a unit: the sprite drawn in it (empty: no cell), its hit points (-1
// indestructible, 0 cannot be hit) and the group of cells that are hit and destroyed together.
struct tUnitTile {
    std::string name;
    std::int32_t hitPoints = 0;
    std::int32_t group = 0;
};

class Unit : public Tamb::Gamebase::TileLayer2D<tUnitTile> {
public:
    using tUnitTile = ::tUnitTile;

    enum Type : std::int32_t {
        kPlayer = 1,
        kFly = 2,
        kExplosion = 3,
        kButterfly = 4,
        kSpark = 5,
        kBar = 6,
        kMissile = 7,
    };
    static constexpr int kCellSize = 16;
    static constexpr int kFlashUpdates = 10;

    std::int32_t type = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t dead = 0;
    std::uint8_t flashing = 0;
    std::int32_t flashTimer = 0;
    std::int32_t frame = 0;
    std::int32_t counter = 0;

    // Draws every named cell, column by column, tinted while flashing.
    void Draw(Vantor::X2dRenderer* renderer) const;
    // Renames every non-empty cell (the explosion's frames).
    void SetAllNames(const std::string& name);
    // True when (px, py) lies in the unit's box; cellX/cellY then name the cell under it.
    bool CellAt(int px, int py, int& cellX, int& cellY) const;
    // True when (px, py) lies on a cell with a sprite.
    bool Hits(int px, int py, int& cellX, int& cellY) const;
    bool HasCells() const;
};

Unit MakeUnit(std::int32_t type, std::int32_t x, std::int32_t y);
