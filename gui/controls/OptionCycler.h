// OptionCycler: one of a few texts, shown between two arrows. The texts are the caption's
// parts separated by '|' ("English|Deutsch"), so a caption from the text table translates
// them too. With the focus, the left and right arrow keys step back and forth (wrapping);
// a click or Space, Enter or fire steps forward. Each change posts
// ControlOutput::kValueChanged with the new index. The "Index" attribute sets the first one.
#pragma once

#include <string>
#include <vector>

#include "gui/controls/Button.h"

namespace Tamb::Gui {

class COptionCycler : public CButton {
public:
    static constexpr const char* kClassName = "OptionCycler";
    explicit COptionCycler(std::int32_t id = 0) : CButton(id) {}

    int GetIndex() const { return index_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The shown text; empty without items.
    std::string Current() const;
    // Clamped to the items; posts kValueChanged only when it changes and notify is set.
    void SetIndex(int index, bool notify = false);

    bool ProcessEvent(const CComponentEvent& event) override;
    void Paint(Vantor::X2dRenderer& renderer) override;
    void LoadFromXML(const Strings::XMLElement& element) override;

protected:
    void Press(int byKey) override;

private:
    void Step(int direction);
    void SplitItems();

    std::vector<std::string> items_;
    int index_ = 0;
};

}  // namespace Tamb::Gui
