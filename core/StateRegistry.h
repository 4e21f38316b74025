// The state registry: the process-wide clone factory that maps state names ("GSMenu",
// "GSGame") to creation functions. Game states register themselves during static
// initialisation, usually with overwrite = true; the state manager creates them by name.
#pragma once

#include "core/CloneFactory.h"

namespace Tamb::Gamebase {

// Created on first use (also from static initialisers) and destroyed at process exit.
CCloneFactory& StateRegistry();

}  // namespace Tamb::Gamebase
