// Skyrend's --version: the game's and the engine's version from the version information
// compiled into the executable (data/Skyrend.resources).
#pragma once

namespace Skyrend {

// Prints "Skyrend <version>" and "Vantor engine <version>" on stdout; false with a message on
// stderr when the executable carries no version information.
bool PrintVersion();

}  // namespace Skyrend
