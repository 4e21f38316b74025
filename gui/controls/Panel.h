// Panel: a framed, filled area that holds other controls (a menu's window). It never takes the
// focus itself (whatever its "Flags" say); its children do.
#pragma once

#include "gui/controls/ControlLook.h"

namespace Tamb::Gui {

class CPanel : public CControl {
public:
    static constexpr const char* kClassName = "Panel";
    explicit CPanel(std::int32_t id = 0);
    void Paint(Vantor::X2dRenderer& renderer) override;
    void LoadFromXML(const Strings::XMLElement& element) override;
};

}  // namespace Tamb::Gui
