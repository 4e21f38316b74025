// The engine's controls under their class names, for GUI documents: "Label", "Button",
// "CheckBox", "Slider", "OptionCycler", "Panel" and "Hottip". A game calls RegisterControls
// once on its displayer before it loads documents; a class the game registered itself under
// one of these names stays. It also reads the controls' look from the asset project (see
// ControlLook.h), now and each time the displayer gets the assets.
#pragma once

namespace Tamb::Gui {

class ComponentDisplayerBase;

// True when every class was registered (false when one name was taken already).
bool RegisterControls(ComponentDisplayerBase& displayer);

}  // namespace Tamb::Gui
