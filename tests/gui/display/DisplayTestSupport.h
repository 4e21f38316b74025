// Fixtures for the displayer tests: a drawable component that logs its painting into a
// recording renderer, and a displayer drawing into one.
#pragma once

#include <memory>
#include <string>

#include "gui/display/GUIComponentDisplayer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/display/RecordingRenderer.h"

namespace GuiTest {

using Tamb::Gui::CGUIComponent;
using Tamb::Gui::CGUIComponentDisplayer;

// Logs "paint <name>" when its content is painted and counts its updates.
class Panel : public CGUIComponent {
public:
    Panel(std::string name, int x, int y, int w, int h, std::int32_t id = 0)
        : CGUIComponent(x, y, w, h, id), name_(std::move(name)) {}
    Panel() : Panel("panel", 0, 0, 0, 0) {}
    void Paint(Vantor::X2dRenderer& renderer) override {
        if (auto* recording = dynamic_cast<RecordingRenderer*>(&renderer)) {
            recording->calls.push_back("paint " + name_);
        }
    }
    void Update(float /*elapsed*/) override { ++updates; }
    int updates = 0;

private:
    std::string name_;
};

// A displayer drawing into a recording renderer. It is published as "GUI" while it lives, so
// components made meanwhile take its defaults (the tests never build the process-wide one).
struct DisplayFixture {
    DisplayFixture() { displayer.SetRenderer(&renderer); }
    RecordingRenderer renderer;
    CGUIComponentDisplayer displayer;
};

}  // namespace GuiTest
