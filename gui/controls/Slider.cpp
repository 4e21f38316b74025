/*
 * Turns mouse positions and arrow keys into a value from 0 to 100 and paints that value as a knob
 * position. ValueAt and Paint both work with the client width less the knob width, so the knob
 * stays within the control at either end. A press starts a drag and makes the slider the root's
 * active component; EndDrag undoes both, whichever event ends the drag.
 */
#include "gui/controls/Slider.h"

#include <algorithm>

#include "foundation/text/StringUtils.h"
#include "foundation/xml/XML.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

constexpr std::uint32_t kLeftKey = 0xCB;
constexpr std::uint32_t kRightKey = 0xCD;

}  // namespace

CSlider::CSlider(std::int32_t id) : CControl(id) {
    flags_ |= Flags::kTabStop;
}

void CSlider::SetValue(int value, bool notify) {
    value = std::clamp(value, 0, 100);
    // Drag moves of a pixel or so often map to the same value; they post nothing.
    if (value == value_) {
        return;
    }
    value_ = value;
    if (notify) {
        PostOutput(ControlOutput::kValueChanged, value_);
    }
}

void CSlider::EndDrag() {
    // The active component is cleared only if it is still this slider, so one that has taken over
    // since keeps the mouse. Calling this without a drag changes nothing.
    if (dragging_ && GetParent() != nullptr && GetRoot()->GetActive() == this) {
        GetRoot()->ClearActive();
    }
    dragging_ = false;
}

int CSlider::ValueAt(int x) const {
    const int span = GetClientRect().Width() - kKnobWidth;
    // No room for the knob to travel: the value stays, and the division below cannot be by zero.
    if (span <= 0) {
        return value_;
    }
    // Half a knob is taken off so that the knob's middle lands under the pointer, and span / 2
    // rounds to the nearest value. With width 208, span is 200; x = 55 gives offset 51 and (5100 +
    // 100) / 200 = 26. Positions beyond the ends give results outside 0 to 100, which SetValue
    // clamps.
    const int offset = x - kKnobWidth / 2;
    return (offset * 100 + span / 2) / span;
}

bool CSlider::ProcessEvent(const CComponentEvent& event) {
    if (IsDeleted() || !IsEnabled() || !IsVisible()) {
        // A slider disabled, hidden or deleted in mid-drag gives the mouse back at its next event.
        EndDrag();
        return CControl::ProcessEvent(event);
    }
    const std::uint32_t key = event.key & 0xFFFF;
    switch (event.type) {
        case CComponentEvent::kLeftDown:
            dragging_ = true;
            // Keep the mouse while dragging, so the knob follows beyond the track's ends.
            if (GetParent() != nullptr) {
                GetRoot()->SetActive(this);
            }
            SetValue(ValueAt(event.point.x), true);
            break;
        case CComponentEvent::kMouseMoved:
            // A move that reports the left button as up ends the drag even if no kLeftUp arrived.
            if (dragging_ && (event.buttons & CComponentEvent::kLeftButton) != 0) {
                SetValue(ValueAt(event.point.x), true);
            } else {
                EndDrag();
            }
            break;
        case CComponentEvent::kLeftUp:
        case CComponentEvent::kFocusLost:
            EndDrag();
            break;
        case CComponentEvent::kKeyDown:
        case CComponentEvent::kScanKey:
            if (IsFocused() && (key == kLeftKey || key == kRightKey)) {
                // Both events of one arrow press arrive; the key-down moves, the scan key is
                // only kept from moving the focus.
                if (event.type == CComponentEvent::kKeyDown) {
                    // The clamp shortens the last step: 98 with step 5 goes to 100.
                    SetValue(value_ + (key == kLeftKey ? -step_ : step_), true);
                }
                return true;
            }
            break;
        default:
            break;
    }
    return CControl::ProcessEvent(event);
}

void CSlider::LoadFromXML(const Strings::XMLElement& element) {
    CControl::LoadFromXML(element);
    if (element.HasAttribute("Value")) {
        // Written directly, so loading posts no event. The clamp runs in 64 bits before the cast,
        // so a huge number becomes 100 instead of wrapping.
        value_ = static_cast<int>(
            std::clamp<std::int64_t>(Strings::ToInt(element.Attribute("Value")), 0, 100));
    }
    if (element.HasAttribute("Step")) {
        // At least 1, so an arrow key can always move the value until it reaches an end.
        step_ = static_cast<int>(
            std::clamp<std::int64_t>(Strings::ToInt(element.Attribute("Step")), 1, 100));
    }
}

void CSlider::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    const int trackHeight = std::max(2, client.Height() / 3);
    const int trackTop = client.top + (client.Height() - trackHeight) / 2;
    const Rect track{client.left, trackTop, client.right, trackTop + trackHeight};
    DrawBox(renderer, track, look_.face, OutlineColour());
    const int span = std::max(0, client.Width() - kKnobWidth);
    // With span 100 and value 50 the knob starts 50 pixels in and the fill is 49 wide, beginning
    // inside the track's frame. At value 0 the fill width is -1 and nothing is drawn.
    const int knobX = client.left + span * value_ / 100;
    const int filled = knobX - client.left - 1;
    if (filled > 0 && trackHeight > 2) {
        renderer.FillRect(client.left + 1, trackTop + 1, filled, trackHeight - 2,
                          IsEnabled() ? look_.accent : look_.textDim);
    }
    // Drawn last, over the track and the end of the fill.
    const Rect knob{knobX, client.top, knobX + kKnobWidth, client.bottom};
    DrawBox(renderer, knob, dragging_ ? look_.faceHot : look_.text, OutlineColour());
}

}  // namespace Tamb::Gui
