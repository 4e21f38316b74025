// GUI documents from the fuzzer's bytes built into components through the loader, with
// captions from a text table and the registry, hottips, value and language changes, input
// routed through the result and everything purged again. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/database/SimpleTable.h"
#include "foundation/io/MemoryStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "gui/controls/Hottip.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "gui/loader/Loader.h"

namespace {

using Tamb::Gui::CComponent;
using Tamb::Gui::CComponentEvent;
using Tamb::Gui::CGUIComponent;

// A component that draws nothing, so that documents can be built without a renderer; it is
// registered under two type names.
class Label : public CGUIComponent {
public:
    void Paint(Vantor::X2dRenderer&) override {}
};

// The loader holds on to the displayer it is given, so the displayer is declared first and is
// destroyed last.
struct World {
    Tamb::Gui::CGUIComponentDisplayer displayer;
    Tamb::Database::SimpleTable table;
    Tamb::LocalRegistry registry;
    Tamb::GUI::Loader loader{displayer};

    World() {
        displayer.Register<Label>("Label");
        displayer.Register<Label>("Component");
        displayer.Register<Tamb::Gui::CHottip>("Hottip");
        table.AddColumn(0, 0);
        table.AddColumn(1, 0);
        for (int row = 0; row < 8; ++row) {
            // SetColumn chooses the column that the following SetText writes to. The two columns
            // differ in their text and in the bracketed name, so a language change also moves a
            // caption from "v" to "w".
            table.SetColumn(0);
            table.SetText(row, "Text [v] " + std::to_string(row));
            table.SetColumn(1);
            table.SetText(row, "Text\xE4 [w] " + std::to_string(row));
        }
        // Column 0 is chosen again after the loop, which leaves column 1 selected.
        table.SetColumn(0);
        registry.SetString("v", "1");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World world;
    Tamb::IO::MemoryStream stream(data, size, Tamb::IO::kModeRead);
    if (!world.loader.Load(stream, &world.table, &world.registry)) {
        return 0;
    }
    // Every layout the document names, by name and by ID.
    const Tamb::Strings::XMLElement* document = world.loader.Document().FindElement("GUIDocument");
    // With a GUIDocument element the layouts are its children and carry their name in "Caption".
    // Without one, the top-level elements are taken and "Name" is read instead.
    const Tamb::Strings::XMLElement* first =
        document != nullptr ? document->FirstChild() : world.loader.Document().FirstElement();
    int built = 0;
    // At most 16 elements are used, which bounds the work at 32 create calls.
    for (const Tamb::Strings::XMLElement* e = first; e != nullptr && built < 16;
         e = e->NextSibling(), ++built) {
        const std::string name = e->Attribute(document != nullptr ? "Caption" : "Name");
        world.displayer.AddComponent(world.loader.CreateByName(name));
        // An ID that does not begin with a number is parsed as 0 and is still tried.
        world.displayer.AddComponent(world.loader.CreateByID(
            static_cast<std::int32_t>(std::strtol(e->Attribute("ID").c_str(), nullptr, 10))));
    }
    world.registry.SetString("v", "2");
    world.registry.SetInteger("GUI.Language", 1);
    // "w" had no value while the components were built, so this is its first appearance, whereas
    // "v" changes from 1 to 2.
    world.registry.SetString("w", "3");
    for (int step = 0; step < 4; ++step) {
        CComponentEvent event;
        event.type = CComponentEvent::kMouseMoved;
        // The four points are (0, 0), (37, 53), (74, 106) and (111, 159), with the button state
        // alternating between 0 and 1.
        event.point = {step * 37 % 300, step * 53 % 200};
        event.buttons = static_cast<std::uint32_t>(step & 1);
        world.displayer.ProcessEvent(event);
        CComponentEvent key;
        key.type = CComponentEvent::kKeyDown;
        key.key = 15;
        world.displayer.ProcessEvent(key);
        // Time passes so that hottips resting on a component show.
        for (const auto& child : world.displayer.Children()) {
            child->Update(1.0f);
        }
    }
    world.displayer.DeleteAllComponents(true);
    world.displayer.PurgeDeleted();
    // This last change comes after the purge, so it reaches the registry when the built components
    // are already gone.
    world.registry.SetInteger("GUI.Language", 0);
    return 0;
}
