// The container routing: how a component event travels from a container to the child it
// concerns. Only the root handles dragging and mouse capture; every container hands mouse
// events to the child under the pointer, in that child's client coordinates inside its client
// area and as the non-client codes (7, 10-13) in its outer coordinates elsewhere.
//
// Handlers run while the routing is under way; they may remove, delete or move components.
// After each call out, the routing checks that the component it works on is still a child.
#include "gui/Component.h"
#include "gui/Coordinates.h"
#include "gui/DeliveryScope.h"

namespace Tamb::Gui {
namespace {

bool IsRoutedMouseCode(std::uint32_t type) {
    switch (type) {
        case CComponentEvent::kMouseMoved:
        case CComponentEvent::kMouseDirection:
        case CComponentEvent::kLeftDown:
        case CComponentEvent::kLeftUp:
        case CComponentEvent::kRightDown:
        case CComponentEvent::kRightUp:
            return true;
        default:
            return false;
    }
}

// The code a client-area mouse event takes outside the client area; 0 when it has none.
std::uint32_t NonClientCode(std::uint32_t type) {
    switch (type) {
        case CComponentEvent::kMouseMoved:
            return CComponentEvent::kNonClientMoved;
        case CComponentEvent::kLeftDown:
            return CComponentEvent::kNonClientLeftDown;
        case CComponentEvent::kLeftUp:
            return CComponentEvent::kNonClientLeftUp;
        case CComponentEvent::kRightDown:
            return CComponentEvent::kNonClientRightDown;
        case CComponentEvent::kRightUp:
            return CComponentEvent::kNonClientRightUp;
        default:
            return 0;
    }
}

}  // namespace

bool CComponentContainer::ProcessEvent(const CComponentEvent& event) {
    if (inputLock_) {
        return true;
    }
    DeliveryScope scope;
    if (parent_ == nullptr) {
        if (dragged_ != nullptr) {
            return RouteDrag(event);
        }
        bool handled = false;
        if (RouteCapture(event, handled)) {
            return handled;
        }
    }
    if (IsRoutedMouseCode(event.type)) {
        return RouteToChild(event);
    }
    if (event.type == CComponentEvent::kMouseLeft) {
        CComponent* old = hover_;
        hover_ = nullptr;
        if (old != nullptr) {
            old->flags_ &= ~Flags::kMouseInside;
            CComponentEvent left;
            left.type = CComponentEvent::kMouseLeft;
            SendTo(old, left);
        }
    }
    return false;
}

bool CComponentContainer::RouteDrag(const CComponentEvent& event) {
    CComponent* dragged = dragged_;
    if (event.type != CComponentEvent::kMouseMoved) {
        return true;
    }
    if (event.buttons == 0) {
        dragged_ = nullptr;
        dragged->ModifyFlags(0, Flags::kDragged);
        return true;
    }
    const Point requested = Offset(
        dragged->position_, static_cast<std::int64_t>(event.point.x) - dragged->dragOrigin_.x,
        static_cast<std::int64_t>(event.point.y) - dragged->dragOrigin_.y);
    dragged->Move(requested.x, requested.y);
    // A subclass may refuse or limit the move; the origin follows what really happened.
    dragged->dragOrigin_ =
        Offset(event.point, static_cast<std::int64_t>(dragged->position_.x) - requested.x,
               static_cast<std::int64_t>(dragged->position_.y) - requested.y);
    return true;
}

bool CComponentContainer::RouteCapture(const CComponentEvent& event, bool& handled) {
    CComponent* active = active_;
    if (active == nullptr || static_cast<CComponentContainer*>(active) == this ||
        !IsRoutedMouseCode(event.type)) {
        return false;
    }
    CComponentEvent converted = event;
    converted.point = RootToComponent(event.point, active);
    const bool inside = active->IsInside(converted.point);
    const bool wasInside = (active->flags_ & Flags::kMouseInside) != 0;
    if (inside && !wasInside) {
        active->flags_ |= Flags::kMouseInside;
        CComponentEvent entered;
        entered.type = CComponentEvent::kMouseEntered;
        entered.buttons = event.buttons;
        const Point offset = active->GetClientOffset();
        entered.point = Offset(converted.point, -static_cast<std::int64_t>(offset.x),
                               -static_cast<std::int64_t>(offset.y));
        SendTo(active, entered);
    } else if (!inside && wasInside) {
        active->flags_ &= ~Flags::kMouseInside;
        CComponentEvent left;
        left.type = CComponentEvent::kMouseLeft;
        SendTo(active, left);
    }
    SendTo(active, converted);
    handled = true;
    return true;
}

bool CComponentContainer::RouteToChild(const CComponentEvent& event) {
    CComponent* target = HitTest(event.point, false, true);
    if (IsBlockedByModal(target)) {
        return false;
    }
    if (target != hover_) {
        CComponent* old = hover_;
        hover_ = target;
        if (old != nullptr && (old->flags_ & Flags::kMouseInside) != 0) {
            old->flags_ &= ~Flags::kMouseInside;
            CComponentEvent left;
            left.type = CComponentEvent::kMouseLeft;
            SendTo(old, left);
        }
    }
    // The leave handler may have taken the target away.
    if (target == nullptr || !IsChild(target) || target->IsDeleted()) {
        return false;
    }
    const Point outer = Offset(event.point, -static_cast<std::int64_t>(target->position_.x),
                               -static_cast<std::int64_t>(target->position_.y));
    const Point offset = target->GetClientOffset();
    const Point client =
        Offset(outer, -static_cast<std::int64_t>(offset.x), -static_cast<std::int64_t>(offset.y));
    CComponentEvent routed = event;
    if (!target->IsInsideClient(client)) {
        const std::uint32_t code = NonClientCode(event.type);
        if (code == 0) {
            return false;
        }
        routed.type = code;
        routed.point = outer;
        SendTo(target, routed);
        return true;
    }
    routed.point = client;
    return SendTo(target, routed);
}

}  // namespace Tamb::Gui
