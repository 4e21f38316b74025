// ControlLook: the colours the engine's controls draw with, one set for every control so a
// menu looks of a piece, and optional pictures for the faces of buttons and panels. The
// defaults suit a small arcade game (dark blue faces, cyan frames, a yellow highlight on the
// control that has the focus). A game changes DefaultLook() before it builds its controls (each
// control copies it when made), in code or from its asset project: the ParameterTable
// "GUI.Look" and the ImageSections "GUI.Button.Face", "GUI.Button.FaceHot" and "GUI.Panel.Face"
// (docs/gui.md). RegisterControls reads them, and again whenever the displayer gets the assets.
//
// CControl is the base of the controls: the look, the keys that press a control (Space,
// Enter, the fire control) and the drawing helpers, all through the renderer only.
#pragma once

#include <cstdint>
#include <string>

#include "gui/display/GUIComponent.h"

namespace Vantor::Asset {
class IAssetLoader;
}

namespace Tamb::Gui {

struct ControlLook {
    std::uint32_t face = 0xFF101838;     // control background
    std::uint32_t faceHot = 0xFF20306A;  // under the pointer or pressed
    std::uint32_t frame = 0xFF00A8C8;    // control outline
    std::uint32_t focus = 0xFFFFFF00;    // outline and marks of the focused control
    std::uint32_t text = 0xFFFFFFFF;     // captions
    std::uint32_t textDim = 0xFF707890;  // disabled captions and labels' second colour
    std::uint32_t accent = 0xFF00FFFF;   // slider fill, check mark, cycler arrows
    std::uint32_t panel = 0xE0080C20;    // panel background
    std::uint32_t shadow = 0xFF000000;   // pressed edge and text shadow
    // Names of image sections drawn inside the frame instead of the face colour; empty for
    // none. Looked up at each paint, so they follow renderer switches.
    std::string buttonFace;
    std::string buttonFaceHot;
    std::string panelFace;

    // Takes what the asset project has; what it lacks stays as it is.
    void Read(Vantor::Asset::IAssetLoader& loader);
};

// The look new controls take; a game may change it before building its controls.
ControlLook& DefaultLook();

// Output event types of the controls (the component's ID in the record).
namespace ControlOutput {
// A button was pressed: p1 0 by the mouse, 1 by a key.
inline constexpr std::uint32_t kClicked = 0x3000;
// A check box, slider or cycler changed its value: p1 the new value.
inline constexpr std::uint32_t kValueChanged = 0x3001;
}  // namespace ControlOutput

class CControl : public CGUIComponent {
public:
    explicit CControl(std::int32_t id = 0);

    const ControlLook& Look() const { return look_; }
    void SetLook(const ControlLook& look) { look_ = look; }

    // Without an "Edge" attribute a control keeps drawing its own face only.
    void LoadFromXML(const Strings::XMLElement& element) override;

    // Space, Enter (both), and the fire control.
    static bool IsPressKey(std::uint32_t key);

protected:
    // An outlined box: fill and a one-pixel frame, through FillRect only.
    static void DrawBox(Vantor::X2dRenderer& renderer, const Rect& rect, std::uint32_t fill,
                        std::uint32_t outline);
    // DrawBox, with the named image section stretched inside the frame when the asset loader
    // has it built; the fill colour otherwise.
    static void DrawFace(Vantor::X2dRenderer& renderer, const Rect& rect,
                         const std::string& section, std::uint32_t fill, std::uint32_t outline);
    // The frame colour: the focus colour when focused, dimmed when disabled.
    std::uint32_t OutlineColour() const;
    std::uint32_t TextColour() const { return IsEnabled() ? look_.text : look_.textDim; }
    // The caption centred in the rectangle, with a one-pixel shadow.
    void DrawCaption(Vantor::X2dRenderer& renderer, const std::string& text, const Rect& rect,
                     std::uint32_t alignment, std::uint32_t colour);

    ControlLook look_;
};

}  // namespace Tamb::Gui
