// The displayer as a service and a class registry: publication, the colour table, the default
// font from the asset loader and across renderer switches, building components from document
// elements, closing and purging, and the process-wide accessor.
#include <gtest/gtest.h>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "core/Environment.h"
#include "foundation/xml/XML.h"
#include "gui/display/SystemColours.h"
#include "tests/core/MessageCapture.h"
#include "tests/gui/display/DisplayTestSupport.h"
#include "tests/plugins/FakeAssetLoader.h"

namespace {

using namespace GuiTest;
using Tamb::Gui::CComponent;
namespace Flags = Tamb::Gui::Flags;

// Displayers are created against the process-wide environment reached through this function, where
// the first one alive registers itself as "GUI" and picks up the asset loader and renderer as they
// are published or withdrawn. New components copy colours and font from the published displayer,
// so the tests create a displayer before the components they examine. Because the environment is
// shared, whatever a test publishes must be withdrawn before the object behind it is destroyed.
// The remaining tests turn document elements into component trees through registered class names,
// and follow components from closing to destruction.
Tamb::Service::Environment& Env() {
    return Tamb::Service::GlobalEnvironment();
}

TEST(DisplayerService, PublishedAsGuiWhileItLives) {
    {
        CGUIComponentDisplayer displayer;
        EXPECT_EQ(Env().GetService("GUI"), &displayer);
        // A second one is not published and leaves the first alone.
        { CGUIComponentDisplayer second; }
        // The second displayer's destructor must not withdraw a name it never held, or the lookup
        // would now find nothing.
        EXPECT_EQ(Env().GetService("GUI"), &displayer);
    }
    EXPECT_EQ(Env().GetService("GUI"), nullptr);
}

TEST(DisplayerService, ColourTableFromTheSystemColours) {
    CGUIComponentDisplayer displayer;
    // These entries are read one index higher in the system table: entry 25 holds system colour
    // 26, and entry 29 holds 30.
    for (int entry = 25; entry <= 29; ++entry) {
        const std::uint32_t bgr = Tamb::Gui::SystemColour(entry + 1);
        // System colours keep red in the lowest byte, while the table wants alpha, red, green,
        // blue. For example 0x006A240A becomes 0xFF0A246A: 0A moves up, 24 stays, 6A moves down
        // and the alpha is set to opaque.
        const std::uint32_t argb =
            0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
        EXPECT_EQ(displayer.GetColour(entry), argb) << entry;
    }
    EXPECT_EQ(displayer.GetColour(5), 0xFFFFFFFFu);
    EXPECT_EQ(displayer.GetColour(2), 0xFF0A246Au) << "red and blue swapped";
    EXPECT_EQ(displayer.GetColour(30), 0xFFFFFFFFu);
    EXPECT_EQ(displayer.GetColour(31), 0xFF000000u);
    // Entry 32 repeats entry 8 rather than having a colour of its own.
    EXPECT_EQ(displayer.GetColour(32), displayer.GetColour(8));
    EXPECT_EQ(displayer.GetColour(34), 0u);
    displayer.SetColour(34, 1);
    displayer.SetColour(3, 0xFF123456);
    Panel made;
    EXPECT_EQ(made.GetColour(3), 0xFF123456u) << "new components copy the table";
}

// The displayer is declared last and so destroyed first, while the fonts, the renderer and the
// loader it may point to still exist. Since it is built before the loader is published, it has no
// default font until it is told that the assets are loaded.
class DefaultFontTest : public ::testing::Test {
protected:
    DefaultFontTest() {
        loader.Add(Vantor::Asset::kAssetFont, "GUI.Default", {});
        SetFont(&first);
        Env().SetService("AssetLoader", &loader);
    }
    ~DefaultFontTest() override { Env().RemoveService("AssetLoader"); }
    // Changes what the loader hands out for its only font, at index 0. The asset value is the
    // address of the member `value`, which must therefore stay alive; a null font is stored as 0,
    // meaning no value at all, and not as a value holding a null font.
    void SetFont(Tamb::Interface::IFont* font) {
        value.font = font;
        loader.SetAssetValue(Vantor::Asset::kAssetFont, 0,
                             font != nullptr ? reinterpret_cast<std::intptr_t>(&value) : 0);
    }

    PluginTest::FakeAssetLoader loader;
    Vantor::Asset::XFontAssetValue value;
    FixedFont first, second, mine;
    RecordingRenderer renderer;
    CGUIComponentDisplayer displayer;
};

TEST_F(DefaultFontTest, TakenFromTheAssetLoaderOnItsNotice) {
    EXPECT_EQ(displayer.GetDefaultFont(), nullptr);
    EXPECT_TRUE(displayer.OnNotify("AssetLoader.AssetsLoaded", &loader));
    EXPECT_EQ(displayer.GetDefaultFont(), &first);
    Panel made;
    EXPECT_EQ(made.GetFont(), &first);
    EXPECT_FALSE(displayer.OnNotify("AssetLoader.Other", &loader));

    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    // The loader is still published at this point, so the message shows that the displayer relies
    // on the pointer passed with the notice. The font taken earlier is kept.
    EXPECT_TRUE(displayer.OnNotify("AssetLoader.AssetsLoaded", nullptr));
    EXPECT_EQ(messages.Next(), "CAbstractComponentDisplayer No AssetLoader found");
    EXPECT_EQ(displayer.GetDefaultFont(), &first);
}

TEST_F(DefaultFontTest, FollowsARendererSwitchAndNeverDangles) {
    displayer.OnNotify("AssetLoader.AssetsLoaded", &loader);
    auto* plain = displayer.AddComponent(std::make_unique<Panel>("P", 0, 0, 100, 20));
    auto* child = plain->AddComponent(std::make_unique<Panel>("C", 0, 0, 100, 20));
    auto* own = displayer.AddComponent(std::make_unique<Panel>("O", 0, 0, 100, 20));
    own->SetFont(&mine);
    Env().SetService("Renderer", &renderer);
    EXPECT_EQ(displayer.GetRenderer(), &renderer);

    // The renderer goes, and with it its fonts.
    Env().RemoveService("Renderer");
    // The loader's font goes too, as it would with its renderer, so asking for the default font
    // cannot bring the old one back.
    SetFont(nullptr);
    EXPECT_EQ(displayer.GetRenderer(), nullptr);
    EXPECT_EQ(plain->GetFont(), nullptr);
    EXPECT_EQ(child->GetFont(), nullptr);
    EXPECT_EQ(own->GetFont(), &mine) << "a font chosen by the component stays";
    EXPECT_EQ(displayer.GetDefaultFont(), nullptr);

    // A new renderer rebuilds the font; the next use takes it.
    Env().SetService("Renderer", &renderer);
    SetFont(&second);
    // No notice is sent this time: drawing is what fetches the new font. It reaches the nested
    // child as well, and passes over the component that chose its own.
    displayer.DisplayComponents(&displayer);
    EXPECT_EQ(displayer.GetDefaultFont(), &second);
    EXPECT_EQ(plain->GetFont(), &second);
    EXPECT_EQ(child->GetFont(), &second);
    EXPECT_EQ(own->GetFont(), &mine);
    // The fixture's destructor withdraws only the loader, so the test has to withdraw the renderer
    // itself.
    Env().RemoveService("Renderer");
}

// A component class for the registry.
class Labelled : public Panel {
public:
    // The registry creates the object without arguments, and the element then supplies the rest:
    // the width of 0 given here becomes 50 for W='50'.
    Labelled() : Panel("L", 0, 0, 0, 0) {}
    void LoadFromXML(const Tamb::Strings::XMLElement& element) override {
        Panel::LoadFromXML(element);
        label = element.Attribute("Label");
    }
    std::string label;
};

// A failed parse is recorded as a test failure, but the document is still returned. Callers keep
// the document in a variable while they use its elements.
std::unique_ptr<Tamb::Strings::XML> Parse(const std::string& text) {
    auto document = std::make_unique<Tamb::Strings::XML>();
    EXPECT_TRUE(document->Parse(text.data(), text.size()));
    return document;
}

TEST(ComponentFromXML, BuildsRegisteredClassesWithHooksAndSkipsTheRest) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    CGUIComponentDisplayer displayer;
    displayer.Register<Labelled>("Label");
    // The tag name does not matter, only the Class attribute: "Anything" is built. Element 3 has
    // no class and is skipped silently; element 4 names an unknown class and is dropped with a
    // message, taking its valid child 5 with it.
    const auto document = Parse(
        "<Component Class='Label' ID='1' Label='top' W='50' H='20'>"
        "<Anything Class='Label' ID='2' Label='first'/>"
        "<Component ID='3'/>"
        "<Component Class='Nope' ID='4'><Component Class='Label' ID='5'/></Component>"
        "<Component Class='Label' ID='6'><Component Class='Label' ID='7'/></Component>"
        "</Component>");
    std::vector<std::string> hooked;
    struct Hook {
        std::vector<std::string>* log;
        const char* name;
        void On(const Tamb::Strings::XMLElement& element, CComponent* component) {
            // The ID is written twice, from the element and from the component; equal numbers show
            // that the component had loaded its attributes before the hook ran.
            log->push_back(std::string(name) + element.Attribute("ID") + "=" +
                           std::to_string(component->GetID()));
        }
    } one{&hooked, "a"}, two{&hooked, "b"};
    displayer.AddXMLLoadHook(Tamb::Gui::XMLLoadHook::Bind<&Hook::On>(&one));
    displayer.AddXMLLoadHook(Tamb::Gui::XMLLoadHook::Bind<&Hook::On>(&two));

    auto built = displayer.ComponentFromXML(document->FirstElement());
    ASSERT_TRUE(built);
    auto* top = dynamic_cast<Labelled*>(built.get());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->label, "top");
    EXPECT_EQ(top->GetClassName(), "Label");
    EXPECT_EQ(top->GetWidth(), 50);
    ASSERT_EQ(top->Children().size(), 2u) << "no class and unknown classes build nothing";
    EXPECT_EQ(top->Children()[0]->GetID(), 2);
    EXPECT_EQ(top->Children()[1]->GetID(), 6);
    EXPECT_EQ(top->Children()[1]->Children().size(), 1u);
    EXPECT_EQ(messages.Next(), "ComponentFromXML: Unregistered class Nope");
    // For each component the hooks run in the order they were added, and a parent's hooks run
    // before those of its children.
    const std::vector<std::string> expected = {"a1=1", "b1=1", "a2=2", "b2=2",
                                               "a6=6", "b6=6", "a7=7", "b7=7"};
    EXPECT_EQ(hooked, expected);

    // A newly made binding of the same method and object is enough to find and remove the hook.
    displayer.RemoveXMLLoadHook(Tamb::Gui::XMLLoadHook::Bind<&Hook::On>(&one));
    hooked.clear();
    EXPECT_EQ(displayer.ComponentFromXML(nullptr), nullptr);
    const auto lone = Parse("<Component Class='Label' ID='9'/>");
    EXPECT_TRUE(displayer.ComponentFromXML(lone->FirstElement()));
    EXPECT_EQ(hooked, std::vector<std::string>{"b9=9"});
    const auto classless = Parse("<Component Class='' ID='9'/>");
    EXPECT_EQ(displayer.ComponentFromXML(classless->FirstElement()), nullptr);

    auto typed = displayer.CreateComponent("Label");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->GetClassName(), "Label");
    EXPECT_EQ(displayer.CreateComponent("Nope"), nullptr);
}

TEST(DisplayerService, CloseAndPurge) {
    // Declared before the displayer, because the counted component's destructor still writes to it
    // when the tree is torn down.
    int destroyed = 0;
    struct Counted : Panel {
        explicit Counted(int& count) : Panel("X", 0, 0, 10, 10, 8), count_(count) {}
        ~Counted() override { ++count_; }
        int& count_;
    };
    CGUIComponentDisplayer displayer;
    auto* dialog = displayer.AddComponent(std::make_unique<Panel>("D", 0, 0, 100, 100, 1));
    auto* inside = dialog->AddComponent(std::make_unique<Counted>(destroyed));
    EXPECT_EQ(displayer.CloseComponentByID(8), inside);
    EXPECT_TRUE(inside->IsDeleted());
    EXPECT_FALSE(inside->IsVisible());
    // The closed component still exists, as the checks above rely on, but a search by ID no longer
    // returns it.
    EXPECT_EQ(displayer.FindComponent(8), nullptr);
    EXPECT_EQ(displayer.CloseComponentByID(42), nullptr);

    displayer.CloseComponent(dialog);
    EXPECT_TRUE(dialog->IsDeleted());
    // Closing only marks and hides; the dialog stays in the list until the purge, which destroys
    // it together with the component inside it. That one is destroyed once, although both had been
    // closed.
    EXPECT_EQ(displayer.Children().size(), 1u);
    displayer.PurgeDeleted();
    EXPECT_TRUE(displayer.Children().empty());
    EXPECT_EQ(destroyed, 1);
}

// The child exits with 0 only if both calls give the same object and that object holds the "GUI"
// name, which it can take only while no other displayer is alive.
TEST(DisplayerService, TheAccessorBuildsOneDisplayer) {
    // In a child process, so the process-wide displayer never meets the other tests.
    EXPECT_EXIT(
        {
            auto& displayer = Tamb::Gui::GuiDisplayer();
            const bool same = &displayer == &Tamb::Gui::GuiDisplayer();
            const bool published = Env().GetService("GUI") == &displayer;
            std::exit(same && published ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
