// CComponent::ProcessEvent and the default reaction of a component to each event code.
//
// The default reaction posts the matching output event for mouse and key codes, takes the
// focus on a press, starts a drag on a left-button move over the non-client area of a movable
// component, and carries out the requests (move, resize, enable, caption). "Handled" ends the
// climb of an event towards the root; most mouse codes are left unhandled so the parents see
// them as well.
#include "gui/Component.h"
#include "gui/Coordinates.h"
#include "gui/DeliveryScope.h"

namespace Tamb::Gui {
namespace {

std::intptr_t Word(std::int64_t value) {
    return static_cast<std::intptr_t>(value);
}

}  // namespace

// Returns true when a child or the default reaction handled the event. The container routing is
// tried first, and the default reaction runs only if that leaves the event unhandled.
bool CComponent::ProcessEvent(const CComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    // Only mouse and key codes are withheld from a disabled component. Requests still pass; if
    // they did not, kEnable could never switch it on again.
    if ((event.IsMouseCode() || event.IsKeyCode()) && !IsEnabled()) {
        return false;
    }
    DeliveryScope scope;
    // These two are raised before routing, so they go out whatever the routing returns.
    if (event.type == CComponentEvent::kAddedToParent) {
        RaiseOutput(COutputEvent::kAddedToParent);
    } else if (event.type == CComponentEvent::kRemovedFromParent) {
        RaiseOutput(COutputEvent::kRemovedFromParent);
    }
    if (CComponentContainer::ProcessEvent(event)) {
        return true;
    }
    return DefaultProcessEvent(event);
}

// Without a parent the component would be its own root, so there is no tree whose focus it could
// take.
void CComponent::AskForFocus() {
    if (GetParent() != nullptr && IsEnabled()) {
        GetRoot()->SetFocus(this);
    }
}

void CComponent::EnterOnce(const CComponentEvent& event) {
    if (IsMouseInside()) {
        return;
    }
    // Set before the event is sent, so a handler that leads back here returns at once and the
    // entry is reported a single time.
    flags_ |= Flags::kMouseInside;
    CComponentEvent entered;
    entered.type = CComponentEvent::kMouseEntered;
    entered.buttons = event.buttons;
    entered.point = event.point;
    SendTo(this, entered);
}

// Posting runs application handlers, which may change the tree or delete this component. Tests
// placed after a post, such as HitTest, therefore see the state the handlers left.
bool CComponent::HandleDefaultMouse(const CComponentEvent& event) {
    const bool dragged = (flags_ & Flags::kDragged) != 0;
    // While dragged, the component reports only entering and leaving; other mouse codes come back
    // unhandled and post nothing.
    if (dragged && event.type != CComponentEvent::kMouseEntered &&
        event.type != CComponentEvent::kMouseLeft) {
        return false;
    }
    const Point p = event.point;
    const auto mouseWords = [&](std::uint32_t type) {
        // The four event parameters are x, y, the button bits and the param of the incoming event,
        // in that order.
        PostOutput(type, p.x, p.y, event.buttons, event.param);
    };
    switch (event.type) {
        case CComponentEvent::kMouseEntered:
            PostOutput(COutputEvent::kMouseEntered);
            return false;
        case CComponentEvent::kMouseLeft:
            PostOutput(COutputEvent::kMouseLeft);
            return false;
        case CComponentEvent::kMouseMoved:
            if (IsInside(p)) {
                EnterOnce(event);
            }
            mouseWords(COutputEvent::kMouseMoved);
            return false;
        case CComponentEvent::kLeftDown:
            mouseWords(COutputEvent::kLeftButtonDown);
            // A child lies under the pointer, so the press is not this component's own: it takes
            // no focus and leaves the event to climb. Only a press on its bare area is handled.
            if (HitTest(p, false, false) != nullptr) {
                return false;
            }
            if ((flags_ & Flags::kNoFocusOnClick) == 0) {
                AskForFocus();
            }
            return true;
        case CComponentEvent::kLeftUp:
            mouseWords(COutputEvent::kLeftButtonUp);
            return false;
        case CComponentEvent::kNonClientMoved: {
            EnterOnce(event);
            // Any button counts for the focus, whereas a drag needs the left one.
            if (event.buttons != 0 && (flags_ & Flags::kNoFocusOnClick) == 0) {
                AskForFocus();
            }
            // The button test is on bits: left and right together give 3, and 3 & 1 is 1, so a
            // drag can start; right alone gives 2, and 2 & 1 is 0. IsDeleted is asked last because
            // the entering event and the focus change above may have run a handler that deleted
            // this component.
            const bool startDrag = (event.buttons & CComponentEvent::kLeftButton) != 0 &&
                                   (flags_ & Flags::kMovable) != 0 &&
                                   (flags_ & Flags::kDragged) == 0 && !IsDeleted();
            if (!startDrag) {
                return false;
            }
            flags_ |= Flags::kDragged;
            dragOrigin_ = ComponentToRoot(p, this);
            // The drag reference lives on the root, while the flag lives on the component;
            // ForgetSubtree clears the two together.
            GetRoot()->dragged_ = this;
            return true;
        }
        case CComponentEvent::kRightDown:
            mouseWords(COutputEvent::kRightButtonDown);
            // The same focus rule as for the left button, but the press is always left unhandled.
            if (HitTest(p, false, false) == nullptr && (flags_ & Flags::kNoFocusOnClick) == 0) {
                AskForFocus();
            }
            return false;
        case CComponentEvent::kRightUp:
            mouseWords(COutputEvent::kRightButtonUp);
            return false;
        default:
            return false;
    }
}

// Codes without a case, among them the non-client button codes and kFocusGained, end up unhandled.
bool CComponent::DefaultProcessEvent(const CComponentEvent& event) {
    switch (event.type) {
        case CComponentEvent::kMouseEntered:
        case CComponentEvent::kMouseLeft:
        case CComponentEvent::kMouseMoved:
        case CComponentEvent::kLeftDown:
        case CComponentEvent::kLeftUp:
        case CComponentEvent::kNonClientMoved:
        case CComponentEvent::kRightDown:
        case CComponentEvent::kRightUp:
            return HandleDefaultMouse(event);
        case CComponentEvent::kKeyDown:
            PostOutput(COutputEvent::kKeyDown, Word(event.key));
            return false;
        case CComponentEvent::kKeyUp:
            PostOutput(COutputEvent::kKeyUp, Word(event.key));
            return false;
        case CComponentEvent::kScanKey:
            PostOutput(COutputEvent::kScanKey, Word(event.key));
            return false;
        case CComponentEvent::kFocusLost:
            RaiseOutput(COutputEvent::kFocusLost);
            return false;
        case CComponentEvent::kResize:
            size_ = {ClampCoordinate(event.point.x), ClampCoordinate(event.point.y)};
            // The client rectangle has to follow every change of size_, so the recalculation comes
            // after the assignment.
            RecalcClientRect();
            return true;
        case CComponentEvent::kMove:
            position_ = {ClampCoordinate(event.point.x), ClampCoordinate(event.point.y)};
            // Reports the clamped position, which can differ from the one requested. It is raised
            // rather than posted, so the root's listeners do not hear it.
            RaiseOutput(COutputEvent::kMoved, position_.x, position_.y);
            return true;
        case CComponentEvent::kAboutToBeDeleted: {
            CComponentContainer* root = GetRoot();
            // Lifted before the event is posted, so listeners no longer find the dying component
            // blocking the others.
            if (root->modal_ == this) {
                root->modal_ = nullptr;
            }
            PostOutput(COutputEvent::kAboutToBeDeleted);
            return false;
        }
        case CComponentEvent::kEnable:
            // Any param other than 0 or 1 leaves the state as it is.
            if (event.param == 1) {
                flags_ &= ~Flags::kDisabled;
            } else if (event.param == 0) {
                flags_ |= Flags::kDisabled;
            }
            return false;
        case CComponentEvent::kResizeClient: {
            // The request names a client size, but size_ is the outer size, so the border is added
            // before clamping.
            const Point grown = AdjustSizeForBorder(event.point, true);
            size_ = {ClampCoordinate(grown.x), ClampCoordinate(grown.y)};
            RecalcClientRect();
            return true;
        }
        case CComponentEvent::kSetCaption: {
            // The param is a borrowed pointer that must stay valid only during this call, since
            // the text is copied. Null gives an empty caption.
            const auto* caption = reinterpret_cast<const std::string*>(event.param);
            caption_ = caption != nullptr ? *caption : std::string();
            // Runs after the assignment because it works on the new caption_.
            BreakCaption();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace Tamb::Gui
