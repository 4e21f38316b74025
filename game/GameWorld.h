// GameWorld: the game's implementation of the read-only world view ("Skyrend.World", see
// WorldView.h). It looks at whatever state is on top of the application's stack at the time
// of each call and keeps no game data of its own.
//
// RunReport prints a line to a file (stdout for --report) whenever the world changes phase or
// the score changes, so a whole run can be checked from its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/GameState.h"
#include "game/WorldView.h"
#include "plugins/contracts/X2dRenderer.h"

class CGSGame;

namespace Skyrend {

class GameWorld final : public Tamb::Service::ServiceImpl<IWorldView> {
public:
    using State = Tamb::Gamebase::IGameState<Vantor::X2dRenderer>;
    using TopState = std::function<State*()>;

    explicit GameWorld(TopState top) : top_(std::move(top)) {}

    std::int32_t GetPhase() const override;
    bool GetShip(std::int32_t& x, std::int32_t& y) const override;
    // Takes a fresh list of the cells; GetEnemyCell reads that list.
    std::int32_t GetEnemyCellCount() const override;
    bool GetEnemyCell(std::int32_t index, WorldCell& cell) const override;
    std::int32_t GetScore() const override;
    bool CanLeaveGameOver() const override;

private:
    const CGSGame* Game() const;

    TopState top_;
    mutable std::vector<WorldCell> cells_;
};

class RunReport {
public:
    explicit RunReport(std::FILE* out) : out_(out) {}
    // After each drawn frame.
    void Observe(std::uint64_t frame, const IWorldView& world);
    // When the run ends.
    void Finish(std::uint64_t frame);

private:
    std::FILE* out_;
    std::int32_t phase_ = IWorldView::kNoState;
    std::int32_t score_ = 0;
};

}  // namespace Skyrend
