// The unit catalogue, hit boxes and how units draw themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Unit.h"
#include "tests/game/GameFakes.h"

namespace {

// Checks MakeUnit and Unit against tables of literal values: units are built from type numbers,
// then examined through Tile, Hits, SetAllNames and Draw. A cell whose tile name is empty counts
// as gone, and the hit, rename and draw tests all rest on that rule. Cells lie 16 pixels apart,
// counted from the unit's top-left corner. Drawing goes to a recording renderer, whose calls are
// then compared in order.
struct Cell {
    // i is the column and j the row, both from 0 at the top-left cell.
    int i, j;
    std::string name;
    int hitPoints;
    // In the missile, rows 0-1, 2-3 and 4-5 form groups 0, 1 and 2; the other units listed use
    // group 0 alone.
    int group;
};

// A case need not list every cell: the bar is five wide, but only columns 0, 2 and 4 are compared.
// Types 0 and 99 have no entry in the catalogue and give a unit without cells that still keeps the
// type and position asked for.
TEST(MakeUnit, BuildsEveryTypeOfTheCatalogue) {
    struct Case {
        int type;
        int width, height;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {1, 1, 1, {{0, 0, "Player.Ship", 3, 0}}},
        {2, 1, 1, {{0, 0, "Enemy.Fly", 1, 0}}},
        {3, 1, 1, {{0, 0, "Explosion.1", 0, 0}}},
        {4, 2, 1, {{0, 0, "Enemy.Butterfly.L", 3, 0}, {1, 0, "Enemy.Butterfly.R", 3, 0}}},
        {5, 1, 1, {{0, 0, "Shot.Spark", 0, 0}}},
        {6,
         5,
         1,
         {{0, 0, "Enemy.Bar", -1, 0}, {2, 0, "Enemy.Bar", -1, 0}, {4, 0, "Enemy.Bar", -1, 0}}},
        {7,
         1,
         6,
         {{0, 0, "Enemy.Missile", 2, 0},
          {0, 1, "Enemy.Missile", 2, 0},
          {0, 2, "Enemy.Missile", 2, 1},
          {0, 3, "Enemy.Missile", 2, 1},
          {0, 4, "Enemy.Missile", 2, 2},
          {0, 5, "Enemy.Missile", 2, 2}}},
        {0, 0, 0, {}},
        {99, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const Unit unit = MakeUnit(c.type, 40, -24);
        EXPECT_EQ(unit.type, c.type);
        EXPECT_EQ(unit.x, 40);
        EXPECT_EQ(unit.y, -24);
        EXPECT_EQ(unit.Width(), c.width) << "type " << c.type;
        EXPECT_EQ(unit.Height(), c.height) << "type " << c.type;
        EXPECT_FALSE(unit.dead || unit.flashing || unit.flashTimer || unit.frame || unit.counter);
        for (const Cell& cell : c.cells) {
            const tUnitTile& tile = unit.Tile(cell.i, cell.j);
            EXPECT_EQ(tile.name, cell.name)
                << "type " << c.type << " cell " << cell.i << "," << cell.j;
            EXPECT_EQ(tile.hitPoints, cell.hitPoints);
            EXPECT_EQ(tile.group, cell.group);
        }
    }
}

// The box is half open: x from 40 to 71 and y from 100 to 115. The column is (px - 40) / 16, so 55
// falls in column 0 and 56 in column 1.
TEST(Unit, HitBoxIncludesLeftAndTopEdgesOnly) {
    const Unit butterfly = MakeUnit(Unit::kButterfly, 40, 100);  // 32 x 16
    struct Case {
        int px, py;
        bool hit;
        int cellX, cellY;
    };
    const Case cases[] = {
        {40, 100, true, 0, 0},  {55, 115, true, 0, 0},  {56, 100, true, 1, 0},
        {71, 115, true, 1, 0},  {72, 100, false, 0, 0}, {40, 116, false, 0, 0},
        {39, 100, false, 0, 0}, {40, 99, false, 0, 0},
    };
    for (const Case& c : cases) {
        int cellX = -1, cellY = -1;
        EXPECT_EQ(butterfly.Hits(c.px, c.py, cellX, cellY), c.hit) << c.px << "," << c.py;
        if (c.hit) {
            EXPECT_EQ(cellX, c.cellX);
            EXPECT_EQ(cellY, c.cellY);
        }
    }
}

TEST(Unit, EmptyCellsAndEmptyUnitsAreNeverHit) {
    Unit missile = MakeUnit(Unit::kMissile, 0, 0);
    // This opens a hole at y 32 to 47. The point at y 40 (40 / 16 = 2) falls through it, while y
    // 56 lands in row 3.
    missile.Tile(0, 2).name.clear();
    int cellX = 0, cellY = 0;
    EXPECT_FALSE(missile.Hits(8, 40, cellX, cellY));
    EXPECT_TRUE(missile.Hits(8, 56, cellX, cellY));
    EXPECT_EQ(cellY, 3);

    const Unit nothing = MakeUnit(42, 0, 0);
    EXPECT_FALSE(nothing.Hits(0, 0, cellX, cellY));
    EXPECT_FALSE(nothing.HasCells());
}

TEST(Unit, SetAllNamesRenamesOnlyCellsThatHaveOne) {
    Unit missile = MakeUnit(Unit::kMissile, 0, 0);
    // An emptied name must stay empty, or a cell already gone would be drawn and hit again.
    missile.Tile(0, 1).name.clear();
    missile.SetAllNames("Explosion.2");
    EXPECT_EQ(missile.Tile(0, 0).name, "Explosion.2");
    EXPECT_EQ(missile.Tile(0, 1).name, "");
    EXPECT_EQ(missile.Tile(0, 5).name, "Explosion.2");
}

TEST(Unit, DrawsNamedCellsColumnByColumnTintedWhileFlashing) {
    GameTest::FakeContext context;
    GameTest::RecordingRenderer renderer;

    Unit bar = MakeUnit(Unit::kBar, 8, 40);
    // Without column 1, columns 0, 2, 3 and 4 remain, at x = 8 + 16 * column.
    bar.Tile(1, 0).name.clear();
    bar.Draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 4u);
    const int xs[] = {8, 40, 56, 72};
    for (std::size_t k = 0; k < 4; ++k) {
        const GameTest::DrawCall& call = renderer.calls[k];
        EXPECT_EQ(call.what, "keyed");
        EXPECT_EQ(call.x, xs[k]);
        EXPECT_EQ(call.y, 40);
        EXPECT_EQ(call.key, 0xFFFF00FFu);
        EXPECT_EQ(call.flags, 1);
        // The section's x serves as an index into the context's list of names, which leads a
        // recorded call back to its sprite.
        EXPECT_EQ(context.sectionNames.at(static_cast<std::size_t>(call.section.x)), "Enemy.Bar");
    }

    renderer.calls.clear();
    Unit box;
    // Two by two is the smallest size that tells column order from row order.
    box.Create(2, 2);
    box.Fill({"Enemy.Fly", 1, 0});
    box.x = 100;
    box.y = 200;
    box.flashing = 1;
    box.Draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 4u);
    const std::pair<int, int> order[] = {{100, 200}, {100, 216}, {116, 200}, {116, 216}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(renderer.calls[k].what, "tinted");
        EXPECT_EQ(renderer.calls[k].tint, 0xFFFFC0C0u);
        EXPECT_EQ(renderer.calls[k].key, 0xFFFF00FFu);
        EXPECT_EQ(renderer.calls[k].flags, 1);
        EXPECT_EQ(std::pair(renderer.calls[k].x, renderer.calls[k].y), order[k]);
    }
}

}  // namespace
