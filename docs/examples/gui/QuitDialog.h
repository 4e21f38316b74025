// Example for game makers (docs/gui.md): a "Quit?" dialog built from a GUI document, with a
// component class of its own and a listener for its output events.
#pragma once

#include <memory>

#include "core/EventProducer.h"
#include "core/EventRecords.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "gui/loader/Loader.h"

namespace Example {

// IDs used in quit_dialog.xml.
inline constexpr int kDialog = 100;
inline constexpr int kYes = 101;
inline constexpr int kNo = 102;

// A framed area with its caption centred in it; it reports a click as the standard output
// event "left button released" (0x1002) carrying its ID.
class TextButton : public Tamb::Gui::CGUIComponent {
public:
    void Paint(Vantor::X2dRenderer& renderer) override;
};

// A plain area that draws only its frame.
class Panel : public Tamb::Gui::CGUIComponent {
public:
    void Paint(Vantor::X2dRenderer&) override {}
};

// Registers the classes the document uses; call once, before loading.
void RegisterClasses(Tamb::Gui::CGUIComponentDisplayer& displayer);

// Receives the dialog's output events from the displayer.
class QuitDialogListener : public Tamb::EventListener<Tamb::COutputEvent> {
public:
    bool HandleEvent(const Tamb::COutputEvent& event) override;
    bool quit = false;
    bool closed = false;
};

// Builds the dialog from the loaded document and shows it; none when the layout is missing.
Tamb::Gui::CComponent* ShowQuitDialog(Tamb::Gui::CGUIComponentDisplayer& displayer,
                                      Tamb::GUI::Loader& loader);

}  // namespace Example
