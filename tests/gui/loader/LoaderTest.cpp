// The GUI document loader: layouts by name and ID, unknown classes and missing attributes,
// captions from a two-language text table, placeholders rebuilt when their values change,
// hottips attached and detached, reloading, and components or loaders that go first.
#include <cstring>

#include <gtest/gtest.h>

#include "foundation/database/SimpleTable.h"
#include "foundation/io/MemoryStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "gui/controls/Hottip.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "gui/loader/Loader.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace GuiTest;
using Tamb::Gui::CGUIComponent;
using Tamb::Gui::CGUIComponentDisplayer;
using Tamb::Gui::CHottip;
using Tamb::GUI::Loader;

// Counts the captions it is given.
class Label : public CGUIComponent {
public:
    void Paint(Vantor::X2dRenderer&) override {}
    // Counts caption events, then passes every event on to the base class, so the label otherwise
    // behaves like a plain component.
    bool ProcessEvent(const CComponentEvent& event) override {
        if (event.type == CComponentEvent::kSetCaption) {
            ++captionsSet;
        }
        return CGUIComponent::ProcessEvent(event);
    }
    // Rises even when the new caption equals the old one, so a test can tell a skipped rebuild
    // from one that gave the same text.
    int captionsSet = 0;
};

// Components 1 and 7 have no Caption attribute; the tests expect their text from the table row
// that equals their ID. HottipID='2' picks row 2 in the same way.
const char* const kDocument =
    "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
    "<Root><GUIDocument>"
    "<Component Class='Label' Caption='Main' ID='10' W='200' H='100'>"
    "<Component Class='Label' ID='1' Flags='4096'/>"
    "<Component Class='Label' ID='2' Caption='Score: [points]'/>"
    "<Component Class='Label' ID='3' Caption='[a] and [b] and [missing].'/>"
    "<Component ID='4' Caption='no class'/>"
    "<Component Class='Unknown' ID='8'><Component Class='Label' ID='9'/></Component>"
    "<Component Class='Label' ID='5' HottipID='2'/>"
    "<Component Class='Label' ID='6' HottipID='-1'/>"
    "<Component Class='Label' ID='7' Flags='4096'/>"
    "</Component>"
    "<Component Class='Label' Caption='Other' ID='20'/>"
    "</GUIDocument></Root>";

// Gives each test a fresh displayer, text table, registry and loader. Only Label is registered, so
// a test that needs another class must register it before it builds a layout.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        displayer.Register<Label>("Label");
        table.AddColumn(0, 0);
        table.AddColumn(1, 0);
        table.SetColumn(0);
        // The row index is the ID that is looked up, so the empty rows only move "Points:
        // [points]" to row 7. In the last German text "b" and "e" are written as escapes because
        // both are hex digits: "\xFCber" would be read as the single escape \xFCbe, which is too
        // large for a char.
        const std::pair<const char*, const char*> rows[] = {
            {"zero", "null"},
            {"Start", "Spiel l\xE4uft"},
            {"Shows the score", "Zeigt den Punktestand"},
            {"", ""},
            {"", ""},
            {"", ""},
            {"", ""},
            {"Points: [points]", "Punkte: [points] (\xFC\x62\x65r)"},
        };
        for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
            // SetText writes to the selected column, so the column is switched twice for each row.
            table.SetColumn(0);
            table.SetText(row, rows[row].first);
            table.SetColumn(1);
            table.SetText(row, rows[row].second);
        }
        // Leaves the first language selected, which the tests expect until they set
        // "GUI.Language".
        table.SetColumn(0);
        registry.SetString("points", "12");
        registry.SetString("a", "x");
        registry.SetString("b", "y");
    }

    // The stream ends with this call, so layouts created afterwards rely on what the loader kept
    // from it.
    bool LoadText(Loader& into, const std::string& text) {
        Tamb::IO::MemoryStream stream(text.data(), text.size(), Tamb::IO::kModeRead);
        return into.Load(stream, &table, &registry);
    }

    // Builds "Main" and hands it to the displayer.
    CComponent* BuildMain() {
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(LoadText(loader, kDocument));
        auto built = loader.CreateByName("Main");
        EXPECT_TRUE(built);
        return displayer.AddComponent(std::move(built));
    }
    // Searches from the displayer, so it finds only components already added there. The result is
    // null for an unknown ID and for a component that is not a Label.
    Label* Find(std::int32_t id) { return dynamic_cast<Label*>(displayer.FindComponent(id)); }

    CGUIComponentDisplayer displayer;
    Tamb::Database::SimpleTable table;
    Tamb::LocalRegistry registry;
    // Declared last and so destroyed first, while the displayer, table and registry it was given
    // still exist.
    Loader loader{displayer};
};

TEST_F(LoaderTest, BuildsLayoutsByNameAndID) {
    CComponent* main = BuildMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetWidth(), 200);
    // The element without a class and the unknown class (with its child) build nothing.
    std::vector<std::int32_t> ids;
    for (CComponent* child : main->Children()) {
        ids.push_back(child->GetID());
    }
    // The children keep the document's order. IDs 4, 8 and 9 are absent, and the elements after
    // them are still built.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(Find(1)->GetCaption(), "Start");
    EXPECT_EQ(Find(2)->GetCaption(), "Score: 12");
    EXPECT_EQ(Find(3)->GetCaption(), "x and y and .") << "a missing key is replaced by nothing";
    EXPECT_EQ(Find(7)->GetCaption(), "Points: 12");

    // Stays owned by the test and never joins the displayer; a layout is complete, caption
    // included, before it is added.
    auto other = loader.CreateByID(20);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetCaption(), "Other");
    EXPECT_EQ(loader.CreateByID(99), nullptr);
    EXPECT_EQ(loader.CreateByName("Nothing"), nullptr);
    EXPECT_EQ(loader.CreateByName("main"), nullptr) << "names are exact";
}

TEST_F(LoaderTest, PlaceholderChangesRebuildExactlyTheAffectedCaptions) {
    BuildMain();
    // The baseline is taken after building, since building already sets captions.
    const int before1 = Find(1)->captionsSet;
    const int before3 = Find(3)->captionsSet;
    // The captions are checked right after this call with no update in between, so the rebuild has
    // to happen inside SetString.
    registry.SetString("points", "13");
    EXPECT_EQ(Find(2)->GetCaption(), "Score: 13");
    EXPECT_EQ(Find(7)->GetCaption(), "Points: 13");
    EXPECT_EQ(Find(1)->captionsSet, before1);
    EXPECT_EQ(Find(3)->captionsSet, before3);
    registry.SetString("b", "z");
    EXPECT_EQ(Find(3)->GetCaption(), "x and z and .");
    // Component 2 uses the key in its own attribute and component 7 through table row 7. The count
    // is still 2 after the rebuilds, so a rebuild must not record a caption twice.
    EXPECT_EQ(loader.CaptionCount("points"), 2u);
}

TEST_F(LoaderTest, ChangingTheLanguageSwitchesTheColumn) {
    BuildMain();
    // The registry value alone drives the switch: the loader moves the table to column 1 and
    // rebuilds the captions that came from it.
    registry.SetInteger("GUI.Language", 1);
    EXPECT_EQ(table.GetColumn(), 1u);
    EXPECT_EQ(Find(1)->GetCaption(), "Spiel l\xE4uft");
    EXPECT_EQ(Find(7)->GetCaption(), "Punkte: 12 (\xFC\x62\x65r)");
    // This caption is written in the document and not in the table, so the language does not
    // change it.
    EXPECT_EQ(Find(2)->GetCaption(), "Score: 12");
    // A rebuild after the switch must start from the German text, not from the one the caption was
    // first built with.
    registry.SetString("points", "14");
    EXPECT_EQ(Find(7)->GetCaption(), "Punkte: 14 (\xFC\x62\x65r)");
    registry.SetInteger("GUI.Language", 0);
    EXPECT_EQ(Find(1)->GetCaption(), "Start");
}

TEST_F(LoaderTest, HottipsAttachedAndDetached) {
    // Must come before BuildMain: the tip is created while the layout is built, and without the
    // class there is none.
    displayer.Register<CHottip>("Hottip");
    CComponent* main = BuildMain();
    Label* owner = Find(5);
    auto* tip = dynamic_cast<CHottip*>(loader.HottipOf(owner));
    ASSERT_NE(tip, nullptr);
    // The tip is a child of the displayer and not of its owner, which is why it can outlive the
    // owner at the end of this test.
    EXPECT_EQ(tip->GetParent(), &displayer);
    EXPECT_EQ(tip->GetTarget(), owner);
    EXPECT_EQ(tip->GetCaption(), "Shows the score");
    EXPECT_EQ(loader.HottipOf(Find(6)), nullptr) << "HottipID -1";
    EXPECT_EQ(loader.HottipOf(Find(1)), nullptr) << "no HottipID";

    // It follows the owner it was attached to: resting on the owner shows it, leaving hides it.
    EXPECT_FALSE(tip->IsVisible());
    owner->PostOutput(COutputEvent::kMouseEntered);
    // One update of the full rest time completes the wait in a single step, so the test needs no
    // real delay.
    tip->Update(tip->RestSeconds());
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_GE(tip->GetY(), owner->ScreenRect().top) << "beside the pointer on its owner";
    owner->PostOutput(COutputEvent::kMouseLeft);
    EXPECT_FALSE(tip->IsVisible());

    // Deleting the owner detaches its hottip.
    main->DeleteComponent(owner);
    EXPECT_EQ(loader.HottipOf(owner), nullptr);
    // The tip itself still exists; only its link to the owner is cleared.
    EXPECT_EQ(tip->GetTarget(), nullptr);
}

TEST_F(LoaderTest, NoHottipWithoutTheClass) {
    BuildMain();
    EXPECT_EQ(loader.HottipOf(Find(5)), nullptr);
    // "Main" is the only child, so no placeholder component was added for the tip.
    EXPECT_EQ(displayer.Children().size(), 1u);
}

TEST_F(LoaderTest, DocumentsWithoutGUIDocumentUseNames) {
    // The document's top-level element is the layout; several come through LoadFromElement.
    ASSERT_TRUE(LoadText(loader,
                         "<Component Class='Label' Name='Dialog' ID='1' Caption='[points]'>"
                         "<Component Class='Label' Name='Inner' ID='2'/></Component>"));
    auto dialog = loader.CreateByName("Dialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetCaption(), "12");
    EXPECT_EQ(dialog->Children().size(), 1u);
    // The first dialog is still alive here, so one layout can be built more than once.
    EXPECT_TRUE(loader.CreateByID(1));
    EXPECT_EQ(loader.CreateByName("Inner"), nullptr) << "only top-level elements are layouts";
    EXPECT_EQ(loader.CreateByID(2), nullptr);

    // Loading again replaces the document.
    ASSERT_TRUE(LoadText(loader, "<Component Class='Label' Name='Fresh' ID='3'/>"));
    EXPECT_EQ(loader.CreateByName("Dialog"), nullptr);
    EXPECT_TRUE(loader.CreateByName("Fresh"));
}

TEST_F(LoaderTest, LoadFromElementCopiesTheChildren) {
    Tamb::Strings::XMLElement holder("Layouts");
    for (const char* name : {"Made", "Second"}) {
        auto child = std::make_unique<Tamb::Strings::XMLElement>("Component");
        child->SetAttribute("Class", "Label");
        child->SetAttribute("Name", name);
        child->SetAttribute("Caption", "[a]");
        holder.AddChild(std::move(child));
    }
    ASSERT_TRUE(loader.LoadFromElement(holder, &table, &registry));
    // The source elements are destroyed before anything is created, so the loader can only succeed
    // from its own copy.
    holder.ClearChildren();
    auto made = loader.CreateByName("Made");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetCaption(), "x");
    EXPECT_TRUE(loader.CreateByName("Second"));
}

TEST_F(LoaderTest, WithoutATableCaptionsStayAndTextsSaySo) {
    // A second loader on the same displayer can build Label at once, because classes are
    // registered with the displayer and not with a loader.
    Loader bare(displayer);
    const std::string text = "<Component Class='Label' Name='D' ID='1' Caption='[a]'/>";
    Tamb::IO::MemoryStream stream(text.data(), text.size(), Tamb::IO::kModeRead);
    // Both the table and the registry may be null. The placeholder then stays in the caption as
    // written, "[a]", instead of being replaced by nothing.
    ASSERT_TRUE(bare.Load(stream, nullptr, nullptr));
    EXPECT_EQ(bare.Text(1), "GUILoader: No Table set");
    auto built = bare.CreateByName("D");
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetCaption(), "[a]");
}

TEST_F(LoaderTest, AFailedLoadKeepsNothing) {
    // A stream that was never given any data, so the load fails before there is a document.
    Tamb::IO::MemoryStream closed;
    EXPECT_FALSE(loader.Load(closed, &table, &registry));
    EXPECT_EQ(loader.CreateByName("Main"), nullptr);
    registry.SetString("points", "1");  // no handler was registered; nothing happens
}

TEST_F(LoaderTest, ComponentsThatGoAreForgotten) {
    CComponent* main = BuildMain();
    // Removes one of the two captions that use "points"; component 7 keeps the other.
    main->DeleteComponent(Find(2));
    EXPECT_EQ(loader.CaptionCount("points"), 1u);
    // Destroyed at once, without a deletion mark.
    main->RemoveAllComponents();
    EXPECT_EQ(loader.CaptionCount("points"), 0u);
    EXPECT_EQ(loader.CaptionCount("a"), 0u);
    // Both changes would rebuild captions if any were still recorded, and a stale record would
    // lead to a destroyed component.
    registry.SetString("points", "15");
    registry.SetInteger("GUI.Language", 1);
}

TEST_F(LoaderTest, ALoaderThatGoesFirstTakesItsHandlersBack) {
    // Held by pointer so that it can be destroyed while the components it built live on.
    auto early = std::make_unique<Loader>(displayer);
    Tamb::IO::MemoryStream stream(kDocument, std::strlen(kDocument), Tamb::IO::kModeRead);
    ASSERT_TRUE(early->Load(stream, &table, &registry));
    CComponent* main = displayer.AddComponent(early->CreateByName("Main"));
    ASSERT_NE(main, nullptr);
    // The loader's own handler, through which it learns that the component is going.
    EXPECT_EQ(Find(2)->HandlerCount(COutputEvent::kAboutToBeDeleted), 1u);
    early.reset();
    EXPECT_EQ(Find(2)->HandlerCount(COutputEvent::kAboutToBeDeleted), 0u);
    registry.SetString("points", "16");
    // With the loader gone nothing rebuilds the caption, so it keeps the value from the time it
    // was built.
    EXPECT_EQ(Find(2)->GetCaption(), "Score: 12");
    // Deleting now must not call into the destroyed loader.
    main->DeleteComponent(Find(2));
}

}  // namespace
