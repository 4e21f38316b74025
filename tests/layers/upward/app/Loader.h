// The app reaches plug-ins only through their contracts, never a plug-in library's headers.
#pragma once
#include "plugins/contracts/XSound.h"
#include "plugins/sfxmain/SoundSystem.h"
