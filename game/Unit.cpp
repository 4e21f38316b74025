/*
 * Builds each type of unit as a small tile grid and then works on it cell by cell. A cell with an
 * empty name counts as absent for drawing, renaming and hits, though it keeps its place in the
 * grid. Draw turns cell numbers into pixels by adding multiples of the cell size to the unit's
 * position; CellAt does the reverse, and Hits adds the test for a name.
 */
#include "game/Unit.h"

#include "game/GameContext.h"
#include "plugins/contracts/X2dRenderer.h"

namespace {
constexpr std::uint32_t kColourKey = 0xFFFF00FF;
constexpr std::uint32_t kFlashTint = 0xFFFFC0C0;
}  // namespace

Unit MakeUnit(std::int32_t type, std::int32_t x, std::int32_t y) {
    Unit unit;
    unit.type = type;
    unit.x = x;
    unit.y = y;
    auto single = [&unit](const char* name, int hitPoints) {
        unit.Create(1, 1);
        unit.SetTile(0, 0, {name, hitPoints, 0});
    };
    switch (type) {
        case Unit::kPlayer:
            single("Player.Ship", 3);
            break;
        case Unit::kFly:
            single("Enemy.Fly", 1);
            break;
        case Unit::kExplosion:
            single("Explosion.1", 0);
            break;
        case Unit::kSpark:
            single("Shot.Spark", 0);
            break;
        case Unit::kButterfly:
            unit.Create(2, 1);
            unit.SetTile(0, 0, {"Enemy.Butterfly.L", 3, 0});
            unit.SetTile(1, 0, {"Enemy.Butterfly.R", 3, 0});
            break;
        case Unit::kBar:
            unit.Create(5, 1);
            unit.Fill({"Enemy.Bar", -1, 0});
            break;
        case Unit::kMissile:
            unit.Create(1, 6);
            for (int i = 0; i < 6; ++i) {
                // Integer division pairs the rows: i = 0 to 5 gives groups 0, 0, 1, 1, 2, 2, so
                // the missile has three groups of two cells.
                unit.SetTile(0, i, {"Enemy.Missile", 2, i / 2});
            }
            break;
        // An unknown type still gets its position but no cells, so HasCells is false for it.
        default:
            break;
    }
    return unit;
}

void Unit::Draw(Vantor::X2dRenderer* renderer) const {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (renderer == nullptr || context == nullptr) {
        return;
    }
    for (int i = 0; i < Width(); ++i) {
        for (int j = 0; j < Height(); ++j) {
            const tUnitTile& tile = Tile(i, j);
            if (tile.name.empty()) {
                continue;
            }
            const Vantor::ImageSection section = context->Section(tile.name);
            const int px = x + kCellSize * i;
            const int py = y + kCellSize * j;
            if (flashing) {
                renderer->DrawSectionTinted(px, py, section, kColourKey, kFlashTint, 1);
            } else {
                renderer->DrawSectionKeyed(px, py, section, kColourKey, 1);
            }
        }
    }
}

void Unit::SetAllNames(const std::string& name) {
    for (int i = 0; i < Width(); ++i) {
        for (int j = 0; j < Height(); ++j) {
            if (!Tile(i, j).name.empty()) {
                Tile(i, j).name = name;
            }
        }
    }
}

bool Unit::CellAt(int px, int py, int& cellX, int& cellY) const {
    // The box is half open: with x = 100 and two columns, px from 100 to 131 is inside and 131
    // gives cellX 1. Refusing px below x first matters, since the division rounds toward zero and
    // would put px = 99 in cell 0. On false the outputs are left unchanged.
    if (px < x || py < y || px >= x + kCellSize * Width() || py >= y + kCellSize * Height()) {
        return false;
    }
    cellX = (px - x) / kCellSize;
    cellY = (py - y) / kCellSize;
    return true;
}

bool Unit::Hits(int px, int py, int& cellX, int& cellY) const {
    // CellAt must run first, as it sets the cell that Tile then reads. On an empty cell the result
    // is false but cellX and cellY are already set.
    return CellAt(px, py, cellX, cellY) && !Tile(cellX, cellY).name.empty();
}

bool Unit::HasCells() const {
    for (int i = 0; i < Width(); ++i) {
        for (int j = 0; j < Height(); ++j) {
            if (!Tile(i, j).name.empty()) {
                return true;
            }
        }
    }
    return false;
}
