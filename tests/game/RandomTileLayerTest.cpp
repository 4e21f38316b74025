// The game's generator and the tile grid units are made of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Random.h"
#include "game/TileLayer2D.h"
#include "game/Unit.h"

namespace {

using Layer = Tamb::Gamebase::TileLayer2D<tUnitTile>;

// The draws match rand of the Windows C runtime: state * 214013 + 2531011, of which bits 16 to 30
// are returned. Seed 0 gives 2531011 / 65536 = 38. The largest seed acts as -1 modulo 2^32, so
// 2531011 - 214013 = 2316998, which gives 35.
TEST(Random, FollowsTheLinearCongruentialSequence) {
    struct Case {
        std::uint32_t seed;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724}},
        {0, {38, 7719, 21238}},
        {0xFFFFFFFFu, {35}},  // the state wraps modulo 2^32
    };
    for (const Case& c : cases) {
        Skyrend::SeedRandom(c.seed);
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(Skyrend::Random(), c.draws[i]) << "seed " << c.seed << " draw " << i;
        }
    }
}

// Asserts end the test at the first bad value instead of reporting up to 10000 of them.
TEST(Random, StaysWithinFifteenBits) {
    Skyrend::SeedRandom(12345);
    for (int i = 0; i < 10000; ++i) {
        const int value = Skyrend::Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(TileLayer2D, ReadsOutsideTheGridGiveAScratchCopyOfTheDefault) {
    Layer layer;
    // Group 7 appears in no stored tile, so reading it back shows that the default was returned.
    layer.SetDefaultTile({"", 0, 7});
    layer.Create(2, 1);
    layer.SetTile(0, 0, {"a", 1, 0});
    layer.SetTile(1, 0, {"b", 1, 0});

    for (auto [x, y] : {std::pair{5, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        tUnitTile& outside = layer.Tile(x, y);
        EXPECT_EQ(outside.name, "") << x << "," << y;
        EXPECT_EQ(outside.group, 7);
        outside.name = "scribble";  // must not reach the grid
    }
    EXPECT_EQ(layer.Tile(0, 0).name, "a");
    EXPECT_EQ(layer.Tile(1, 0).name, "b");
    // The scratch copy is refreshed on every outside read.
    EXPECT_EQ(layer.Tile(9, 9).name, "");
    // The const overload is a separate path and must give the default for outside cells as well.
    const Layer& view = layer;
    EXPECT_EQ(view.Tile(9, 9).name, "");

    layer.SetTile(2, 0, {"c", 1, 0});  // outside: ignored
    EXPECT_EQ(layer.Tile(0, 0).name, "a");
}

// Negative coordinates need more than a plain remainder: -6 % 5 is -1 in C++, and adding 5 gives
// column 4, "e". Each axis wraps by its own switch, so y = 2 still reads the default while x alone
// wraps.
TEST(TileLayer2D, WrapsCoordinatesWhereWrappingIsOn) {
    Layer layer;
    layer.Create(5, 2);
    for (int x = 0; x < 5; ++x) {
        layer.SetTile(x, 0, {std::string(1, static_cast<char>('a' + x)), 0, 0});
    }
    layer.SetWrap(true, false);
    struct Case {
        int x, y;
        const char* name;
    };
    const Case cases[] = {
        {-1, 0, "e"}, {5, 0, "a"}, {-6, 0, "e"}, {12, 0, "c"}, {0, 2, ""}, {0, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer.Tile(c.x, c.y).name, c.name) << c.x << "," << c.y;
    }
    layer.SetWrap(false, true);
    EXPECT_EQ(layer.Tile(1, -2).name, "b");
    EXPECT_EQ(layer.Tile(-1, 0).name, "");
    layer.SetTile(2, 4, {"z", 0, 0});  // wraps to (2, 0)
    EXPECT_EQ(layer.Tile(2, 0).name, "z");
}

// Cells keep their coordinates, not their place in storage: after widening from 2 to 3, "b" is
// still at (1, 0). New cells take the default tile.
TEST(TileLayer2D, ResizeKeepsTheOverlapAndFillsTheRest) {
    Layer layer;
    layer.SetDefaultTile({"d", 0, 0});
    layer.Create(2, 1);
    layer.SetTile(0, 0, {"a", 0, 0});
    layer.SetTile(1, 0, {"b", 0, 0});

    layer.Resize(3, 2);
    ASSERT_EQ(layer.Width(), 3);
    ASSERT_EQ(layer.Height(), 2);
    const char* expected[2][3] = {{"a", "b", "d"}, {"d", "d", "d"}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(layer.Tile(x, y).name, expected[y][x]) << x << "," << y;
        }
    }
    // A size with a zero or negative side is refused whole, so a valid height beside a bad width
    // changes nothing either.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 2}, {3, 2}}) {
        layer.Resize(w, h);  // ignored
        EXPECT_EQ(layer.Width(), 3);
        EXPECT_EQ(layer.Height(), 2);
    }
    layer.Resize(1, 1);
    EXPECT_EQ(layer.Tile(0, 0).name, "a");
    EXPECT_EQ(layer.Tile(1, 0).name, "d");  // outside now: the default
}

// A layer without cells must accept reads, writes and Fill, both before Create and after one with
// a zero side.
TEST(TileLayer2D, EmptyLayersAndCopies) {
    Layer empty;
    EXPECT_EQ(empty.Tile(0, 0).name, "");
    empty.SetTile(0, 0, {"x", 0, 0});
    EXPECT_EQ(empty.Tile(0, 0).name, "");
    empty.Fill({"x", 0, 0});
    empty.Create(0, 3);
    EXPECT_EQ(empty.Tile(0, 0).name, "");

    Layer original;
    original.Create(2, 2);
    original.Fill({"f", 2, 1});
    // The copy owns its cells, so later changes to the original do not show in it.
    Layer copy = original;
    original.SetTile(0, 0, {"changed", 0, 0});
    EXPECT_EQ(copy.Tile(0, 0).name, "f");
    EXPECT_EQ(copy.Tile(1, 1).hitPoints, 2);
    EXPECT_EQ(copy.Width(), 2);
}

}  // namespace
