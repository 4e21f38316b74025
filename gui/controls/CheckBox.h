// CheckBox: a box with a mark and its caption to the right. Pressed like a button, it turns
// its mark on or off and posts ControlOutput::kValueChanged (p1 1 checked, 0 not). The
// "Checked" attribute sets the first state.
#pragma once

#include "gui/controls/Button.h"

namespace Tamb::Gui {

class CCheckBox : public CButton {
public:
    static constexpr const char* kClassName = "CheckBox";
    explicit CCheckBox(std::int32_t id = 0) : CButton(id) {}

    bool IsChecked() const { return checked_; }
    // Posts kValueChanged only when the state changes and notify is set.
    void SetChecked(bool checked, bool notify = false);

    void Paint(Vantor::X2dRenderer& renderer) override;
    void LoadFromXML(const Strings::XMLElement& element) override;

protected:
    void Press(int byKey) override;

private:
    bool checked_ = false;
};

}  // namespace Tamb::Gui
