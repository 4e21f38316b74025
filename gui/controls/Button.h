// Button: a caption in an outlined box. Pressed with the left button (it looks pressed while
// the button is held over it) or, when it has the focus, with Space, Enter or fire; either way
// it posts ControlOutput::kClicked (p1 0 for the mouse, 1 for a key). A press that is released
// outside the button clicks nothing.
#pragma once

#include "gui/controls/ControlLook.h"

namespace Tamb::Gui {

class CButton : public CControl {
public:
    static constexpr const char* kClassName = "Button";
    explicit CButton(std::int32_t id = 0);

    bool ProcessEvent(const CComponentEvent& event) override;
    void Paint(Vantor::X2dRenderer& renderer) override;
    bool IsPressed() const { return pressed_ && IsMouseInside(); }

protected:
    // What a press does; the button posts kClicked.
    virtual void Press(int byKey);
    // True when the event was a mouse or key press of this control (and Press ran).
    bool HandlePress(const CComponentEvent& event);
    bool Accepts() const { return !IsDeleted() && IsEnabled() && IsVisible(); }

private:
    bool pressed_ = false;
};

}  // namespace Tamb::Gui
