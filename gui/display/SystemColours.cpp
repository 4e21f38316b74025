// The platform has no system colour scheme, so the classic desktop scheme stands in for it.
#include "gui/display/SystemColours.h"

#include <cstddef>

namespace Tamb::Gui {
namespace {

constexpr std::uint32_t Bgr(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (b << 16) | (g << 8) | r;
}

// Indices 0-30; 25 is unused by the system.
constexpr std::uint32_t kClassicScheme[] = {
    Bgr(212, 208, 200),  // 0 scroll bar
    Bgr(58, 110, 165),   // 1 desktop
    Bgr(10, 36, 106),    // 2 active caption
    Bgr(128, 128, 128),  // 3 inactive caption
    Bgr(212, 208, 200),  // 4 menu
    Bgr(255, 255, 255),  // 5 window
    Bgr(0, 0, 0),        // 6 window frame
    Bgr(0, 0, 0),        // 7 menu text
    Bgr(0, 0, 0),        // 8 window text
    Bgr(255, 255, 255),  // 9 caption text
    Bgr(212, 208, 200),  // 10 active border
    Bgr(212, 208, 200),  // 11 inactive border
    Bgr(128, 128, 128),  // 12 application workspace
    Bgr(10, 36, 106),    // 13 highlight
    Bgr(255, 255, 255),  // 14 highlight text
    Bgr(212, 208, 200),  // 15 button face
    Bgr(128, 128, 128),  // 16 button shadow
    Bgr(128, 128, 128),  // 17 grey text
    Bgr(0, 0, 0),        // 18 button text
    Bgr(212, 208, 200),  // 19 inactive caption text
    Bgr(255, 255, 255),  // 20 button highlight
    Bgr(64, 64, 64),     // 21 3D dark shadow
    Bgr(212, 208, 200),  // 22 3D light
    Bgr(0, 0, 0),        // 23 info text
    Bgr(255, 255, 225),  // 24 info background
    0,                   // 25 unused
    Bgr(0, 0, 128),      // 26 hot light
    Bgr(166, 202, 240),  // 27 gradient active caption
    Bgr(192, 192, 192),  // 28 gradient inactive caption
    Bgr(49, 106, 197),   // 29 menu highlight
    Bgr(236, 233, 216),  // 30 menu bar
};

std::uint32_t ToArgb(std::uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace

std::uint32_t SystemColour(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(kClassicScheme)) {
        return 0;
    }
    return kClassicScheme[index];
}

std::array<std::uint32_t, 34> SystemColourTable() {
    std::array<std::uint32_t, 34> table{};
    for (int i = 0; i <= 24; ++i) {
        table[static_cast<std::size_t>(i)] = ToArgb(SystemColour(i));
    }
    for (int i = 25; i <= 29; ++i) {
        table[static_cast<std::size_t>(i)] = ToArgb(SystemColour(i + 1));
    }
    table[30] = 0xFFFFFFFFu;
    table[31] = 0xFF000000u;
    table[32] = table[33] = ToArgb(SystemColour(8));
    return table;
}

}  // namespace Tamb::Gui
