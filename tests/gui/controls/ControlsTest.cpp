// The engine's controls through the real displayer: device input in (mouse states, keys as the
// input plug-in sends them, the controller's fire and arrows, which arrive as the same key
// codes), output events and renderer calls out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "core/Environment.h"
#include "foundation/database/KeyTable.h"
#include "foundation/io/MemoryStream.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Controls.h"
#include "gui/controls/Hottip.h"
#include "gui/controls/Label.h"
#include "gui/controls/OptionCycler.h"
#include "gui/controls/Panel.h"
#include "gui/controls/Slider.h"
#include "gui/loader/Loader.h"
#include "tests/gui/display/DisplayTestSupport.h"
#include "tests/gui/display/ScriptedInput.h"
#include "tests/plugins/FakeAssetLoader.h"

namespace {

using namespace GuiTest;
using Tamb::Gui::CButton;
using Tamb::Gui::CCheckBox;
using Tamb::Gui::CControl;
using Tamb::Gui::CHottip;
using Tamb::Gui::CLabel;
using Tamb::Gui::COptionCycler;
using Tamb::Gui::CPanel;
using Tamb::Gui::CSlider;
namespace Output = Tamb::Gui::ControlOutput;
using Tamb::tInputEvent;

constexpr int kSpace = 0x39;
constexpr int kEnter = 0x1C;
constexpr int kFire = 0xD8;  // also the controller's A button
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;
constexpr int kTab = 0x0F;

// One step of device input.
struct Step {
    // Key steps reuse x for the key code and leave y and buttons at 0.
    enum Kind { Mouse, Key } kind;
    int x = 0;  // mouse x, or the key
    int y = 0;
    int buttons = 0;
};
// The buttons value is the state held at this step, 1 for left and 2 for right. A click therefore
// takes a step with the button down and another with it up.
Step MouseAt(int x, int y, int buttons = 0) {
    return {Step::Mouse, x, y, buttons};
}
Step Press(int key) {
    return {Step::Key, key};
}

// Tests feed device input through ScriptedInput, the displayer turns it into control events, and
// the recorder collects them. Each test gets fresh members, but the service environment is global
// and has to be left as it was found.
class ControlsTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the displayer can be given the font
    // and the listener, and the environment the input.
    ControlsTest() {
        Env().SetService("Input", &input);
        fixture.displayer.SetDefaultFont(&font);
        fixture.displayer.AddListener(&heard);
    }
    // The environment outlives the test and would keep a pointer to the dead input. The recorder
    // is destroyed before the displayer, so it has to be unhooked first as well.
    ~ControlsTest() override {
        fixture.displayer.RemoveListener(&heard);
        Env().RemoveService("Input");
    }
    static Tamb::Service::Environment& Env() { return Tamb::Service::GlobalEnvironment(); }

    // Sets up the control completely before handing it to the displayer, which then owns it. The
    // returned pointer is only good until the control is deleted and purged.
    template <class T>
    T* Add(int x, int y, int w, int h, std::int32_t id, const std::string& caption = "") {
        auto control = std::make_unique<T>(id);
        control->Move(x, y);
        control->Resize(w, h);
        control->SetCaption(caption);
        return fixture.displayer.AddComponent(std::move(control));
    }

    // A key as the input plug-in sends it: key down with its scan key, then key up.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.kind == Step::Mouse) {
                input.Mouse(step.x, step.y, step.buttons);
            } else {
                input.Send(tInputEvent::kKeyDown, step.x);
                // The scan key carries the code in its third argument, while key down and key up
                // carry it in the second.
                input.Send(tInputEvent::kScanKey, 0, step.x);
                input.Send(tInputEvent::kKeyUp, step.x);
            }
        }
    }
    // (type, id, p1) of the controls' own output events.
    std::vector<std::string> ControlEvents() const {
        std::vector<std::string> found;
        for (const COutputEvent& event : heard.events) {
            // The recorder hears other output events too, so only these two types are kept, in the
            // order they arrived.
            if (event.type == Output::kClicked || event.type == Output::kValueChanged) {
                // A slider with ID 3 that moves to 50 gives "value 3 50".
                found.push_back((event.type == Output::kClicked ? "click " : "value ") +
                                std::to_string(event.id) + " " + std::to_string(event.p1));
            }
        }
        return found;
    }

    // Members are destroyed in reverse order, so the font and the input outlive the displayer that
    // uses them.
    FixedFont font;
    ScriptedInput input;
    DisplayFixture fixture;
    OutputRecorder heard;
};

TEST_F(ControlsTest, EveryClassIsInTheRegistryUnderItsName) {
    EXPECT_TRUE(Tamb::Gui::RegisterControls(fixture.displayer));
    for (const char* name :
         {"Label", "Button", "CheckBox", "Slider", "OptionCycler", "Panel", "Hottip"}) {
        auto made = fixture.displayer.CreateComponent(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_NE(dynamic_cast<CControl*>(made.get()), nullptr) << name;
        EXPECT_EQ(made->GetClassName(), name);
    }
    // The second registration has to report failure, since the first one took these names in the
    // same displayer.
    EXPECT_FALSE(Tamb::Gui::RegisterControls(fixture.displayer)) << "names are taken";
}

// Button (ID 1) at 100,100 120x30, focused or not; input in, control events out.
TEST_F(ControlsTest, ButtonClicksByMouseKeyAndController) {
    const struct {
        const char* what;
        bool focused;
        std::vector<Step> steps;
        // The last number of a click is its p1: 0 for the mouse, 1 for a key or the controller.
        std::vector<std::string> events;
    } cases[] = {
        {"click",
         false,
         {MouseAt(110, 110), MouseAt(110, 110, 1), MouseAt(112, 111)},
         {"click 1 0"}},
        {"press, leave, release outside",
         false,
         {MouseAt(110, 110), MouseAt(110, 110, 1), MouseAt(300, 300, 1), MouseAt(300, 300)},
         {}},
        {"press outside, release inside",
         false,
         {MouseAt(50, 50), MouseAt(50, 50, 1), MouseAt(110, 110, 1), MouseAt(110, 110)},
         {}},
        {"right button", false, {MouseAt(110, 110), MouseAt(110, 110, 2), MouseAt(110, 110)}, {}},
        {"space, enter and fire when focused",
         true,
         {Press(kSpace), Press(kEnter), Press(kFire)},
         {"click 1 1", "click 1 1", "click 1 1"}},
        {"other keys", true, {Press(0x1E), Press(kLeft)}, {}},
    };
    for (const auto& c : cases) {
        // All cases share one displayer. Old events are dropped, and the old buttons are deleted
        // and then purged, so that nothing from the previous case can answer the input.
        heard.events.clear();
        fixture.displayer.DeleteAllComponents(false);
        fixture.displayer.PurgeDeleted();
        CButton* button = Add<CButton>(100, 100, 120, 30, 1, "OK");
        // A neighbour with its own ID: input that goes to the wrong button would show up as "click
        // 2".
        Add<CButton>(100, 140, 120, 30, 2, "Other");
        if (c.focused) {
            fixture.displayer.SetFocus(button);
        }
        // Parks the pointer outside both buttons with nothing held, so no press or hover carries
        // over from the case before.
        input.Mouse(0, 0, 0);
        Run(c.steps);
        EXPECT_EQ(ControlEvents(), c.events) << c.what;
    }
}

TEST_F(ControlsTest, KeysReachOnlyTheFocusedControlAndArrowsMoveTheFocus) {
    CButton* top = Add<CButton>(100, 100, 120, 30, 1, "Top");
    CButton* bottom = Add<CButton>(100, 140, 120, 30, 2, "Bottom");
    fixture.displayer.SetFocus(top);
    // Down moves the focus from the top button to the bottom one, so the fire key clicks ID 2.
    Run({Press(kDown), Press(kFire)});
    EXPECT_EQ(fixture.displayer.GetFocus(), bottom);
    // Tab goes on from the bottom button and comes round to the top one, so space clicks ID 1.
    Run({Press(kTab), Press(kSpace)});
    EXPECT_EQ(ControlEvents(), (std::vector<std::string>{"click 2 1", "click 1 1"}));
}

TEST_F(ControlsTest, DisabledControlsIgnoreEverything) {
    CButton* button = Add<CButton>(100, 100, 120, 30, 1, "OK");
    CSlider* slider = Add<CSlider>(100, 200, 108, 20, 2);
    // The focus is set while the button is still enabled, so the space key is aimed at a control
    // that is disabled only afterwards.
    fixture.displayer.SetFocus(button);
    button->Enable(false);
    slider->Enable(false);
    Run({Press(kSpace), MouseAt(110, 110), MouseAt(110, 110, 1), MouseAt(110, 110),
         MouseAt(150, 210, 1), MouseAt(150, 210)});
    EXPECT_TRUE(ControlEvents().empty());
    // An enabled slider would have taken the press at x 150 as 150 - 104 = 46.
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(ControlsTest, CheckBoxTogglesAndReportsItsState) {
    CCheckBox* box = Add<CCheckBox>(100, 100, 200, 20, 7, "Full screen");
    fixture.displayer.SetFocus(box);
    // Three toggles from the unchecked state, by space, fire and a click, give 1, 0 and 1. The
    // event's p1 is the new state.
    Run({Press(kSpace), Press(kFire), MouseAt(105, 105), MouseAt(105, 105, 1), MouseAt(105, 105)});
    EXPECT_EQ(ControlEvents(), (std::vector<std::string>{"value 7 1", "value 7 0", "value 7 1"}));
    EXPECT_TRUE(box->IsChecked());
    heard.events.clear();
    // The second argument asks for a notice. This call asks for one, but the box is already
    // checked; the next call changes the state without asking.
    box->SetChecked(true, true);
    box->SetChecked(false);
    EXPECT_TRUE(ControlEvents().empty()) << "no change, or no notice asked for";
}

// Slider (ID 3) at x 100, 108 wide: the track spans 100 pixels for the knob's left edge, so
// x = 104 + v lands on value v.
TEST_F(ControlsTest, SliderFollowsTheMouseAndTheArrowKeys) {
    // The 104 is the slider's x of 100, one pixel of frame and half of the 6-pixel knob, so the
    // knob is centred on the pointer.
    const struct {
        const char* what;
        int start;
        std::vector<Step> steps;
        int value;
        // Events come only with a change of value. Dragging to x 400 would mean 296 and is held at
        // 100, and the release there adds no event. In the arrow case the second right finds the
        // value at 100 already and is silent.
        std::vector<std::string> events;
    } cases[] = {
        {"press sets", 0, {MouseAt(154, 110), MouseAt(154, 110, 1)}, 50, {"value 3 50"}},
        {"drag follows, clamped at both ends",
         0,
         {MouseAt(154, 110), MouseAt(154, 110, 1), MouseAt(184, 110, 1), MouseAt(400, 110, 1),
          MouseAt(400, 110)},
         100,
         {"value 3 50", "value 3 80", "value 3 100"}},
        {"moving without the button does nothing",
         40,
         {MouseAt(120, 110), MouseAt(180, 112)},
         40,
         {}},
        {"released, the drag ends",
         0,
         {MouseAt(124, 110), MouseAt(124, 110, 1), MouseAt(124, 110), MouseAt(180, 110)},
         20,
         {"value 3 20"}},
        {"arrows step by 5 and stop at the ends",
         95,
         {Press(kRight), Press(kRight), Press(kLeft)},
         95,
         {"value 3 100", "value 3 95"}},
        {"at zero left does nothing", 0, {Press(kLeft)}, 0, {}},
    };
    for (const auto& c : cases) {
        heard.events.clear();
        fixture.displayer.DeleteAllComponents(false);
        fixture.displayer.PurgeDeleted();
        CSlider* slider = Add<CSlider>(100, 100, 108, 20, 3);
        // Gives the arrow keys another control to move the focus to, so the focus check at the end
        // of the loop means something.
        Add<CButton>(100, 140, 120, 30, 4, "Below");
        // Starting values such as 40 and 95 appear in no expected list, so setting a value from
        // code has to stay silent.
        slider->SetValue(c.start);
        fixture.displayer.SetFocus(slider);
        input.Mouse(0, 0, 0);
        Run(c.steps);
        EXPECT_EQ(slider->GetValue(), c.value) << c.what;
        EXPECT_EQ(ControlEvents(), c.events) << c.what;
        EXPECT_EQ(fixture.displayer.GetFocus(), slider) << c.what << ": arrows keep the focus";
    }
}

TEST_F(ControlsTest, CyclerStepsThroughItsTextsBothWays) {
    COptionCycler* cycler = Add<COptionCycler>(100, 100, 160, 24, 5, "Off|Low|High");
    fixture.displayer.SetFocus(cycler);
    EXPECT_EQ(cycler->Count(), 3);
    // From index 0, right and fire step to 1 and 2, the next right wraps to 0, left wraps back to
    // 2, and the click steps forward to 0 again.
    Run({Press(kRight), Press(kFire), Press(kRight), Press(kLeft), MouseAt(150, 110),
         MouseAt(150, 110, 1), MouseAt(150, 110)});
    EXPECT_EQ(ControlEvents(), (std::vector<std::string>{"value 5 1", "value 5 2", "value 5 0",
                                                         "value 5 2", "value 5 0"}));
    EXPECT_EQ(cycler->Current(), "Off");
    // A new caption (a language switch) keeps the place, within the new list.
    cycler->SetIndex(2);
    // Index 2 is kept and now names the third German text. With the single text set below, index 2
    // no longer exists and the cycler falls back to the one entry left.
    cycler->SetCaption("Aus|Leise|Laut");
    EXPECT_EQ(cycler->Current(), "Laut");
    cycler->SetCaption("Nur");
    EXPECT_EQ(cycler->Current(), "Nur");
    heard.events.clear();
    Run({Press(kRight), Press(kFire)});
    EXPECT_TRUE(ControlEvents().empty()) << "one text: nothing to step to";
    cycler->SetCaption("");
    EXPECT_EQ(cycler->Current(), "");
}

TEST_F(ControlsTest, LabelAndPanelNeverTakeTheFocus) {
    CPanel* panel = Add<CPanel>(50, 50, 300, 200, 1);
    auto label = std::make_unique<CLabel>(2);
    label->Move(10, 10);
    label->Resize(100, 20);
    CLabel* shown = panel->AddComponent(std::move(label));
    // The click at 65,65 lands on the label inside the panel, and the one at 300,200 on the bare
    // panel. Neither may take the focus.
    Run({MouseAt(65, 65), MouseAt(65, 65, 1), MouseAt(65, 65), MouseAt(300, 200, 1),
         MouseAt(300, 200)});
    EXPECT_EQ(fixture.displayer.GetFocus(), nullptr);
    EXPECT_FALSE(shown->IsFocused());
}

// The drawn calls: the look's colours, the pressed look, the focus colour, the slider's fill.
TEST_F(ControlsTest, ControlsDrawTheirStateInTheLook) {
    // A default-constructed look matches what the controls draw only while DefaultLook is
    // unchanged, so a test that changes the shared look has to restore it.
    const Tamb::Gui::ControlLook look;
    CButton* button = Add<CButton>(0, 0, 40, 20, 1, "GO");
    CSlider* slider = Add<CSlider>(0, 40, 108, 12, 2);
    CCheckBox* box = Add<CCheckBox>(0, 60, 100, 16, 3, "X");
    slider->SetValue(50);
    box->SetChecked(true);
    auto& calls = fixture.renderer.calls;
    // Returns a copy of the calls. A stored result such as pressed therefore survives the clearing
    // done by the next paint.
    const auto paint = [&](Tamb::Gui::CGUIComponent* control) {
        calls.clear();
        control->Paint(fixture.renderer);
        return calls;
    };
    // Eight upper-case digits, the form in which the recorder writes colours.
    const auto hex = [](std::uint32_t colour) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", colour);
        return std::string(text);
    };
    // Idle: frame, face, shadowed caption centred (2 letters of 8 in 40 wide: x 12).
    EXPECT_EQ(paint(button),
              (std::vector<std::string>{
                  "fill 0,0,40,20 " + hex(look.frame), "fill 1,1,38,18 " + hex(look.face),
                  "text 13,6 'GO' " + hex(look.shadow), "text 12,5 'GO' " + hex(look.text)}));
    // Held down under the pointer: hot face, dark edge, caption one pixel lower.
    input.Mouse(10, 10, 0);
    input.Mouse(10, 10, 1);
    ASSERT_TRUE(button->IsPressed());
    const std::vector<std::string> pressed = paint(button);
    // Has to be an ASSERT: the checks below index up to 5 and must not run on a shorter list.
    ASSERT_EQ(pressed.size(), 6u);
    EXPECT_EQ(pressed[0], "fill 0,0,40,20 " + hex(look.focus)) << "the click took the focus";
    EXPECT_EQ(pressed[1], "fill 1,1,38,18 " + hex(look.faceHot));
    EXPECT_EQ(pressed[5], "text 13,6 'GO' " + hex(look.focus));
    // Lets go of the button so that the slider and the box are painted with no press under way.
    input.Mouse(10, 10, 0);
    // Slider at 50: track frame, fill up to the knob, knob at 50 of 100.
    const std::vector<std::string> drawn = paint(slider);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "fill 1,5,49,2 " + hex(look.accent)),
              drawn.end());
    // Inside the frame there are 106 pixels, and the 6-pixel knob leaves 100 for the values, so 50
    // puts its left edge at 1 + 50 = 51. The knob comes last because it lies over the track and
    // the fill.
    EXPECT_EQ(drawn.back(), "fill 51,1,6,10 " + hex(look.text));
    // Checked box: the accent mark inside the box.
    const std::vector<std::string> checked = paint(box);
    // The mark is the third call. The box is 16 high, and 3 pixels left free on each side make it
    // 10 x 10.
    EXPECT_EQ(checked[2], "fill 3,3,10,10 " + hex(look.accent));
}

// A game's asset project sets the look: colours from "GUI.Look", face pictures from sections
// named "GUI.<Control>.<Part>"; what it lacks or cannot be read keeps the built-in look.
TEST_F(ControlsTest, TheLookComesFromTheAssetProject) {
    using namespace Vantor::Asset;
    const Tamb::Gui::ControlLook builtIn;
    struct Restore {
        // Resets the shared look from a destructor, so it also happens when an ASSERT leaves the
        // test early.
        ~Restore() { Tamb::Gui::DefaultLook() = Tamb::Gui::ControlLook(); }
    } restore;
    PluginTest::FakeAssetLoader loader;
    // Two readable colours and two unreadable ones in one table: a bad entry falls back alone and
    // does not spoil its neighbours.
    loader.Add(kAssetParameterTable, "GUI.Look",
               {{"Face", "0x112233"}, {"Focus", "0x80FF0000"}, {"Text", "white"}, {"Panel", "-1"}});
    loader.Add(kAssetImageSection, "GUI.Button.Face", {});
    loader.Add(kAssetImageSection, "GUI.Panel.Face", {});  // named, but no renderer built it
    FakeTexture texture(64, 64);
    XSectionAssetValue face;
    face.section.image = &texture;
    face.section.width = 16;
    face.section.height = 8;
    // Gives a value to the first section only, the button's picture; the panel's section stays
    // without one. The loader is given the address of the local face, so face has to live as long
    // as the value is set.
    loader.SetAssetValue(kAssetImageSection, 0, reinterpret_cast<AssetValueType>(&face));
    Env().SetService("AssetLoader", &loader);
    ASSERT_TRUE(Tamb::Gui::RegisterControls(fixture.displayer));
    // The colours have been read into the shared look by now, so the checks below need no loader.
    Env().RemoveService("AssetLoader");

    // A reference, not a copy, so the reload at the end of the test shows through it. The copy in
    // builtIn keeps the values from before.
    const Tamb::Gui::ControlLook& look = Tamb::Gui::DefaultLook();
    EXPECT_EQ(look.face, 0xFF112233u) << "six digits are opaque";
    EXPECT_EQ(look.focus, 0x80FF0000u) << "eight digits keep their alpha";
    EXPECT_EQ(look.text, builtIn.text) << "not a number";
    EXPECT_EQ(look.panel, builtIn.panel) << "out of range";
    EXPECT_EQ(look.frame, builtIn.frame) << "absent";
    EXPECT_EQ(look.buttonFaceHot, "") << "no such section";

    // A button made now draws its picture inside the frame, over the project's face colour.
    CButton* button = Add<CButton>(0, 0, 40, 20, 1);
    CPanel* panel = Add<CPanel>(0, 40, 60, 30, 2);
    const auto paint = [&](Tamb::Gui::CGUIComponent* control) {
        fixture.renderer.calls.clear();
        control->Paint(fixture.renderer);
        return fixture.renderer.calls;
    };
    // Counts the pictures of the latest paint only, since paint clears the calls first.
    const auto pictures = [&] { return fixture.renderer.Only("scaled").size(); };
    // The loader is registered again for the paints. Clearing the section's value further down
    // takes effect at the next paint, without registering the controls again.
    Env().SetService("AssetLoader", &loader);
    EXPECT_EQ(paint(button),
              (std::vector<std::string>{"fill 0,0,40,20 FF00A8C8", "fill 1,1,38,18 FF112233",
                                        "scaled 1,1,38,18 16x8"}));
    // Without the picture built (or without a hot picture) the colours alone.
    EXPECT_EQ(paint(panel).at(1), "fill 1,1,58,28 E0080C20");
    EXPECT_EQ(pictures(), 0u);
    input.Mouse(10, 10, 0);
    input.Mouse(10, 10, 1);
    ASSERT_TRUE(button->IsPressed());
    // The pressed button uses the hot face colour and does not borrow the normal picture, although
    // that one is available.
    EXPECT_EQ(paint(button).at(1), "fill 1,1,38,18 FF20306A");
    EXPECT_EQ(pictures(), 0u);
    // A renderer switch frees the section: the button falls back to its colours.
    input.Mouse(10, 10, 0);
    // With the button released and the pointer away, the face is the normal one again and the
    // picture returns.
    input.Mouse(300, 300, 0);
    paint(button);
    EXPECT_EQ(pictures(), 1u);
    loader.SetAssetValue(kAssetImageSection, 0, 0);
    paint(button);
    EXPECT_EQ(pictures(), 0u);
    Env().RemoveService("AssetLoader");

    // The displayer getting the assets again reads the look again.
    loader.ReleaseAll();
    loader.Add(kAssetParameterTable, "GUI.Look", {{"Accent", "0x010203"}});
    // The loader arrives as the notification's argument, since the service was removed above. An
    // entry absent from the new table keeps its current value, not the built-in one.
    EXPECT_TRUE(fixture.displayer.OnNotify("AssetLoader.AssetsLoaded", &loader));
    EXPECT_EQ(look.accent, 0xFF010203u);
    EXPECT_EQ(look.face, 0xFF112233u) << "kept from before";
}

TEST_F(ControlsTest, HottipShowsAfterThePointerRestsAndHidesOnLeaving) {
    CButton* target = Add<CButton>(100, 100, 120, 30, 1, "OK");
    // Added with no size: the hottip works out its own from its text.
    CHottip* tip = Add<CHottip>(0, 0, 0, 0, 9, "Starts the game");
    tip->SetTarget(target);
    EXPECT_FALSE(tip->IsVisible());
    input.Mouse(110, 110, 0);
    input.Mouse(120, 112, 0);
    tip->Update(0.5f);
    EXPECT_FALSE(tip->IsVisible()) << "not yet";
    input.Mouse(121, 112, 0);
    // A full second has been counted by now, but only half of it since the last move.
    tip->Update(0.5f);
    EXPECT_FALSE(tip->IsVisible()) << "a move restarts the wait";
    // That makes 0.7 seconds at rest, so the delay lies above 0.5 and at most at 0.7.
    tip->Update(0.2f);
    ASSERT_TRUE(tip->IsVisible());
    // The tip stands 12 to the right of the last pointer position and 16 below it. Its width is 15
    // letters of 8 pixels plus 8 of margin, 128 in all.
    EXPECT_EQ(tip->GetX(), 121 + 12);
    EXPECT_EQ(tip->GetY(), 112 + 16);
    EXPECT_EQ(tip->GetWidth(), 15 * 8 + 8);
    // Leaving the target hides the tip at once, without waiting for an Update.
    input.Mouse(300, 300, 0);
    EXPECT_FALSE(tip->IsVisible());
    // Deleting the target lets it go; the hottip is still safe to update and destroy.
    input.Mouse(110, 110, 0);
    fixture.displayer.CloseComponent(target);
    // Purging frees the target, so the tip must have dropped its pointer by then. The Update of a
    // whole second below would otherwise show it for a button that is gone.
    fixture.displayer.PurgeDeleted();
    EXPECT_EQ(tip->GetTarget(), nullptr);
    tip->Update(1.0f);
    EXPECT_FALSE(tip->IsVisible());
}

TEST_F(ControlsTest, ADocumentBuildsAMenuFromTheControls) {
    // The classes have to be registered before loading, because the document refers to them by
    // name.
    ASSERT_TRUE(Tamb::Gui::RegisterControls(fixture.displayer));
    const std::string xml =
        "<GUIDocument>"
        "<Component Class='Panel' Caption='Menu' ID='10' W='200' H='120'>"
        "<Component Class='Label' ID='11' X='10' Y='5' W='180' H='16' Caption='Volume'/>"
        "<Component Class='Slider' ID='12' X='10' Y='25' W='108' H='14' Value='30' Step='10'/>"
        "<Component Class='CheckBox' ID='13' X='10' Y='45' W='180' H='16' Checked='yes' "
        "Flags='128'/>"
        "<Component Class='OptionCycler' ID='14' X='10' Y='65' W='180' H='20' Index='1' "
        "Caption='A|B|C' Flags='128' HottipID='99'/>"
        "<Component Class='Button' ID='15' X='10' Y='90' W='80' H='20' Caption='Back' "
        "Flags='128'/>"
        "</Component></GUIDocument>";
    Tamb::IO::MemoryStream stream(xml.data(), xml.size(), Tamb::IO::kModeRead);
    Tamb::Database::KeyTable texts;
    // The cycler's HottipID of 99 is the key under which its hottip text is looked up here.
    texts.SetText("99", "Pick one");
    Tamb::GUI::Loader loader(fixture.displayer);
    ASSERT_TRUE(loader.Load(stream, &texts, nullptr));
    // The name is the panel's caption in the document. The caller owns the result until it is
    // handed to the displayer.
    auto menu = loader.CreateByName("Menu");
    ASSERT_NE(menu, nullptr);
    CComponent* shown = fixture.displayer.AddComponent(std::move(menu));
    EXPECT_EQ(dynamic_cast<CSlider*>(shown->FindComponent(12))->GetValue(), 30);
    EXPECT_EQ(dynamic_cast<CSlider*>(shown->FindComponent(12))->GetStep(), 10);
    EXPECT_TRUE(dynamic_cast<CCheckBox*>(shown->FindComponent(13))->IsChecked());
    auto* cycler = dynamic_cast<COptionCycler*>(shown->FindComponent(14));
    // Index 1 counts from 0, so it picks the second of the three texts.
    EXPECT_EQ(cycler->Current(), "B");
    // The hottip is asked from the loader by its target, not looked up among the menu's children.
    auto* tip = dynamic_cast<CHottip*>(loader.HottipOf(cycler));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTarget(), cycler);
    EXPECT_EQ(tip->GetCaption(), "Pick one");
    EXPECT_NE(dynamic_cast<CLabel*>(shown->FindComponent(11)), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(shown->FindComponent(15)), nullptr);
}

}  // namespace
