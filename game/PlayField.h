// PlayField: the numbers of Skyrend's play field that the play state and the demo pilot share:
// where the ship starts, how far it moves and where it stops, and how many game updates one
// fixed step of the main loop makes.
#pragma once

namespace Skyrend::PlayField {

// The ship's top-left pixel stays within these limits, and starts at the bottom centre.
constexpr int kShipLeft = 8;
constexpr int kShipRight = 616;
constexpr int kShipTop = 8;
constexpr int kShipBottom = 456;
constexpr int kShipStartX = 312;
constexpr int kShipStartY = kShipBottom;
// Pixels the ship moves per update while a cursor key is held.
constexpr int kShipSpeed = 8;
// The play state is updated twice per fixed step: by the main loop and by the game's step hook.
constexpr int kUpdatesPerStep = 2;

}  // namespace Skyrend::PlayField
