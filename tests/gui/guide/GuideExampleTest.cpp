// The guide's example: the quit dialog loads from its document, draws, takes the focus and
// reports a click on "Yes" to its listener.
#include <gtest/gtest.h>

#include "QuitDialog.h"
#include "foundation/database/SimpleTable.h"
#include "foundation/io/FileStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/display/RecordingRenderer.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Gui::CComponentEvent;

// Loads the quit dialog through the loader, shows it and drives it with mouse events, with a
// recording renderer in place of a real one. The displayer gets its renderer, client area, font
// and classes before the loader reads the document, and the registry supplies the points for the
// caption. Painting is checked from the recorded calls, and the click from the flags that the
// listener keeps.
TEST(GuideExample, TheQuitDialogWorks) {
    GuiTest::RecordingRenderer renderer;
    Tamb::Gui::CGUIComponentDisplayer displayer;
    displayer.SetRenderer(&renderer);
    displayer.SetClientRect({0, 0, 640, 480});
    GuiTest::FixedFont font;
    displayer.SetDefaultFont(&font);
    Example::RegisterClasses(displayer);

    Tamb::Database::SimpleTable texts;  // this dialog takes no caption from the table
    texts.AddColumn(0, 0);
    Tamb::LocalRegistry registry;
    registry.SetInteger("points", 1200);
    Tamb::GUI::Loader loader(displayer);
    Tamb::IO::FileStream file(VantorTest::SourcePath("docs/examples/gui/quit_dialog.xml"),
                              Tamb::IO::kModeRead);
    ASSERT_TRUE(loader.Load(file, &texts, &registry));

    Example::QuitDialogListener listener;
    displayer.AddListener(&listener);
    Tamb::Gui::CComponent* dialog = Example::ShowQuitDialog(displayer, loader);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetX(), 170);
    EXPECT_EQ(dialog->GetY(), 160);
    // The integer 1200 from the registry has become text inside the caption.
    EXPECT_EQ(dialog->FindComponent(103)->GetCaption(), "Quit with 1200 points?");
    EXPECT_EQ(displayer.GetFocus(), dialog->FindComponent(Example::kNo));

    displayer.DisplayComponents(&displayer);
    const auto texts_drawn = renderer.Only("text");
    ASSERT_EQ(texts_drawn.size(), 3u);
    EXPECT_NE(texts_drawn[0].find("'Quit with 1200 points?'"), std::string::npos);
    EXPECT_FALSE(renderer.Only("pixel").empty()) << "the focused button's focus rectangle";

    // Press and release over "Yes": (170 + 2 + 20 + 5, 160 + 2 + 100 + 5).
    const auto mouse = [&](int buttons) {
        CComponentEvent event;
        // Each call sends the same event type; press and release show only as a change in the
        // buttons, 0 to 1 to 0.
        event.type = CComponentEvent::kMouseMoved;
        event.point = {197, 267};
        event.buttons = static_cast<std::uint32_t>(buttons);
        displayer.ProcessEvent(event);
    };
    mouse(0);
    mouse(1);
    mouse(0);
    EXPECT_TRUE(listener.closed);
    EXPECT_TRUE(listener.quit);
    // The listener is declared after the displayer and so is destroyed first; removing it keeps
    // the displayer from holding a dead pointer.
    displayer.RemoveListener(&listener);
}

}  // namespace
