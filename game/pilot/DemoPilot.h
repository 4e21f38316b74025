// DemoPilot: the decisions of the demo pilot, one input frame at a time, from what the game's
// world view ("Skyrend.World") shows. On the title and after a game over it presses fire now
// and then; in play it keeps the ship at the bottom out of the way of falling enemies, aims at
// the lowest enemy it can destroy and holds fire on it.
//
// It sees the game only through IWorldView, so the same code runs in the plug-in and in tests.
#pragma once

#include <cstdint>

#include "game/PlayField.h"
#include "game/ScriptedInput.h"
#include "game/WorldView.h"

namespace Skyrend::Demo {

class DemoPilot {
public:
    // Frames between two presses of fire on the title and after a game over.
    static constexpr int kPressInterval = 20;

    // The input for the next frame; `world` is none when the game publishes no world.
    InputFrame Decide(const IWorldView* world);

private:
    InputFrame Play(const IWorldView& world, const InputFrame& previous);

    InputFrame last_;
    std::int32_t phase_ = IWorldView::kNoState;
    int framesInPhase_ = 0;
};

}  // namespace Skyrend::Demo
