// Example for game makers (docs/gui.md): see QuitDialog.h.
#include "QuitDialog.h"

namespace Example {

using Tamb::COutputEvent;
using Tamb::Gui::Align::kCentred;

void TextButton::Paint(Vantor::X2dRenderer& renderer) {
    // Colour 18 of the table is the button text colour.
    DrawTextInRect(renderer, GetCaption(), GetClientRect(), kCentred, GetColour(18));
    if (IsFocused()) {
        DrawFocusRect(renderer, GetClientRect());
    }
}

void RegisterClasses(Tamb::Gui::CGUIComponentDisplayer& displayer) {
    displayer.Register<Panel>("Panel");
    displayer.Register<TextButton>("TextButton");
}

bool QuitDialogListener::HandleEvent(const COutputEvent& event) {
    if (event.type != COutputEvent::kLeftButtonUp) {
        return false;
    }
    if (event.id == kYes) {
        quit = true;
    }
    if (event.id == kYes || event.id == kNo) {
        closed = true;
        return true;
    }
    return false;
}

Tamb::Gui::CComponent* ShowQuitDialog(Tamb::Gui::CGUIComponentDisplayer& displayer,
                                      Tamb::GUI::Loader& loader) {
    auto dialog = loader.CreateByID(kDialog);
    if (!dialog) {
        return nullptr;
    }
    dialog->CenterInParent(&displayer);
    // Only the dialog takes the mouse until it closes.
    Tamb::Gui::CComponent* shown = displayer.AddComponent(std::move(dialog));
    displayer.SetModal(shown);
    displayer.SetFocus(shown->FindComponent(kNo));
    return shown;
}

}  // namespace Example
