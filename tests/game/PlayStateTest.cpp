// The play state's rules: movement, aiming, hits and scores, flashing, explosions and sparks,
// the phase table and spawning, collisions, the game over and the return to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GSGame.h"
#include "game/Random.h"
#include "plugins/contracts/XInput.h"
#include "tests/game/GameFakes.h"

namespace {

using GameTest::PostedEvent;
using GameTest::SoundCall;
namespace Keys = Vantor::Keys;

// Runs the play state without a window. A test sets keys and mouse in the fake context, steps the
// game with Update or FrameUpdate, then reads back units, score, sounds and posted events. Input
// stays set until the test changes it, so a key placed in held or pressed acts on later updates
// too. Units die in two steps, marked dead in one update and erased in a later pass, so references
// from Add must not be used after the erasing update.
class PlayState : public ::testing::Test {
protected:
    void SetUp() override {
        // The generator is shared by the whole program, so it is seeded per test. Without this,
        // spawns during Update would depend on which tests ran before.
        Skyrend::SeedRandom(1);
        game.Init();
    }

    // Adds a unit and returns it (list elements stay where they are).
    Unit& Add(int type, int x, int y) {
        game.Units().push_back(MakeUnit(type, x, y));
        return game.Units().back();
    }
    // The pointers follow list order, which is the order units were added. They dangle once an
    // Update erases the unit they point to.
    std::vector<const Unit*> OfType(int type) const {
        std::vector<const Unit*> found;
        for (const Unit& unit : game.Units()) {
            if (unit.type == type) {
                found.push_back(&unit);
            }
        }
        return found;
    }
    // Holds fire down as well as moving the mouse. Nothing is fired until the next Update, and
    // fire stays held until the test clears it.
    void Aim(int mouseX, int mouseY) {
        context.held.insert(Keys::kFire);
        context.mouse = {mouseX, mouseY};
    }

    // Declared before the game so that it is built first and destroyed last; the game can then use
    // it for its whole life.
    GameTest::FakeContext context;
    CGSGame game;
};

TEST_F(PlayState, InitStartsWithTheShipAlone) {
    ASSERT_EQ(game.Units().size(), 1u);
    // An assert rather than an expect, because the lines below dereference the pointer.
    ASSERT_NE(game.Player(), nullptr);
    EXPECT_EQ(game.Player(), &game.Units().front());
    EXPECT_EQ(game.Player()->type, Unit::kPlayer);
    EXPECT_EQ(game.Player()->x, 312);
    EXPECT_EQ(game.Player()->y, 456);
    EXPECT_EQ(game.Score(), 0);
    EXPECT_FALSE(game.Firing());
    EXPECT_EQ(game.Wave(), 0);
}

// The limit is compared with the position before the step, not after it. At x = 8 a left key does
// nothing, but at 12 the full 8 pixels are taken and the ship ends at 4.
TEST_F(PlayState, ShipMovesEightPixelsWithinItsLimits) {
    struct Case {
        int x, y;
        std::vector<int> keys;
        int toX, toY;
    };
    const Case cases[] = {
        {312, 456, {Keys::kLeft}, 304, 456},
        {312, 456, {Keys::kRight}, 320, 456},
        {312, 456, {Keys::kUp}, 312, 448},
        {312, 200, {Keys::kDown}, 312, 208},
        {312, 200, {Keys::kUp, Keys::kRight}, 320, 192},  // diagonals combine
        {312, 200, {Keys::kLeft, Keys::kRight}, 312, 200},
        {8, 8, {Keys::kLeft, Keys::kUp}, 8, 8},
        {616, 456, {Keys::kRight, Keys::kDown}, 616, 456},
        {12, 12, {Keys::kLeft, Keys::kUp}, 4, 4},  // only the start is checked
        {612, 452, {Keys::kRight, Keys::kDown}, 620, 460},
        {312, 456, {}, 312, 456},
    };
    for (const Case& c : cases) {
        game.Player()->x = c.x;
        game.Player()->y = c.y;
        // Replaces the whole set, so no key carries over from the previous row. The last row
        // relies on this to show that a ship without keys stays put.
        context.held = std::set<int>(c.keys.begin(), c.keys.end());
        game.Update();
        EXPECT_EQ(game.Player()->x, c.toX) << "from " << c.x << "," << c.y;
        EXPECT_EQ(game.Player()->y, c.toY) << "from " << c.x << "," << c.y;
    }
}

// The rows fit (v + 8) / 16 * 16 with division toward zero: 100 gives 108 / 16 = 6, so 96, and -30
// gives -22 / 16 = -1, so -16. A horizontal result of 0 becomes 16, as for mouse x = 3, while a
// vertical 0 is kept.
TEST_F(PlayState, AimPointIsTheCellUnderTheMouse) {
    struct Case {
        int mouseX, mouseY, aimX, aimY;
    };
    const Case cases[] = {
        {100, 100, 96, 96}, {3, 0, 16, 0},   {0, 0, 16, 0},        {8, 8, 16, 16},
        {23, 7, 16, 0},     {24, 8, 32, 16}, {639, 479, 640, 480}, {-30, -30, -16, -16},
    };
    for (const Case& c : cases) {
        Aim(c.mouseX, c.mouseY);
        game.Update();
        EXPECT_TRUE(game.Firing());
        EXPECT_EQ(game.AimPoint().x, c.aimX) << "mouse " << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(game.AimPoint().y, c.aimY) << "mouse " << c.mouseX << "," << c.mouseY;
    }
}

// A hit that destroys nothing pays 1 point. The butterfly's halves share three hit points, so hits
// on either side add up: 1 + 1 + 50 = 52. A missile pair pays 1 + 10 = 11, yet all three pairs pay
// 273 and not 33, so finishing the missile brings 240 more. The bar takes five hits at 1 point and
// stays.
TEST_F(PlayState, HitsScoreAndDestroyEachKindOfEnemy) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::pair<int, int>> cellsHit;  // (i, j) per hit, one update each
        int score;
        bool dead;
        int explosions;
        int sparks;  // one per hit
    };
    const Case cases[] = {
        {"fly", Unit::kFly, {{0, 0}}, 10, true, 1, 1},
        {"butterfly, left half", Unit::kButterfly, {{0, 0}, {0, 0}, {0, 0}}, 52, true, 2, 3},
        {"butterfly, both halves", Unit::kButterfly, {{1, 0}, {0, 0}, {1, 0}}, 52, true, 2, 3},
        {"butterfly, two hits", Unit::kButterfly, {{1, 0}, {0, 0}}, 2, false, 0, 2},
        {"bar", Unit::kBar, {{0, 0}, {4, 0}, {2, 0}, {2, 0}, {2, 0}}, 5, false, 0, 5},
        {"missile, one pair", Unit::kMissile, {{0, 0}, {0, 1}}, 11, false, 2, 2},
        {"missile, whole",
         Unit::kMissile,
         {{0, 0}, {0, 1}, {0, 2}, {0, 2}, {0, 5}, {0, 4}},
         273,
         true,
         6,
         6},
    };
    for (const Case& c : cases) {
        // Drops the units and score of the previous row. The fake context is not part of the game,
        // so its recorded sounds are cleared separately.
        game.Init();
        context.sounds.clear();
        // Enemies sit on the 16-pixel grid the game spawns them on (x and y are 8 mod 16).
        const int x = 104, y = 88;
        Unit* target = &Add(c.type, x, y);
        bool destroyed = false;
        for (auto [i, j] : c.cellsHit) {
            // Each hit lands before the enemy moves; put it back and end its flash.
            target->x = x;
            target->y = y;
            // A flashing enemy lets the beam through, so without this the second hit of a row
            // would miss.
            target->flashing = 0;
            // Aims at the middle of cell (i, j). For x = 104 and i = 0 that is 112, a multiple of
            // 16, so rounding to the aim grid leaves it in the same cell.
            Aim(x + 16 * i + 8, y + 16 * j + 8);
            game.Update();
            // A destroyed enemy is erased in the same update, later in the unit walk.
            destroyed = std::none_of(game.Units().begin(), game.Units().end(),
                                     [target](const Unit& unit) { return &unit == target; });
            // From here on target points to an erased unit. Leaving the loop keeps the next pass
            // from writing through it; the search above compares addresses and never reads the old
            // unit.
            if (destroyed) {
                break;
            }
        }
        EXPECT_EQ(game.Score(), c.score) << c.what;
        EXPECT_EQ(destroyed, c.dead) << c.what;
        // Explosions last longer than the longest row of six updates, so those from the first
        // destroyed pair are still in the list.
        EXPECT_EQ(static_cast<int>(OfType(Unit::kExplosion).size()), c.explosions) << c.what;
        // A spark rises for five updates and is gone after that.
        EXPECT_EQ(static_cast<int>(OfType(Unit::kSpark).size()), std::min(c.sparks, 5)) << c.what;
        const auto hits =
            std::count(context.sounds.begin(), context.sounds.end(), SoundCall{"play", "Hit"});
        const auto explodes =
            std::count(context.sounds.begin(), context.sounds.end(), SoundCall{"play", "Explode"});
        EXPECT_EQ(hits, static_cast<long>(c.sparks)) << c.what;
        // The sound is played per destroyed group, not per cell. A whole missile leaves 6
        // explosions but plays 3 sounds, and a butterfly leaves 2 and plays 1.
        EXPECT_EQ(explodes,
                  static_cast<long>(
                      c.explosions > 0 ? (c.type == Unit::kMissile ? c.explosions / 2 : 1) : 0))
            << c.what;
    }
}

// Cells 0-1, 2-3 and 4-5 of a missile form pairs with their own two hit points. Two hits on cell 2
// therefore clear cells 2 and 3 and leave the other four untouched.
TEST_F(PlayState, MissileGroupsAreDestroyedSeparately) {
    Unit& missile = Add(Unit::kMissile, 200, 72);
    // Position and flash are reset before each shot: the missile must be back under the aim point,
    // and a flashing one would not be hit.
    for (int hit = 0; hit < 2; ++hit) {
        missile.x = 200;
        missile.y = 72;
        missile.flashing = 0;
        Aim(208, 72 + 16 * 2 + 8);  // cell (0, 2), the middle pair
        game.Update();
    }
    // An empty name marks a destroyed cell; the unit itself lives on while other cells still have
    // one.
    const char* names[] = {"Enemy.Missile", "Enemy.Missile", "", "",
                           "Enemy.Missile", "Enemy.Missile"};
    const int hitPoints[] = {2, 2, 0, 0, 2, 2};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(missile.Tile(0, j).name, names[j]) << j;
        EXPECT_EQ(missile.Tile(0, j).hitPoints, hitPoints[j]) << j;
    }
    EXPECT_FALSE(missile.dead);
    // The explosions start where the destroyed pair was (and rise at once).
    const auto explosions = OfType(Unit::kExplosion);
    ASSERT_EQ(explosions.size(), 2u);
    EXPECT_EQ(explosions[0]->x, 200);
    // Cell 2 starts 32 pixels below the missile's top, and the explosion has already risen 16 in
    // the update that created it: 72 + 32 - 16 = 88.
    EXPECT_EQ(explosions[0]->y, 72 + 32 - 16);
    EXPECT_EQ(explosions[1]->y, 72 + 48 - 16);
    // The gap is not hittable; the aim passes through.
    missile.x = 200;
    missile.y = 72;
    missile.flashing = 0;
    // Remembers the score so that the third shot, aimed at the same spot as the first two, can be
    // shown to add nothing.
    const int score = game.Score();
    Aim(208, 72 + 16 * 2 + 8);
    game.Update();
    EXPECT_EQ(game.Score(), score);
}

// Two bars lie on the same spot and the beam hits one unit per update, the earlier one in the list
// first. Bars suit this because they move on every sixteenth update, so both stay under the aim
// point.
TEST_F(PlayState, HitEnemyFlashesForTenUpdatesAndPassesTheBeamOn) {
    Unit& front = Add(Unit::kBar, 104, 88);
    Unit& behind = Add(Unit::kBar, 104, 88);
    Aim(112, 96);
    game.Update();
    EXPECT_TRUE(front.flashing);
    EXPECT_FALSE(behind.flashing);
    game.Update();  // the first is flashing: the second one is hit
    EXPECT_TRUE(behind.flashing);
    EXPECT_EQ(game.Score(), 2);

    // With fire still held, the beam would hit the front bar again as soon as its flash ended.
    context.held.clear();
    int updates = 2;  // the hit's own update counts, and the one that hit the second bar
    // The cap of 50 ends the loop if the flash never stops, so the test fails instead of hanging.
    while (front.flashing && updates < 50) {
        game.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(front.flashTimer, 0);
}

// Sound calls are made when firing begins and when it ends, not per update. Two updates with fire
// held give one start and two without it give one stop; the exact list would show any repeat.
TEST_F(PlayState, FiringWithoutATargetScoresNothingButSounds) {
    Aim(320, 240);
    game.Update();
    EXPECT_TRUE(game.Firing());
    EXPECT_EQ(game.Score(), 0);
    game.Update();  // still firing: the loop is not started again
    context.held.clear();
    game.Update();
    game.Update();
    const std::vector<SoundCall> expected = {{"start", "Player.Shot"}, {"stop", "Player.Shot"}};
    EXPECT_EQ(context.sounds, expected);
}

// The explosion is marked dead in its sixteenth update but stays in the list until the next one.
// That is why the reference may still be read after the loop, but not after the final Update.
TEST_F(PlayState, ExplosionRisesThroughFourFramesAndEnds) {
    Unit& explosion = Add(Unit::kExplosion, 100, 300);
    for (int update = 1; update <= 16; ++update) {
        game.Update();
        // Integer division changes the picture every four updates: 1 to 3 show frame 1, 4 to 7
        // frame 2, 8 to 11 frame 3 and 12 to 15 frame 4.
        const int frameName = std::min(update / 4 + 1, 4);
        // It rises 16 pixels on odd updates and rests on even ones: y is 284 after updates 1 and
        // 2, 268 after 3 and 4, and 172 at the end.
        EXPECT_EQ(explosion.y, 300 - 16 * ((update + 1) / 2)) << "update " << update;
        if (update < 16) {
            EXPECT_EQ(explosion.Tile(0, 0).name, "Explosion." + std::to_string(frameName))
                << "update " << update;
            EXPECT_FALSE(explosion.dead) << "update " << update;
        }
    }
    EXPECT_TRUE(explosion.dead);
    EXPECT_EQ(OfType(Unit::kExplosion).size(), 1u);
    game.Update();  // erased at the next update
    EXPECT_EQ(OfType(Unit::kExplosion).size(), 0u);
}

// A spark climbs on each of its updates, from 300 to 220 after five. The fifth marks it dead, and
// the sixth takes it out of the list.
TEST_F(PlayState, SparkRisesForFiveUpdates) {
    Unit& spark = Add(Unit::kSpark, 100, 300);
    for (int update = 1; update <= 5; ++update) {
        EXPECT_FALSE(spark.dead);
        game.Update();
        EXPECT_EQ(spark.y, 300 - 16 * update);
    }
    EXPECT_TRUE(spark.dead);
    game.Update();
    EXPECT_TRUE(OfType(Unit::kSpark).empty());
}

// The butterfly's counter returns to 0 after 24 updates. By then three steps right and three left
// have cancelled out and eight steps down have added 128, so the pattern starts again at x = 200
// with y = 168.
TEST_F(PlayState, ButterflyZigzagsAndBarsAndMissilesFall) {
    Unit& butterfly = Add(Unit::kButterfly, 200, 40);
    Unit& bar = Add(Unit::kBar, 8, 40);
    Unit& missile = Add(Unit::kMissile, 400, 40);
    std::vector<std::pair<int, int>> path;
    for (int update = 1; update <= 24; ++update) {
        game.Update();
        path.push_back({butterfly.x, butterfly.y});
    }
    // Per update: right at counters 2, 4 and 8, left at 14, 16 and 20, down at multiples of 3.
    const std::vector<std::pair<int, int>> expected = {
        {200, 40},  {216, 40},  {216, 56},  {232, 56},  {232, 56},  {232, 72},
        {232, 72},  {248, 72},  {248, 88},  {248, 88},  {248, 88},  {248, 104},
        {248, 104}, {232, 104}, {232, 120}, {216, 120}, {216, 120}, {216, 136},
        {216, 136}, {200, 136}, {200, 152}, {200, 152}, {200, 152}, {200, 168},
    };
    EXPECT_EQ(path, expected);
    EXPECT_EQ(butterfly.counter, 0);
    EXPECT_EQ(bar.y, 40 + 16);          // every 16 updates
    EXPECT_EQ(missile.y, 40 + 16 * 6);  // every 4 updates
}

// A unit below the 480-pixel screen is dead but still listed after the update that moved it there.
// Code that walks the list between two updates has to expect dead units.
TEST_F(PlayState, UnitsLeavingTheBottomAreErasedAtTheNextUpdate) {
    Unit& bar = Add(Unit::kBar, 8, 472);
    // The bar falls when its counter completes 16, so starting at 15 makes the very next update
    // move it from 472 to 488.
    bar.counter = 15;
    game.Update();
    EXPECT_EQ(bar.y, 488);
    EXPECT_TRUE(bar.dead);
    EXPECT_EQ(OfType(Unit::kBar).size(), 1u);
    game.Update();
    EXPECT_TRUE(OfType(Unit::kBar).empty());
}

// The second argument of SetWave is the tick within the wave. From 498 the first update gives 499;
// the second would reach 500 and instead starts wave 4 at tick 0.
TEST_F(PlayState, WaveAdvancesEveryFiveHundredUpdates) {
    game.SetWave(3, 498);
    game.Update();
    EXPECT_EQ(game.Wave(), 3);
    EXPECT_EQ(game.WaveTick(), 499);
    game.Update();
    EXPECT_EQ(game.Wave(), 4);
    EXPECT_EQ(game.WaveTick(), 0);
}

// One update at the start of a phase, from a fixed seed: which units the phase's spawn tries
// made, in order, and the generator's next draw (so no try was skipped or added). A fly also
// takes its first step in that update, which may draw once more and move it down a cell.
TEST_F(PlayState, EachPhaseRunsItsSpawnTriesInOrder) {
    // Equality covers type and position, so comparing two vectors also checks the order in which
    // units were spawned.
    struct Spawned {
        int type, x, y;
        bool operator==(const Spawned& o) const { return type == o.type && x == o.x && y == o.y; }
    };
    // The next draw catches tries that spawn nothing: waves 2 and 9 give the same two units from
    // seed 1243 but leave the generator at different points. Waves 5 and 21 share a seed and must
    // agree fully, as their phases are 16 apart. A missile starts at y = -120 because it is six
    // cells tall: 96 pixels further down is -24, still above the screen.
    const struct {
        int wave;
        std::uint32_t seed;
        std::vector<Spawned> spawned;
        int nextDraw;
    } cases[] = {
        {0, 1, {}, 18467},  // fly: no spawn, one draw
        {0, 18, {{Unit::kFly, 312, -24}}, 9592},
        {0, 416, {{Unit::kFly, 440, -8}}, 18535},  // the new fly steps down
        {2, 1243, {{Unit::kFly, 280, -24}, {Unit::kButterfly, 488, -24}}, 10290},
        {5, 2009, {{Unit::kBar, 248, -24}, {Unit::kFly, 56, -24}}, 2591},
        {9, 1243, {{Unit::kFly, 280, -24}, {Unit::kButterfly, 488, -24}}, 10518},
        {12, 10, {{Unit::kMissile, 568, -120}, {Unit::kMissile, 88, -120}}, 6722},
        {15, 10, {{Unit::kMissile, 568, -120}, {Unit::kButterfly, 72, -24}}, 28541},
        {21, 2009, {{Unit::kBar, 248, -24}, {Unit::kFly, 56, -24}}, 2591},  // phases repeat
    };
    for (const auto& c : cases) {
        game.Init();
        game.SetWave(c.wave, 0);
        // Seeding comes last before Update, so the first draw the update makes is the first one of
        // this seed.
        Skyrend::SeedRandom(c.seed);
        game.Update();
        std::vector<Spawned> spawned;
        for (const Unit& unit : game.Units()) {
            // The ship is in the same list and would otherwise lead every result.
            if (unit.type != Unit::kPlayer) {
                spawned.push_back({unit.type, unit.x, unit.y});
            }
        }
        EXPECT_EQ(spawned, c.spawned) << "wave " << c.wave << " seed " << c.seed;
        // This call draws a number itself. With seed 1 the sequence begins 41, 18467, so reading
        // 18467 here proves that the update drew exactly once.
        EXPECT_EQ(Skyrend::Random(), c.nextDraw) << "wave " << c.wave << " seed " << c.seed;
    }
}

// The ship is hit at one point, its top left corner (312, 456), not over its whole area. A bar at
// x = 280 reaches that point with its third cell, 280 + 32 = 312. A fly at 313 overlaps most of
// the ship yet misses the point.
TEST_F(PlayState, EnemyOnTheShipsCornerDestroysIt) {
    struct Case {
        const char* what;
        int type;
        int x, y;
        bool flashing;
        bool clearCell;
        bool destroys;
    };
    const Case cases[] = {
        {"fly on the corner", Unit::kFly, 312, 456, false, false, true},
        {"bar covering the corner", Unit::kBar, 280, 448, false, false, true},
        {"fly just right of the corner", Unit::kFly, 313, 456, false, false, false},
        {"flashing fly", Unit::kFly, 312, 456, true, false, false},
        {"explosion", Unit::kExplosion, 312, 456, false, false, false},
        {"spark", Unit::kSpark, 312, 456, false, false, false},
        {"destroyed cell", Unit::kFly, 312, 456, false, true, false},
    };
    for (const Case& c : cases) {
        game.Init();
        context.sounds.clear();
        Unit& enemy = Add(c.type, c.x, c.y);
        enemy.flashing = c.flashing;
        enemy.flashTimer = c.flashing ? 10 : 0;
        if (c.clearCell) {
            enemy.Tile(0, 0).name.clear();
        }
        // Called directly instead of through Update, so no unit moves, flash timers do not run and
        // nothing spawns between setup and check.
        game.PlayerCollision();
        EXPECT_EQ(game.Player() == nullptr, c.destroys) << c.what;
        if (c.destroys) {
            // Player() is already null, but the ship's unit is still at the front of the list,
            // marked dead and waiting to be erased.
            EXPECT_TRUE(game.Units().front().dead) << c.what;
            const Unit& explosion = game.Units().back();
            EXPECT_EQ(explosion.type, Unit::kExplosion) << c.what;
            EXPECT_EQ(explosion.x, 312);
            // The explosion sits exactly at the ship's place because no unit walk has run yet to
            // make it rise.
            EXPECT_EQ(explosion.y, 456);
            EXPECT_EQ(context.sounds, (std::vector<SoundCall>{{"play", "Player.Explode"}}));
        } else {
            EXPECT_TRUE(context.sounds.empty()) << c.what;
        }
    }
}

// The bar drops from 440 to 456 and then covers the ship's corner with its second cell, 296 + 16 =
// 312. Losing the ship in this same update shows that the collision check comes after the
// movement, and the game over timer has already counted 1.
TEST_F(PlayState, ShipDestroyedWhenAnEnemyMovesOntoIt) {
    Unit& bar = Add(Unit::kBar, 296, 440);
    bar.counter = 15;  // falls onto the ship in this update
    game.Update();
    EXPECT_EQ(game.Player(), nullptr);
    EXPECT_EQ(game.GameOverTimer(), 1);
}

// Fire counts as pressed from the start, so the delay alone holds back the return. The timer is 1
// after the update that destroys the ship and 100 after update 100; update 101 posts the event.
TEST_F(PlayState, FireReturnsToTheTitleOnlyAfterAHundredUpdates) {
    Add(Unit::kFly, 312, 456);
    context.pressed.insert(Keys::kFire);
    game.Update();  // the ship is destroyed in this update
    ASSERT_EQ(game.Player(), nullptr);
    int updates = 1;
    while (context.posted.empty() && updates < 500) {
        game.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 101);
    EXPECT_EQ(context.posted, (std::vector<PostedEvent>{{"App.ChangeState", "GSMenu"}}));
    // Units keep moving and the game keeps spawning meanwhile.
    EXPECT_GT(game.WaveTick(), 100);

    // With fire no longer pressed the next update posts nothing, so the elapsed time by itself
    // does not leave the game.
    context.posted.clear();
    context.pressed.clear();
    game.Update();
    EXPECT_TRUE(context.posted.empty());
}

TEST_F(PlayState, EscapeAsksToShutDown) {
    game.FrameUpdate(0.05f);
    EXPECT_TRUE(context.posted.empty());
    context.pressed.insert(Keys::kEscape);
    // The key is handled even when the frame time is zero, so quitting does not wait for a game
    // update to fall due.
    game.FrameUpdate(0.0f);
    EXPECT_EQ(context.posted, (std::vector<PostedEvent>{{"App.ShutDown", ""}}));
}

// Units are drawn in list order before the beam and score, which therefore lie on top. The update
// has already erased the shot fly, leaving its spark and explosion in the list.
TEST_F(PlayState, RendersUnitsBeamScoreAndGameOver) {
    GameTest::RecordingRenderer renderer;
    Add(Unit::kFly, 104, 88);
    Aim(112, 96);
    game.Update();
    renderer.calls.clear();
    game.Render(&renderer);

    std::vector<std::string> kinds;
    for (const auto& call : renderer.calls) {
        kinds.push_back(call.what);
    }
    // Ship, spark, explosion; then the beam and the score.
    EXPECT_EQ(kinds, (std::vector<std::string>{"keyed", "keyed", "keyed", "line", "text"}));
    const auto& beam = renderer.calls[3];
    // The beam starts at the top middle of the ship, 312 + 8 = 320, and ends at the rounded aim
    // point.
    EXPECT_EQ(std::tie(beam.x, beam.y, beam.x2, beam.y2), std::make_tuple(320, 456, 112, 96));
    EXPECT_EQ(beam.colour, 0xFFFFFFFFu);
    const auto& score = renderer.calls[4];
    // The score is padded with zeros to six digits.
    EXPECT_EQ(score.text, "SCORE 000010");
    EXPECT_EQ(std::tie(score.x, score.y), std::make_tuple(320, 2));
    EXPECT_EQ(score.colour, 0xFF00FF00u);
    EXPECT_EQ(score.font, context.SkyFont());

    // A fly on the ship's corner ends the game without an Update, so the next Render shows the
    // state right after the loss.
    Add(Unit::kFly, game.Player()->x, game.Player()->y);
    game.PlayerCollision();
    renderer.calls.clear();
    game.Render(&renderer);
    ASSERT_FALSE(renderer.calls.empty());
    const auto overAt = std::find_if(renderer.calls.begin(), renderer.calls.end(),
                                     [](const auto& call) { return call.text == "GAME OVER"; });
    ASSERT_NE(overAt, renderer.calls.end());
    const auto& over = *overAt;
    EXPECT_EQ(std::tie(over.x, over.y), std::make_tuple(320, 230));
    EXPECT_EQ(over.colour, 0xFFFFFF00u);
    for (const auto& call : renderer.calls) {
        EXPECT_NE(call.what, "line");  // no beam without a ship
    }
}

// The texts drawn by one Render, in order.
std::vector<std::string> Texts(CGSGame& game) {
    GameTest::RecordingRenderer renderer;
    game.Render(&renderer);
    std::vector<std::string> texts;
    for (const auto& call : renderer.calls) {
        // Sprites and lines are left out, so callers can compare wording without knowing how many
        // units were drawn.
        if (call.what == "text") {
            texts.push_back(call.text);
        }
    }
    return texts;
}

TEST_F(PlayState, PTogglesAPauseThatFreezesEverything) {
    Add(Unit::kFly, 104, 88);
    context.held.insert(Keys::kLeft);
    context.pressed.insert(Keys::kP);
    game.FrameUpdate(0.05f);
    ASSERT_TRUE(game.Paused());
    // The key would otherwise still count as pressed, and the next FrameUpdate would toggle the
    // pause back off.
    context.pressed.clear();
    const int x = game.Player()->x;
    for (int i = 0; i < 50; ++i) {
        game.Update();
    }
    EXPECT_EQ(game.Player()->x, x);
    // Still 0, so the frame that read P ran no game update of its own before pausing.
    EXPECT_EQ(game.WaveTick(), 0);
    EXPECT_EQ(game.Units().size(), 2u) << "nothing moves or spawns";
    EXPECT_EQ(Texts(game), (std::vector<std::string>{"SCORE 000000", "PAUSED"}));

    // Escape still quits while paused.
    context.pressed.insert(Keys::kEscape);
    game.FrameUpdate(0.05f);
    EXPECT_EQ(context.posted, (std::vector<PostedEvent>{{"App.ShutDown", ""}}));

    // Assigning the set also removes Escape, which would post a second shutdown event.
    context.pressed = {Keys::kP};
    game.FrameUpdate(0.05f);
    EXPECT_FALSE(game.Paused());
    context.pressed.clear();
    game.Update();
    // One step of 8 pixels and one tick come from the single Update above; the frame that ended
    // the pause added none.
    EXPECT_EQ(game.Player()->x, x - 8);
    EXPECT_EQ(game.WaveTick(), 1);
}

// SetPaused stops the beam and its sound at once. It cannot leave that to Update, which does
// nothing while paused, so the looping sound would run on.
TEST_F(PlayState, PausingStopsTheLaserSound) {
    Aim(320, 100);
    game.Update();
    ASSERT_TRUE(game.Firing());
    context.sounds.clear();
    game.SetPaused(true);
    EXPECT_FALSE(game.Firing());
    EXPECT_EQ(context.sounds, (std::vector<SoundCall>{{"stop", "Player.Shot"}}));
    game.SetPaused(false);
    game.Update();  // fire still held: the beam and its sound come back
    EXPECT_TRUE(game.Firing());
    EXPECT_EQ(context.sounds.back(), (SoundCall{"start", "Player.Shot"}));
}

// The final score is offered once, when the ship is lost. The stored best of 500 beats the 10
// points made here, so the best line keeps showing 500.
TEST_F(PlayState, GameOverOffersTheScoreShowsTheBestAndBlinksPressFire) {
    context.best = 500;
    Add(Unit::kFly, 104, 88);
    Aim(112, 96);
    game.Update();  // 10 points
    context.held.clear();
    Add(Unit::kFly, game.Player()->x, game.Player()->y);
    game.Update();
    ASSERT_EQ(game.Player(), nullptr);
    EXPECT_EQ(context.offered, std::vector<std::int32_t>{10}) << "offered once, at the end";
    EXPECT_EQ(Texts(game), (std::vector<std::string>{"SCORE 000010", "GAME OVER", "BEST 000500"}));

    // Once fire would return to the title, "PRESS FIRE" blinks: shown, hidden, shown.
    while (game.GameOverTimer() < CGSGame::kGameOverUpdates) {
        game.Update();
    }
    std::vector<bool> shown;
    for (int i = 0; i < 3 * CGSGame::kBlinkUpdates; ++i) {
        game.Update();
        const auto texts = Texts(game);
        shown.push_back(std::find(texts.begin(), texts.end(), "PRESS FIRE") != texts.end());
    }
    const auto count = [&](int from, int to) {
        return std::count(shown.begin() + from, shown.begin() + to, true);
    };
    const int blink = CGSGame::kBlinkUpdates;
    // Entry i is read i + 1 updates past the limit, so entry blink - 1 already falls on the switch
    // to hidden. Each range therefore leaves out its last entry.
    EXPECT_EQ(count(0, blink - 1), blink - 1);
    EXPECT_EQ(count(blink, 2 * blink - 1), 0);
    EXPECT_EQ(count(2 * blink, 3 * blink - 1), blink - 1);
    // Fire was released before the ship was lost, so waiting through the blinking must not return
    // to the title.
    EXPECT_TRUE(context.posted.empty());
}

// The clone holds a lone ship without a call to Init here, and the extra fly is not carried over.
// Its player pointer must lead into its own list; one copied from the source would point at the
// other game's ship.
TEST_F(PlayState, CloneIsAFreshGame) {
    Add(Unit::kFly, 10, 10);
    auto clone = game.Clone();
    auto* copy = dynamic_cast<CGSGame*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClassName(), "GSGame");
    EXPECT_EQ(copy->Units().size(), 1u);
    EXPECT_EQ(copy->Player(), &copy->Units().front());
}

}  // namespace
