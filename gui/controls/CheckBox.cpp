/*
 * Adds a checked state to the button's press handling. CButton decides when a press counts; the
 * Press override then flips the state and posts kValueChanged in place of kClicked.
 */
#include "gui/controls/CheckBox.h"

#include "foundation/xml/XML.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

void CCheckBox::SetChecked(bool checked, bool notify) {
    // Setting the current value again posts nothing, even with notify.
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    if (notify) {
        PostOutput(ControlOutput::kValueChanged, checked_ ? 1 : 0);
    }
}

void CCheckBox::Press(int /*byKey*/) {
    SetChecked(!checked_, true);
}

void CCheckBox::LoadFromXML(const Strings::XMLElement& element) {
    CButton::LoadFromXML(element);
    const std::string checked = element.Attribute("Checked");
    // Assigned directly, so loading posts no change. The match is case-sensitive: "Yes" leaves the
    // box unchecked.
    checked_ = checked == "1" || checked == "yes" || checked == "true";
}

void CCheckBox::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    const int size = std::min(client.Height(), 16);
    const int top = client.top + (client.Height() - size) / 2;
    const Rect box{client.left, top, client.left + size, top + size};
    DrawBox(renderer, box, IsPressed() ? look_.faceHot : look_.face, OutlineColour());
    // The mark is inset 3 pixels on each side: a 16-pixel box gets a 10-pixel mark, and at 6 or
    // less nothing would remain.
    if (checked_ && size > 6) {
        renderer.FillRect(box.left + 3, box.top + 3, size - 6, size - 6,
                          IsEnabled() ? look_.accent : look_.textDim);
    }
    const Rect text{box.right + 8, client.top, client.right, client.bottom};
    DrawCaption(renderer, GetCaption(), text, Align::kMiddle,
                IsFocused() && IsEnabled() ? look_.focus : TextColour());
}

}  // namespace Tamb::Gui
