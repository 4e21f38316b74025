// The displayer's colour table: 34 ARGB entries built from the system colours.
#pragma once

#include <array>
#include <cstdint>

namespace Tamb::Gui {

// The system colour of a Windows colour index as 0x00BBGGRR; 0 for an index it does not know.
std::uint32_t SystemColour(int index);

// Entries 0-24 from system colours 0-24, 25-29 from 26-30, 30 white, 31 black, 32 and 33 the
// window text colour, each turned into 0xFFRRGGBB.
std::array<std::uint32_t, 34> SystemColourTable();

}  // namespace Tamb::Gui
