// The demo pilot: fire on the title and after a game over, aiming at the lowest enemy it can
// destroy once it has come down, and keeping the ship out of the way of falling enemies.
#include <gtest/gtest.h>

#include <vector>

#include "game/pilot/DemoPilot.h"

namespace {

using Skyrend::IWorldView;
using Skyrend::WorldCell;
using Skyrend::Demo::DemoPilot;
namespace Keys = Vantor::Keys;

// Feeds DemoPilot a scripted world and reads its decisions back from the input frame that Decide
// returns: fire, the movement keys and the mouse position it aims with. The tests set the phase,
// ship and enemy cells, then call Decide once per frame. The pilot carries state from call to
// call, so the aiming and dodging tables use a new pilot for each case.
class ScriptedWorld final : public Tamb::Service::ServiceImpl<IWorldView> {
public:
    std::int32_t phase = kTitle;
    bool ship = true;
    std::int32_t shipX = 312, shipY = 456;
    std::vector<WorldCell> cells;
    bool canLeave = false;

    std::int32_t GetPhase() const override { return phase; }
    bool GetShip(std::int32_t& x, std::int32_t& y) const override {
        x = shipX;
        y = shipY;
        return ship;
    }
    std::int32_t GetEnemyCellCount() const override {
        return static_cast<std::int32_t>(cells.size());
    }
    bool GetEnemyCell(std::int32_t index, WorldCell& cell) const override {
        // The range is checked before the cast, since a negative index would turn into a huge
        // unsigned one.
        if (index < 0 || index >= GetEnemyCellCount()) {
            return false;
        }
        cell = cells[static_cast<std::size_t>(index)];
        return true;
    }
    std::int32_t GetScore() const override { return 0; }
    bool CanLeaveGameOver() const override { return canLeave; }
};

// The defaults describe a fly with one hit point that is not flashing, so a case spells out only
// what differs.
WorldCell Cell(int x, int y, int type = 2, int hitPoints = 1, int flashing = 0) {
    WorldCell cell;
    cell.x = x;
    cell.y = y;
    cell.unitType = type;
    cell.hitPoints = hitPoints;
    cell.flashing = flashing;
    return cell;
}

// Frames (from 1) on which fire was freshly pressed within the first n.
std::vector<int> Presses(DemoPilot& pilot, const IWorldView* world, int n) {
    // Numbering starts again at 1 in each call, although the pilot itself carries on from where it
    // was.
    std::vector<int> frames;
    for (int frame = 1; frame <= n; ++frame) {
        const Skyrend::InputFrame input = pilot.Decide(world);
        if (input.Pressed(Keys::kFire)) {
            EXPECT_TRUE(input.Held(Keys::kFire));
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(DemoPilot, PressesFireNowAndThenOnTheTitleAndAfterAGameOver) {
    ScriptedWorld world;
    DemoPilot pilot;
    EXPECT_EQ(Presses(pilot, &world, 60), (std::vector<int>{20, 40, 60}));

    world.phase = IWorldView::kGameOver;
    EXPECT_TRUE(Presses(pilot, &world, 60).empty());  // too early: fire would do nothing
    // The 60 frames before this are a multiple of 20, so the next press is due on the 20th whether
    // the pilot's count ran on or started anew.
    world.canLeave = true;
    EXPECT_EQ(Presses(pilot, &world, 20), (std::vector<int>{20}));

    DemoPilot blind;
    EXPECT_TRUE(Presses(blind, nullptr, 60).empty());
}

TEST(DemoPilot, AimsAtTheLowestEnemyItCanDestroy) {
    struct Case {
        const char* what;
        std::vector<WorldCell> cells;
        bool fires;
        int mouseX, mouseY;
    };
    // The aim is the middle of the cell, 8 pixels in from its corner: (104, 248) gives (112, 256).
    // A larger y is lower on the screen and wins. At equal height the distance from the ship at x
    // 312 decides: 296 is 16 away and 24 is 288 away.
    const Case cases[] = {
        {"nothing to shoot", {}, false, 0, 0},
        {"one fly", {Cell(104, 248)}, true, 112, 256},
        {"not while it is high up", {Cell(104, 88)}, false, 0, 0},
        {"the lower of two", {Cell(104, 248), Cell(504, 312)}, true, 512, 320},
        {"not a bar", {Cell(104, 248), Cell(504, 312, 6, -1)}, true, 112, 256},
        {"not a flashing one", {Cell(104, 248), Cell(504, 312, 4, 3, 1)}, true, 112, 256},
        {"not below the ship", {Cell(104, 472)}, false, 0, 0},
        {"of equals the nearer", {Cell(24, 312), Cell(296, 312)}, true, 304, 320},
    };
    for (const Case& c : cases) {
        ScriptedWorld world;
        world.phase = IWorldView::kPlaying;
        world.cells = c.cells;
        DemoPilot pilot;
        const Skyrend::InputFrame input = pilot.Decide(&world);
        EXPECT_EQ(input.Held(Keys::kFire), c.fires) << c.what;
        // This is the pilot's first frame, so a fire key that is held must also count as newly
        // pressed.
        EXPECT_EQ(input.Pressed(Keys::kFire), c.fires) << c.what;
        if (c.fires) {
            EXPECT_EQ(input.mouse.x, c.mouseX) << c.what;
            EXPECT_EQ(input.mouse.y, c.mouseY) << c.what;
        }
    }
}

TEST(DemoPilot, MovesOutOfTheWayAndOtherwiseHome) {
    struct Case {
        const char* what;
        int shipX;
        std::vector<WorldCell> cells;
        int key;  // 0: stays
    };
    // With the enemy at 312, going home from 296 would lead under it, hence left. The bar covers x
    // 264 to 343: a ship 16 wide at 312 is clear after 32 pixels to the right (344) but only after
    // 64 to the left (248). At 8 and 616 the screen's edge leaves too little room on one side.
    const Case cases[] = {
        {"at home, clear sky", 312, {}, 0},
        {"left of home, clear sky", 200, {}, Keys::kRight},
        {"right of home, clear sky", 500, {}, Keys::kLeft},
        {"enemy above, home is right", 296, {Cell(312, 392)}, Keys::kLeft},
        {"a bar above",
         312,
         {Cell(264, 392, 6, -1), Cell(280, 392, 6, -1), Cell(296, 392, 6, -1),
          Cell(312, 392, 6, -1), Cell(328, 392, 6, -1)},
         Keys::kRight},
        {"at the left wall", 8, {Cell(8, 400)}, Keys::kRight},
        {"at the right wall", 616, {Cell(616, 400)}, Keys::kLeft},
        {"far above does not count", 312, {Cell(312, 40)}, 0},
    };
    for (const Case& c : cases) {
        ScriptedWorld world;
        world.phase = IWorldView::kPlaying;
        world.shipX = c.shipX;
        world.cells = c.cells;
        DemoPilot pilot;
        const Skyrend::InputFrame input = pilot.Decide(&world);
        const bool left = input.Held(Keys::kLeft);
        const bool right = input.Held(Keys::kRight);
        EXPECT_FALSE(left && right) << c.what;
        // Folds the two keys into the table's single value, with 0 for neither; the check above
        // rules out both at once.
        EXPECT_EQ(left ? Keys::kLeft : right ? Keys::kRight : 0, c.key) << c.what;
        EXPECT_FALSE(input.Held(Keys::kUp)) << c.what;
    }
}

TEST(DemoPilot, ReturnsTheShipToTheBottomRow) {
    ScriptedWorld world;
    world.phase = IWorldView::kPlaying;
    world.shipY = 300;
    DemoPilot pilot;
    EXPECT_TRUE(pilot.Decide(&world).Held(Keys::kDown));
    // The same pilot must let go of the key once the ship is back at y 456.
    world.shipY = 456;
    EXPECT_FALSE(pilot.Decide(&world).Held(Keys::kDown));
}

}  // namespace
