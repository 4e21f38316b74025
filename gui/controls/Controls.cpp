/*
 * Enters the seven control classes in a displayer's registry and keeps the default look in step
 * with the asset project. The look is read at once if an asset loader is published, and a hook
 * repeats the read whenever the displayer is told that assets were loaded.
 */
#include "gui/controls/Controls.h"

#include "assets/IAssetLoader.h"
#include "core/Environment.h"

#include "gui/controls/CheckBox.h"
#include "gui/controls/ControlLook.h"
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
    // The look from the asset project, now and whenever the displayer gets the assets again.
    if (auto* loader = dynamic_cast<Vantor::Asset::IAssetLoader*>(
            Tamb::Service::GlobalEnvironment().GetService("AssetLoader"))) {
        DefaultLook().Read(*loader);
    }
    // The hook keeps a pointer to the look, which is a function's static object and so outlives
    // the call.
    displayer.AddAssetsHook(AssetsHook::Bind<&ControlLook::Read>(&DefaultLook()));
    bool all = true;
    // &= does not short-circuit: a name already taken turns the result false, but the remaining
    // classes are still registered.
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
