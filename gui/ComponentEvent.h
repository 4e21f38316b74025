// CComponentEvent: everything that happens to a GUI component arrives as one of these, passed to
// its ProcessEvent. The displayer turns device input into them; requests such as Move or
// SetCaption travel as events too, so a subclass can veto or extend them.
//
// Points are in the receiving component's coordinates: client coordinates for the client-area
// mouse codes, outer coordinates for the non-client codes (see ContainerRouting.cpp).
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace Tamb::Gui {

class CComponent;

using Point = Platform::POINT;
using Rect = Platform::RECT;

struct CComponentEvent {
    enum Code : std::uint32_t {
        kMouseEntered = 1,
        kMouseLeft = 2,
        kMouseMoved = 3,      // also the raw mouse state the displayer feeds in
        kMouseDirection = 4,  // param +1 or -1
        kLeftDown = 5,
        kLeftUp = 6,
        kNonClientMoved = 7,
        kRightDown = 8,
        kRightUp = 9,
        kNonClientLeftDown = 10,
        kNonClientLeftUp = 11,
        kNonClientRightDown = 12,
        kNonClientRightUp = 13,
        kKeyDown = 32,
        kKeyUp = 33,
        kScanKey = 34,
        kFocusGained = 48,
        kFocusLost = 49,
        kResize = 256,  // point = outer size
        kMove = 257,    // point = position
        kAboutToBeDeleted = 258,
        kAddedToParent = 259,
        kRemovedFromParent = 260,
        kEnable = 261,        // param 1 enable, 0 disable
        kResizeClient = 262,  // point = client size
        kSetCaption = 263,    // param = const std::string*
        kStyleChanged = 264,
        kFlagsChanged = 265,
        kEdgeChanged = 266,
        kDisplayResized = 512,  // point = display size
    };

    // Mouse button bits.
    static constexpr std::uint32_t kLeftButton = 1;
    static constexpr std::uint32_t kRightButton = 2;

    std::uint32_t type = 0;
    std::uint32_t buttons = 0;
    Point point;
    std::intptr_t param = 0;
    std::uint32_t key = 0;  // scan code in the low 16 bits
    CComponent* source = nullptr;

    bool IsMouseCode() const { return type >= kMouseEntered && type <= kNonClientRightUp; }
    bool IsKeyCode() const { return type >= kKeyDown && type <= kScanKey; }
};

}  // namespace Tamb::Gui
