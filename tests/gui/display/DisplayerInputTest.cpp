// Device input through the displayer: a scripted input component published as "Input" feeds
// mouse states, keys and scan keys; the displayer splits buttons into presses and releases,
// keeps the focus, walks tab stops and picks arrow-key neighbours; window frame sizes reach
// every component.
#include <gtest/gtest.h>

#include "core/Environment.h"
#include "tests/gui/display/DisplayTestSupport.h"
#include "tests/gui/display/ScriptedInput.h"

namespace {

using namespace GuiTest;
using Log = std::vector<std::string>;
namespace Flags = Tamb::Gui::Flags;
using Tamb::tInputEvent;

// Scripted device events go in through one input object, and two records come out: the log the
// probes write as events reach them, and the output events the displayer posts to its listener.
// The input object is found through the global environment, so the constructor publishes it once
// the displayer exists, and the destructor withdraws it and the listener while all members are
// still alive. Tests build a small tree with Add, empty whichever record the setup has filled,
// send events, then compare the exact sequence or the resulting focus. The calls that send input
// return whether the event was handled.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Env().SetService("Input", &input);
        displayer.AddListener(&heard);
    }
    ~InputTest() override {
        displayer.RemoveListener(&heard);
        Env().RemoveService("Input");
    }
    static Tamb::Service::Environment& Env() { return Tamb::Service::GlobalEnvironment(); }

    // The displayer owns the probe, so the returned pointer is good only until the component is
    // purged. Flags are added after insertion, with 0 as the second argument because there are
    // none to take away.
    Probe* Add(const std::string& name, int x, int y, int w, int h, std::uint32_t flags = 0) {
        auto* probe = displayer.AddComponent(std::make_unique<Probe>(name, log, x, y, w, h));
        probe->ModifyFlags(flags, 0);
        return probe;
    }
    std::vector<COutputEvent> Posted(std::uint32_t type) const { return heard.OfType(type); }

    // Declared ahead of the displayer so that it outlives the probes that write to it.
    Log log;
    ScriptedInput input;
    CGUIComponentDisplayer displayer;
    OutputRecorder heard;
};

TEST_F(InputTest, AnEmptyTreeTakesEverything) {
    EXPECT_EQ(displayer.GetInputService(), &input);
    EXPECT_TRUE(input.Mouse(10, 10, 1));
    EXPECT_TRUE(input.KeyDown(15));
    EXPECT_TRUE(input.Send(tInputEvent::kScanKey, 0, 200));
    EXPECT_TRUE(input.Send(5, 0, 0)) << "unknown kinds are ignored, and handled";
    // Being handled does not imply being announced: with no component to receive them, none of
    // these events posts anything.
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(InputTest, MouseStatesBecomePressesAndReleasesInOrder) {
    Add("A", 10, 10, 100, 100);
    log.clear();
    input.Mouse(20, 20, 0);
    input.Mouse(20, 21, 1 | 2);
    input.Mouse(20, 22, 0);
    // Each line is an event number and a position inside A, whose corner at 10 and 1-pixel border
    // turn 20 into 9. The y values show which state caused what: 20 gives the first two lines (3,
    // 1), 21 gives 5, 8 and 3 with y 10, and 22 gives 6, 9 and 3 with y 11. Button changes
    // therefore come before the move of the same state, and the first button before the second.
    const Log expected = {"A:3@9,9",  "A:1@9,9",  "A:5@9,10", "A:8@9,10",
                          "A:3@9,10", "A:6@9,11", "A:9@9,11", "A:3@9,11"};
    EXPECT_EQ(log, expected);
    // A press and release between two mouse states is never seen.
    log.clear();
    input.Mouse(20, 22, 0);
    EXPECT_EQ(log, Log{"A:3@9,11"});
    // Negative positions survive the packing.
    log.clear();
    input.Mouse(-5, 20, 0);
    // The x of -5 is left of A's edge at 10, so A hears event 2, which is logged without a
    // position, and no further move.
    EXPECT_EQ(log, Log{"A:2"});
    EXPECT_EQ(Posted(COutputEvent::kMouseLeft).size(), 1u);
}

TEST_F(InputTest, DirectionalEventsCarryTheirSign) {
    Add("A", 0, 0, 100, 100);
    log.clear();
    input.Send(tInputEvent::kMouseForward, tInputEvent::PackPosition(5, 6));
    input.Send(tInputEvent::kMouseBack, tInputEvent::PackPosition(5, 6));
    // Both directions reach the component as event 4, at 5,6 less the 1-pixel border.
    EXPECT_EQ(log, (Log{"A:4@4,5", "A:4@4,5"}));
}

TEST_F(InputTest, TabWalksTheTabStopsAndWraps) {
    Probe* a = Add("A", 0, 0, 10, 10, Flags::kTabStop);
    Add("off", 20, 0, 10, 10, Flags::kTabStop | Flags::kDisabled);
    Probe* b = Add("B", 40, 0, 10, 10, Flags::kTabStop);
    Add("gone", 60, 0, 10, 10, Flags::kTabStop | Flags::kHidden);
    Add("plain", 80, 0, 10, 10);
    Probe* c = Add("C", 100, 0, 10, 10, Flags::kTabStop);
    displayer.SetFocus(a);
    // Setting the first focus posts events of its own; clearing them makes index 0 below the step
    // from A to B.
    heard.events.clear();
    // Going forward from A skips the disabled stop to reach B, skips the hidden and the plain
    // component to reach C, then wraps to A. Going in reverse wraps at once from A to C. Each of
    // the six steps changes the focus, which is why six losses and six gains are expected.
    const std::pair<bool, Probe*> steps[] = {
        {false, b}, {false, c}, {false, a}, {true, c}, {true, b}, {true, a},
    };
    for (const auto& [reverse, expected] : steps) {
        input.reverseTab = reverse;
        EXPECT_TRUE(input.KeyDown(15));
        EXPECT_EQ(displayer.GetFocus(), expected);
    }
    // Focus changes are posted with the other party.
    const auto lost = Posted(COutputEvent::kFocusLost);
    const auto gained = Posted(COutputEvent::kFocusGained);
    ASSERT_EQ(lost.size(), 6u);
    ASSERT_EQ(gained.size(), 6u);
    EXPECT_EQ(lost[0].source, a);
    EXPECT_EQ(lost[0].p1, reinterpret_cast<std::intptr_t>(b));
    EXPECT_EQ(gained[0].source, b);
    EXPECT_EQ(gained[0].p1, reinterpret_cast<std::intptr_t>(a));
    EXPECT_TRUE(a->IsFocused());
    EXPECT_FALSE(b->IsFocused());
    EXPECT_TRUE(Posted(COutputEvent::kKeyDown).empty()) << "Tab itself reaches nobody";
}

TEST_F(InputTest, TabStaysInsideAPanel) {
    auto* panel = Add("P", 0, 0, 100, 100);
    auto* first = panel->AddComponent(std::make_unique<Probe>("1", log, 0, 0, 10, 10));
    auto* second = panel->AddComponent(std::make_unique<Probe>("2", log, 20, 0, 10, 10));
    first->ModifyFlags(Flags::kTabStop, 0);
    second->ModifyFlags(Flags::kTabStop, 0);
    Add("outside", 200, 0, 10, 10, Flags::kTabStop);
    // The focus starts on the panel's last stop, where a walk over the whole tree would go on to
    // "outside"; wrapping to the first sibling shows that the panel bounds the walk.
    displayer.SetFocus(second);
    input.KeyDown(15);
    EXPECT_EQ(displayer.GetFocus(), first);
}

TEST_F(InputTest, KeysGoToTheFocusedComponent) {
    Probe* a = Add("A", 0, 0, 10, 10, Flags::kTabStop);
    Probe* b = Add("B", 20, 0, 10, 10, Flags::kTabStop);
    displayer.SetFocus(a);
    heard.events.clear();
    input.Send(tInputEvent::kKeyDown, 0x1C, 7);
    input.Send(tInputEvent::kKeyUp, 0x1C, 7);
    // A scan key carries its code in the last argument, a key press or release in the one before
    // it, yet all three are posted with the code in p1.
    input.Send(tInputEvent::kScanKey, 0, 0x1C);
    ASSERT_EQ(heard.Types(), (std::vector<std::uint32_t>{0x1100, 0x1101, 0x1102}));
    for (const auto& event : heard.events) {
        EXPECT_EQ(event.source, a);
        EXPECT_EQ(event.p1, 0x1C);
    }
    // A disabled focused component swallows keys.
    a->Enable(false);
    heard.events.clear();
    EXPECT_TRUE(input.KeyDown(0x1C));
    EXPECT_TRUE(heard.events.empty());
    // Hiding the focused component moves the focus on.
    a->Enable(true);
    // A is enabled again beforehand, so hiding is the only reason for the focus to leave it, and B
    // is the one stop left to take it.
    a->SetVisible(false);
    EXPECT_EQ(displayer.GetFocus(), b);
}

TEST_F(InputTest, ArrowKeysPickTheNearestCandidateWithin45Degrees) {
    struct Case {
        std::uint32_t key;
        int dx, dy;  // candidate centre relative to the focused one
        bool moves;
    };
    // Keys 200, 203, 205 and 208 are up, left, right and down, with y growing downwards. The first
    // two rows bracket the reach: 316 squared is 99856 and still counts, 317 squared is 100489 and
    // does not. The rows with 49 and 51 bracket the 45-degree limit, since the sideways offset may
    // not exceed the 50 travelled along the arrow.
    const Case cases[] = {
        {205, 316, 0, true},  {205, 317, 0, false}, {205, 50, 49, true},
        {205, 50, 51, false}, {200, 0, -50, true},  {200, 0, 50, false},
        {208, 0, 50, true},   {203, -50, 0, true},  {203, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy));
        // The previous case's components are removed and purged, so an old candidate cannot win
        // this one.
        displayer.DeleteAllComponents(false);
        displayer.PurgeDeleted();
        Probe* from = Add("F", 100, 300, 10, 10, Flags::kTabStop);
        // Both components are 10 by 10, so the offset between their corners is also the offset
        // between their centres.
        Probe* to = Add("T", 100 + c.dx, 300 + c.dy, 10, 10, Flags::kTabStop);
        displayer.SetFocus(from);
        heard.events.clear();
        input.Send(tInputEvent::kScanKey, 0, static_cast<std::int32_t>(c.key));
        EXPECT_EQ(displayer.GetFocus(), c.moves ? to : from);
        // The focused component saw the key either way; without a move the tree had it too.
        EXPECT_EQ(Posted(COutputEvent::kScanKey).size(), 1u);
    }
}

TEST_F(InputTest, NearerCandidatesWinAndTiesKeepTheFirst) {
    Probe* from = Add("F", 0, 0, 10, 10, Flags::kTabStop);
    auto* panel = Add("P", 0, 0, 640, 480);  // no tab stop: searched inside
    // "far" is added before "near", so tree order alone would pick it. With the border its offset
    // is 101,1, against 51,1 for both "near" and "tie"; of those two, "near" is met first because
    // its panel precedes "tie".
    auto* far = panel->AddComponent(std::make_unique<Probe>("far", log, 100, 0, 10, 10));
    auto* near = panel->AddComponent(std::make_unique<Probe>("near", log, 50, 0, 10, 10));
    // At the same distance as `near` (whose panel moves it by its 1-pixel border).
    auto* tie = displayer.AddComponent(std::make_unique<Probe>("tie", log, 51, 1, 10, 10));
    for (auto* c : {far, near, tie}) {
        c->ModifyFlags(Flags::kTabStop, 0);
    }
    EXPECT_EQ(displayer.ArrowNavigation(&displayer, from, 205), near);
    displayer.SetFocus(from);
    input.Send(tInputEvent::kScanKey, 0, 205);
    EXPECT_EQ(displayer.GetFocus(), near);
}

TEST_F(InputTest, FocusOnlyForComponentsOfTheTree) {
    Probe* a = Add("A", 0, 0, 10, 10);
    CComponent outsider(0);
    displayer.SetFocus(&outsider);
    // A component that was never added cannot take the focus, and below, neither can one that has
    // been deleted.
    EXPECT_EQ(displayer.GetFocus(), nullptr);
    displayer.DeleteComponent(a);
    displayer.SetFocus(a);
    EXPECT_EQ(displayer.GetFocus(), nullptr);
}

// A window frame publishing its size changes.
class WindowFrame : public Tamb::Service::Service,
                    public Tamb::EventProducer<Tamb::tRenderFrameEvent> {};

TEST_F(InputTest, FrameSizesReachEveryComponentParentsFirst) {
    WindowFrame frame;
    Probe* a = Add("A", 0, 0, 10, 10);
    a->AddComponent(std::make_unique<Probe>("A1", log, 0, 0, 5, 5));
    Add("B", 0, 0, 10, 10);
    // The displayer starts listening when the frame is published, although it was built earlier.
    // The frame is a local object, so it is withdrawn before the test ends, and the listener count
    // of 0 confirms that the displayer let go.
    Env().SetService("WindowFrame", &frame);
    log.clear();
    Tamb::tRenderFrameEvent sized{1, 800, 600};
    EXPECT_TRUE(frame.SendEvent(sized));
    // A's child comes before A's sibling, so the walk finishes each branch before it moves on.
    EXPECT_EQ(log, (Log{"A:512", "A1:512", "B:512"}));
    EXPECT_EQ(displayer.GetClientRect().right, 800);
    EXPECT_EQ(displayer.GetClientRect().bottom, 600);
    log.clear();
    // Kind 2 is accepted but not passed on, whereas kind 1 above carried a new size.
    EXPECT_TRUE(frame.SendEvent({2, 1, 1}));
    EXPECT_TRUE(log.empty());
    Env().RemoveService("WindowFrame");
    EXPECT_EQ(frame.ListenerCount(), 0u);
}

}  // namespace
