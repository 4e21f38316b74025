// The window icon: the player's ship from the sprite sheet, its colour key made transparent.
#pragma once

#include "platform/Types.h"

class CBrimwell;

namespace Skyrend {

// False (and the window keeps the desktop's default icon) when the sheet cannot be read.
bool SetShipIcon(CBrimwell& app);

}  // namespace Skyrend
