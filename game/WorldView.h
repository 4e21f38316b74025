// IWorldView: a read-only look at the running game, published as the service "Skyrend.World"
// for the demo pilot plug-in and the run report. Plain types only (no SDL, no game classes),
// so a separately built plug-in can include it; it reaches the object through the environment
// it is given and converts the service with static_cast (the interface's only base is
// IService).
//
// Enemy cells are the hittable cells of every enemy (not the ship, explosions or sparks), in
// unit list order; flashing enemies are listed too, marked, since they can be neither hit nor
// collided with while they flash.
#pragma once

#include <cstdint>

#include "core/Service.h"

namespace Skyrend {

struct WorldCell {
    std::int32_t x = 0;  // top-left pixel of the 16 x 16 cell
    std::int32_t y = 0;
    std::int32_t unitType = 0;   // 2 fly, 4 butterfly, 6 bar, 7 missile
    std::int32_t hitPoints = 0;  // -1: indestructible
    std::int32_t flashing = 0;
};

class IWorldView : public Tamb::Service::IService {
public:
    static constexpr const char* kServiceName = "Skyrend.World";

    enum Phase : std::int32_t {
        kNoState = 0,  // starting up or shutting down
        kTitle = 1,
        kPlaying = 2,
        kGameOver = 3,
    };

    // 8: what the top state is doing.
    virtual std::int32_t GetPhase() const = 0;
    // 9: true during a game while the ship exists; x, y: its top-left corner.
    virtual bool GetShip(std::int32_t& x, std::int32_t& y) const = 0;
    // 10, 11: the enemy cells of the running game.
    virtual std::int32_t GetEnemyCellCount() const = 0;
    virtual bool GetEnemyCell(std::int32_t index, WorldCell& cell) const = 0;
    // 12: the score of the running (or just ended) game, 0 on the title.
    virtual std::int32_t GetScore() const = 0;
    // 13: true after a game over once fire returns to the title.
    virtual bool CanLeaveGameOver() const = 0;
};

}  // namespace Skyrend
