#include "gui/controls/Controls.h"

#include "gui/controls/CheckBox.h"
#include "gui/controls/Hottip.h"
#include "gui/controls/Label.h"
#include "gui/controls/OptionCycler.h"
#include "gui/controls/Panel.h"
#include "gui/controls/Slider.h"
#include "gui/display/ComponentDisplayer.h"

namespace Tamb::Gui {
namespace {

template <class T>
bool RegisterOne(ComponentDisplayerBase& displayer) {
    return displayer.Register<T>(T::kClassName);
}

}  // namespace

bool RegisterControls(ComponentDisplayerBase& displayer) {
    bool all = true;
    all &= RegisterOne<CLabel>(displayer);
    all &= RegisterOne<CButton>(displayer);
    all &= RegisterOne<CCheckBox>(displayer);
    all &= RegisterOne<CSlider>(displayer);
    all &= RegisterOne<COptionCycler>(displayer);
    all &= RegisterOne<CPanel>(displayer);
    all &= RegisterOne<CHottip>(displayer);
    return all;
}

}  // namespace Tamb::Gui
