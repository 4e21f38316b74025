/*
 * Answers questions about the running game by casting the top state to the menu or the play state,
 * and turns the answers into report lines. Most queries go through Game() and fall back to 0 or
 * false when no game is on top. Enemy cells are read in two steps, a count that rebuilds the list
 * and then reads by index. RunReport compares each observed phase and score with the previous ones
 * and prints the differences.
 */
#include "game/GameWorld.h"

#include "game/GSGame.h"
#include "game/GSMenu.h"

namespace Skyrend {

// Null when there is no top state or it is not a game, since dynamic_cast passes null through.
const CGSGame* GameWorld::Game() const {
    return dynamic_cast<const CGSGame*>(top_ ? top_() : nullptr);
}

std::int32_t GameWorld::GetPhase() const {
    const State* top = top_ ? top_() : nullptr;
    if (dynamic_cast<const CGSMenu*>(top) != nullptr) {
        return kTitle;
    }
    if (const CGSGame* game = dynamic_cast<const CGSGame*>(top)) {
        // A play state without a player is what counts as game over.
        return game->Player() != nullptr ? kPlaying : kGameOver;
    }
    return kNoState;
}

bool GameWorld::GetShip(std::int32_t& x, std::int32_t& y) const {
    const CGSGame* game = Game();
    if (game == nullptr || game->Player() == nullptr) {
        return false;
    }
    x = game->Player()->x;
    y = game->Player()->y;
    return true;
}

std::int32_t GameWorld::GetEnemyCellCount() const {
    // Cleared before the early return, so cells of an ended game cannot be read later.
    cells_.clear();
    const CGSGame* game = Game();
    if (game == nullptr) {
        return 0;
    }
    for (const Unit& unit : game->Units()) {
        // The ship, effects and dead units are left out, so the list holds just what is still a
        // live opponent or object.
        if (unit.type == Unit::kPlayer || unit.type == Unit::kExplosion ||
            unit.type == Unit::kSpark || unit.dead) {
            continue;
        }
        for (int i = 0; i < unit.Width(); ++i) {
            for (int j = 0; j < unit.Height(); ++j) {
                const tUnitTile& tile = unit.Tile(i, j);
                // A tile without a name is a hole in the unit's grid.
                if (tile.name.empty()) {
                    continue;
                }
                WorldCell cell;
                // Tile (2, 1) lies two cell sizes right of and one below the unit's top-left
                // corner.
                cell.x = unit.x + Unit::kCellSize * i;
                cell.y = unit.y + Unit::kCellSize * j;
                cell.unitType = unit.type;
                cell.hitPoints = tile.hitPoints;
                cell.flashing = unit.flashing;
                cells_.push_back(cell);
            }
        }
    }
    return static_cast<std::int32_t>(cells_.size());
}

// Indexes refer to the latest GetEnemyCellCount; before the first such call every index fails.
bool GameWorld::GetEnemyCell(std::int32_t index, WorldCell& cell) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cells_.size()) {
        return false;
    }
    cell = cells_[static_cast<std::size_t>(index)];
    return true;
}

std::int32_t GameWorld::GetScore() const {
    const CGSGame* game = Game();
    return game != nullptr ? game->Score() : 0;
}

bool GameWorld::CanLeaveGameOver() const {
    const CGSGame* game = Game();
    return game != nullptr && game->Player() == nullptr &&
           game->GameOverTimer() >= CGSGame::kGameOverUpdates;
}

void RunReport::Observe(std::uint64_t frame, const IWorldView& world) {
    const auto number = static_cast<unsigned long long>(frame);
    const std::int32_t phase = world.GetPhase();
    const std::int32_t score = world.GetScore();
    if (phase == IWorldView::kPlaying && phase_ != IWorldView::kPlaying) {
        std::fprintf(out_, "frame %llu: game started\n", number);
    }
    // Comes after the start line and before the game-over line, so a score gained in the final
    // frame is reported first.
    if (score != score_ && phase != IWorldView::kTitle) {
        std::fprintf(out_, "frame %llu: score %d\n", number, score);
    }
    if (phase == IWorldView::kGameOver && phase_ != IWorldView::kGameOver) {
        std::fprintf(out_, "frame %llu: game over, score %d\n", number, score);
    }
    if (phase == IWorldView::kTitle && phase_ != IWorldView::kTitle) {
        std::fprintf(out_, "frame %llu: title\n", number);
    }
    phase_ = phase;
    // Stored as 0 on the title, so a new game starting at 0 prints no score line.
    score_ = phase == IWorldView::kTitle ? 0 : score;
    std::fflush(out_);
}

void RunReport::Finish(std::uint64_t frame) {
    std::fprintf(out_, "frame %llu: quit\n", static_cast<unsigned long long>(frame));
    std::fflush(out_);
}

}  // namespace Skyrend
