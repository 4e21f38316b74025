// Slider: a horizontal value from 0 to 100 shown as a filled track with a knob. The left
// button sets the value where it presses and drags it while held; with the focus, the left and
// right arrow keys move it by one step (the "Step" attribute, 5 by default) and keep the focus
// where it is. Each change posts ControlOutput::kValueChanged with the new value.
#pragma once

#include "gui/controls/ControlLook.h"

namespace Tamb::Gui {

class CSlider : public CControl {
public:
    static constexpr const char* kClassName = "Slider";
    static constexpr int kKnobWidth = 8;

    explicit CSlider(std::int32_t id = 0);

    int GetValue() const { return value_; }
    // Clamped to 0-100; posts kValueChanged only when the value changes and notify is set.
    void SetValue(int value, bool notify = false);
    int GetStep() const { return step_; }

    bool ProcessEvent(const CComponentEvent& event) override;
    void Paint(Vantor::X2dRenderer& renderer) override;
    void LoadFromXML(const Strings::XMLElement& element) override;

private:
    int ValueAt(int x) const;
    void EndDrag();

    int value_ = 0;
    int step_ = 5;
    bool dragging_ = false;
};

}  // namespace Tamb::Gui
