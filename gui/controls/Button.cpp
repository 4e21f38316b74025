/*
 * Turns mouse and key events into clicks and paints the button to match. ProcessEvent offers each
 * event to HandlePress first, which tracks the held state and calls the virtual Press when a click
 * is complete. A subclass changes what a click does by overriding Press alone. Events that
 * HandlePress does not consume go on to CControl.
 */
#include "gui/controls/Button.h"

#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

CButton::CButton(std::int32_t id) : CControl(id) {
    flags_ |= Flags::kTabStop;
}

void CButton::Press(int byKey) {
    PostOutput(ControlOutput::kClicked, byKey);
}

bool CButton::HandlePress(const CComponentEvent& event) {
    // A button disabled, hidden or marked deleted while held forgets the press at its next event,
    // so a later release clicks nothing even if it is usable again by then.
    if (!Accepts()) {
        pressed_ = false;
        return false;
    }
    switch (event.type) {
        case CComponentEvent::kLeftDown:
            pressed_ = true;
            return false;
        case CComponentEvent::kLeftUp: {
            // The point is relative to the client area, so a width of 80 accepts x from 0 to 79.
            const bool inside = event.point.x >= 0 && event.point.y >= 0 &&
                                event.point.x < GetClientRect().Width() &&
                                event.point.y < GetClientRect().Height();
            const bool click = pressed_ && inside;
            // Cleared before Press, so code reached from there already sees the button released.
            pressed_ = false;
            if (click) {
                Press(0);
            }
            // False even after a click, so the release still reaches CControl; only a key press
            // ends the event here.
            return false;
        }
        case CComponentEvent::kKeyDown:
            if (IsFocused() && IsPressKey(event.key)) {
                Press(1);
                return true;
            }
            return false;
        case CComponentEvent::kFocusLost:
            pressed_ = false;
            return false;
        default:
            return false;
    }
}

bool CButton::ProcessEvent(const CComponentEvent& event) {
    if (HandlePress(event)) {
        return true;
    }
    return CControl::ProcessEvent(event);
}

void CButton::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    const bool down = IsPressed();
    const bool hot = down || (IsMouseInside() && IsEnabled());
    DrawFace(renderer, client, hot ? look_.buttonFaceHot : look_.buttonFace,
             hot ? look_.faceHot : look_.face, OutlineColour());
    Rect text = client;
    if (down) {
        // Pressed: a dark top-left edge and the caption one pixel down and right.
        renderer.FillRect(client.left + 1, client.top + 1, client.Width() - 2, 1, look_.shadow);
        renderer.FillRect(client.left + 1, client.top + 1, 1, client.Height() - 2, look_.shadow);
        text = {client.left + 1, client.top + 1, client.right + 1, client.bottom + 1};
    }
    DrawCaption(renderer, GetCaption(), text, Align::kCentred,
                IsFocused() && IsEnabled() ? look_.focus : TextColour());
}

}  // namespace Tamb::Gui
