// The world view the demo pilot and the run report read, the report itself, and the
// command-line options.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "game/GameOptions.h"
#include "game/GameWorld.h"
#include "game/Random.h"
#include "tests/game/GameFakes.h"
#include "tests/support/TestSupport.h"

namespace {

using Skyrend::IWorldView;

// Checks three helpers around the game loop. GameWorld answers questions about whichever state its
// callback returns, RunReport turns successive readings of a world into lines of text, and
// ParseGameOptions fills an options struct or an error message. The first is tested on real menu
// and game states, the second on a scripted world whose phase and score change from frame to
// frame, and the third on plain argument lists.
TEST(GameWorld, ShowsTheTopStatesPhaseShipAndEnemies) {
    GameTest::FakeContext context;
    Skyrend::GameWorld::State* top = nullptr;
    // The callback captures the pointer by reference, so assigning top later changes what this
    // same world reports. A null top reads as no state and no enemies.
    Skyrend::GameWorld world([&top] { return top; });
    EXPECT_EQ(world.GetPhase(), IWorldView::kNoState);
    EXPECT_EQ(world.GetEnemyCellCount(), 0);

    CGSMenu menu;
    top = &menu;
    EXPECT_EQ(world.GetPhase(), IWorldView::kTitle);
    std::int32_t x = 0, y = 0;
    EXPECT_FALSE(world.GetShip(x, y));

    // Seeding comes before the game is made, so whatever it draws from the generator is the same
    // in every run.
    Skyrend::SeedRandom(1);
    CGSGame game;
    game.Init();
    top = &game;
    game.Units().push_back(MakeUnit(Unit::kButterfly, 40, 88));
    game.Units().push_back(MakeUnit(Unit::kExplosion, 40, 88));
    game.Units().push_back(MakeUnit(Unit::kMissile, 200, -40));
    // One of the missile's six cells goes, to show that the index runs over remaining cells and
    // not over tile positions.
    game.Units().back().Tile(0, 1).name.clear();
    game.Units().back().flashing = 1;
    EXPECT_EQ(world.GetPhase(), IWorldView::kPlaying);
    ASSERT_TRUE(world.GetShip(x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(312, 456));

    // Two butterfly cells and five missile cells; the explosion and the player's ship add none.
    ASSERT_EQ(world.GetEnemyCellCount(), 2 + 5);
    Skyrend::WorldCell cell;
    // Cells are numbered through all units in turn, so index 1 is the butterfly's right half, at x
    // = 40 + 16.
    ASSERT_TRUE(world.GetEnemyCell(1, cell));
    EXPECT_EQ(std::make_tuple(cell.x, cell.y, cell.unitType, cell.hitPoints, cell.flashing),
              std::make_tuple(56, 88, 4, 3, 0));
    ASSERT_TRUE(world.GetEnemyCell(3, cell));  // the missile's third cell: the second is gone
    // Index 2 is the missile's row 0 and index 3 its row 2, at y = -40 + 2 * 16 = -8. The flashing
    // value was set on the unit and shows in its cell.
    EXPECT_EQ(std::make_tuple(cell.x, cell.y, cell.unitType, cell.flashing),
              std::make_tuple(200, -8, 7, 1));
    // Seven cells have the indices 0 to 6, so 7 is the first one past the end.
    EXPECT_FALSE(world.GetEnemyCell(7, cell));
    EXPECT_FALSE(world.GetEnemyCell(-1, cell));

    // The fly sits exactly on the ship's position, so the collision check ends the game without a
    // single update having to run first.
    game.Units().push_back(MakeUnit(Unit::kFly, 312, 456));
    game.PlayerCollision();
    EXPECT_EQ(world.GetPhase(), IWorldView::kGameOver);
    EXPECT_FALSE(world.CanLeaveGameOver());
    // Leaving becomes possible only after this wait; the check before the loop shows that it is
    // refused at first.
    for (int i = 0; i < CGSGame::kGameOverUpdates; ++i) {
        game.Update();
    }
    EXPECT_TRUE(world.CanLeaveGameOver());
}

// A world whose answers a test sets.
class ScriptedWorld final : public Tamb::Service::ServiceImpl<IWorldView> {
public:
    std::int32_t phase = kNoState;
    std::int32_t score = 0;
    std::int32_t GetPhase() const override { return phase; }
    // The expected report holds only phases and scores, so the ship, enemy and leave queries can
    // give fixed answers.
    bool GetShip(std::int32_t&, std::int32_t&) const override { return false; }
    std::int32_t GetEnemyCellCount() const override { return 0; }
    bool GetEnemyCell(std::int32_t, Skyrend::WorldCell&) const override { return false; }
    std::int32_t GetScore() const override { return score; }
    bool CanLeaveGameOver() const override { return false; }
};

TEST(RunReport, PrintsPhaseChangesAndScores) {
    const std::string path = VantorTest::MakeScratchDir("report") + "report.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    {
        // The report is gone at the end of this block, before the test closes the file that it
        // opened and still owns.
        Skyrend::RunReport report(file);
        ScriptedWorld world;
        struct Step {
            std::int32_t phase, score;
        };
        // A line appears only when something changes, so frames 1, 3, 6 and 8 print nothing. In
        // frame 7 score and phase change together, and the score line comes first. The fall from
        // 11 to 0 in frame 9 gives no score line, only the title.
        const Step steps[] = {
            {IWorldView::kNoState, 0},   {IWorldView::kTitle, 0},     {IWorldView::kTitle, 0},
            {IWorldView::kPlaying, 0},   {IWorldView::kPlaying, 10},  {IWorldView::kPlaying, 10},
            {IWorldView::kGameOver, 11}, {IWorldView::kGameOver, 11}, {IWorldView::kTitle, 0},
            {IWorldView::kPlaying, 0},
        };
        std::uint64_t frame = 0;
        for (const Step& step : steps) {
            world.phase = step.phase;
            world.score = step.score;
            // Counting up before the call makes the first step frame 1, so a step's place in the
            // table is the frame number in the text.
            report.Observe(++frame, world);
        }
        report.Finish(frame);
    }
    // Closing flushes the buffered lines, so it has to come before the file is read back.
    std::fclose(file);
    EXPECT_EQ(VantorTest::ReadFileBytes(path),
              "frame 2: title\n"
              "frame 4: game started\n"
              "frame 5: score 10\n"
              "frame 7: score 11\n"
              "frame 7: game over, score 11\n"
              "frame 9: title\n"
              "frame 10: game started\n"
              "frame 10: quit\n");
}

TEST(GameOptions, ParsesEveryOption) {
    Skyrend::GameOptions options;
    std::string error;
    ASSERT_TRUE(
        Skyrend::ParseGameOptions({"--seed", "42", "--fixed-clock", "--frames", "300", "--shot-at",
                                   "1,20,300", "--shot-prefix", "run", "--renderer", "basic",
                                   "--demo", "--record", "out.tape", "--report"},
                                  options, error))
        << error;
    EXPECT_EQ(options.seed, 42u);
    EXPECT_TRUE(options.fixedClock);
    EXPECT_EQ(options.frameLimit, 300u);
    EXPECT_EQ(options.shotFrames, (std::set<std::uint64_t>{1, 20, 300}));
    EXPECT_EQ(options.shotPrefix, "run");
    EXPECT_EQ(options.renderer, "basic");
    EXPECT_TRUE(options.demo);
    EXPECT_EQ(options.record, "out.tape");
    EXPECT_TRUE(options.report);

    Skyrend::GameOptions defaults;
    ASSERT_TRUE(Skyrend::ParseGameOptions({}, defaults, error));
    // The seed is optional, which keeps "not given" apart from a seed of 0.
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_FALSE(defaults.fixedClock || defaults.demo || defaults.report || defaults.help);
    EXPECT_EQ(defaults.frameLimit, 0u);
    EXPECT_TRUE(defaults.shotFrames.empty() && defaults.record.empty() && defaults.replay.empty());

    // Replay and input need a parse of their own, because the first list holds --record and
    // --demo, which are refused together with them.
    ASSERT_TRUE(
        Skyrend::ParseGameOptions({"--replay", "in.tape", "--input", "x.dll"}, defaults, error));
    EXPECT_EQ(defaults.replay, "in.tape");
    EXPECT_EQ(defaults.input, "x.dll");
}

// The value may be joined to the name by '=' instead of following as the next argument, and both
// forms must fill the same fields. An option without a value, such as --debug, stands alone in
// either form.
TEST(GameOptions, TakeTheNameEqualsValueFormToo) {
    Skyrend::GameOptions options;
    std::string error;
    ASSERT_TRUE(Skyrend::ParseGameOptions({"--seed=42", "--frames=0", "--shot-prefix=a=b",
                                           "--renderer=basic", "--debug", "--replay=x.tape"},
                                          options, error))
        << error;
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.frameLimit, 0u) << "0 means no limit";
    EXPECT_EQ(options.shotPrefix, "a=b") << "only the first '=' splits";
    EXPECT_EQ(options.renderer, "basic");
    EXPECT_EQ(options.replay, "x.tape");
    EXPECT_TRUE(options.debug);
    EXPECT_NE(Skyrend::GameOptionsHelp().find("0: no limit"), std::string::npos);
}

// Messages are matched as parts of the error text. 4294967296 is 2 to the power of 32, one more
// than 32 unsigned bits hold, and must be refused rather than wrapped to 0. A missing value and an
// empty one differ: "--seed" needs a value, "--seed=" needs a number.
TEST(GameOptions, RejectsWrongOptionsWithAMessage) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed needs a number"},
        {{"--frames", "ten"}, "--frames needs a number"},
        {{"--shot-at", "5,,6"}, "--shot-at needs frame numbers"},
        {{"--shot-at", "0"}, "--shot-at needs frame numbers"},
        {{"--shot-prefix", "../x"}, "not a path"},
        {{"--renderer", "fast"}, "--renderer is accelerated or basic"},
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
        {{"--demo", "--input", "ctlmain.dll"}, "give one of them"},
        {{"--record", "a", "--replay", "b"}, "cannot be used together"},
        {{"--seed="}, "--seed needs a number"},
        {{"--debug=1"}, "--debug takes no value"},
        {{"--bogus=1"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        // Fresh options for each case keep an earlier, half-parsed list from affecting the next.
        Skyrend::GameOptions options;
        std::string error;
        EXPECT_FALSE(Skyrend::ParseGameOptions(c.arguments, options, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_NE(Skyrend::GameOptionsHelp().find("--replay FILE"), std::string::npos);
}

}  // namespace
