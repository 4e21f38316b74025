// Component events through the tree: hit testing at every depth, client and non-client areas,
// capture, dragging, hover, modal blocking, climbing, the default reaction to each code and the
// output events that reach listeners and handlers.
#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace GuiTest;
namespace Flags = Tamb::Gui::Flags;
using Log = std::vector<std::string>;

// Root (640 x 480) > A at (100, 100), 200 x 200 > B at (10, 10), 100 x 100 > C at (10, 10),
// 50 x 50, plus D beside A at (400, 100), 100 x 100. Every border is 1 pixel, so a point in A's
// client area is (root - 101); in B's (root - 112); in C's (root - 123).
class RoutingTest : public ::testing::Test {
protected:
    // The tree is built from the outside in, because each nested AddComponent call is made on the
    // pointer an earlier one returned. The listener joins afterwards and the log is emptied last,
    // so nothing caused by the building shows up in a test's records.
    RoutingTest() {
        a = root.AddComponent(std::make_unique<Probe>("A", log, 100, 100, 200, 200, 1));
        b = a->AddComponent(std::make_unique<Probe>("B", log, 10, 10, 100, 100, 2));
        c = b->AddComponent(std::make_unique<Probe>("C", log, 10, 10, 50, 50, 3));
        d = root.AddComponent(std::make_unique<Probe>("D", log, 400, 100, 100, 100, 4));
        root.AddListener(&heard);
        log.clear();
    }
    // The recorder is declared after the root and is therefore destroyed before it. Taking it off
    // here, while both still exist, keeps the root from holding a pointer to a dead listener.
    ~RoutingTest() override { root.RemoveListener(&heard); }

    // Coordinates are the root's own, and the result is the root's answer: whether the event
    // counted as handled. In `buttons`, 1 is the left button and 2 the right.
    bool Send(std::uint32_t type, int x, int y, std::uint32_t buttons = 0) {
        return root.ProcessEvent(Mouse(type, x, y, buttons));
    }

    // Must stay declared before the root: the probes in the tree keep a pointer to this log, and
    // members are destroyed in reverse order, so the log outlives them.
    Log log;
    FocusRoot root;
    OutputRecorder heard;
    // Plain pointers for looking into the tree; the components themselves were handed over as
    // unique_ptr.
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;
    Probe* d = nullptr;
};

// Parents on the way down see the press in their client coordinates, while a border hit arrives in
// outer coordinates under another code: 5 becomes 10, 6 becomes 11, 8 becomes 12 and 9 becomes 13.
// For (122, 171), A logs (21, 70) and B logs (10, 59); C, whose outer corner is at (122, 122),
// logs (0, 49), the last of its 50 rows.
TEST_F(RoutingTest, PressesReachTheRightDepthInTheRightCoordinates) {
    struct Case {
        const char* what;
        Point at;
        std::uint32_t code;
        Log expected;
        bool handled;
    };
    // A spans 100 to 299 in root coordinates, so x = 299 is its right border, 199 in outer terms.
    // Code 4 has no border form: at (100, 100) no probe hears of it.
    const Case cases[] = {
        {"C's client area", {130, 130}, 5, {"A:5@29,29", "B:5@18,18", "C:5@7,7"}, true},
        {"A's border", {100, 100}, 5, {"A:10@0,0"}, true},
        {"A's right border", {299, 150}, 8, {"A:12@199,50"}, true},
        {"B's border", {111, 112}, 6, {"A:6@10,11", "B:11@0,1"}, true},
        {"C's border", {122, 171}, 9, {"A:9@21,70", "B:9@10,59", "C:13@0,49"}, true},
        {"A's client, no child", {250, 250}, 3, {"A:3@149,149"}, false},
        {"nothing", {50, 50}, 5, {}, false},
        {"directional in the client area",
         {130, 130},
         4,
         {"A:4@29,29", "B:4@18,18", "C:4@7,7"},
         false},
        {"directional on a border", {100, 100}, 4, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        log.clear();
        // A press in an earlier case may have moved the focus, so each case starts without one.
        // The loss notice this sends is not logged by Probe, so it can safely follow the clearing
        // of the log.
        root.SetFocus(nullptr);
        EXPECT_EQ(Send(test.code, test.at.x, test.at.y), test.handled);
        Log pressesOnly;
        for (const auto& entry : log) {
            // Enter and leave notices are checked elsewhere.
            if (entry.find(":1@") == std::string::npos && entry.find(":2") == std::string::npos) {
                // Border presses survive the filter: "A:10@0,0" does not contain ":1@", because
                // the @ must follow the 1 directly.
                pressesOnly.push_back(entry);
            }
        }
        EXPECT_EQ(pressesOnly, test.expected);
    }
}

// The move goes down to C first, and a component posts only once its child has left the event
// unhandled, so the posts come innermost first. For (130, 130), C reports 130 - 123 = 7, B 130 -
// 112 = 18 and A 130 - 101 = 29.
TEST_F(RoutingTest, AMoveOverNestedComponentsPostsOncePerComponentInItsOwnCoordinates) {
    EXPECT_FALSE(Send(3, 130, 130, 0));
    const auto moves = heard.OfType(COutputEvent::kMouseMoved);
    ASSERT_EQ(moves.size(), 3u);
    const std::pair<CComponent*, int> expected[] = {{c, 7}, {b, 18}, {a, 29}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(moves[i].source, expected[i].first);
        EXPECT_EQ(moves[i].p1, expected[i].second);
        EXPECT_EQ(moves[i].p2, expected[i].second);
    }
    EXPECT_EQ(heard.OfType(COutputEvent::kMouseEntered).size(), 3u);
    EXPECT_TRUE(a->IsMouseInside() && b->IsMouseInside() && c->IsMouseInside());
}

// A right press is not handled by taking the focus, so B and A still get to post it after C has. A
// left press differs: there the component that takes the focus also ends the climb.
TEST_F(RoutingTest, UnhandledEventsClimbToTheRoot) {
    EXPECT_FALSE(Send(8, 130, 130, 2));
    const auto presses = heard.OfType(COutputEvent::kRightButtonDown);
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].source, c);
    EXPECT_EQ(presses[2].source, a);
    EXPECT_EQ(presses[2].p3, 2) << "buttons";
    EXPECT_EQ(root.GetFocus(), c) << "only the innermost takes the focus";

    // A handler that answers "handled" stops the climb.
    heard.events.clear();
    // `handles` replaces the default reaction, so C posts nothing itself, and its answer keeps B
    // and A from posting either.
    c->handles = [](const CComponentEvent&) { return true; };
    EXPECT_TRUE(Send(8, 130, 130, 2));
    EXPECT_TRUE(heard.OfType(COutputEvent::kRightButtonDown).empty());
}

TEST_F(RoutingTest, ALeftPressTakesTheFocusOnlyWithoutChildUnderThePoint) {
    EXPECT_TRUE(Send(5, 130, 130, 1));
    EXPECT_EQ(root.GetFocus(), c);
    EXPECT_TRUE(c->IsFocused());

    // A press on a disabled child climbs; the parents post, but nobody takes the focus.
    root.SetFocus(nullptr);
    // Disabled, C no longer reacts but still lies under the point. That is enough to keep B and A
    // from taking the focus, and with no taker the press ends up unhandled.
    c->Enable(false);
    heard.events.clear();
    EXPECT_FALSE(Send(5, 130, 130, 1));
    const auto presses = heard.OfType(COutputEvent::kLeftButtonDown);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].source, b);
    EXPECT_EQ(presses[1].source, a);
    EXPECT_EQ(root.GetFocus(), nullptr);

    // Flag 0x0400 keeps a component from taking the focus on a press.
    d->ModifyFlags(Flags::kNoFocusOnClick, 0);
    // The flag only withholds the focus; the press still counts as handled.
    EXPECT_TRUE(Send(5, 450, 150, 1));
    EXPECT_EQ(root.GetFocus(), nullptr);
}

TEST_F(RoutingTest, HoverEnterAndLeave) {
    // Puts the mouse inside A, B and C first; the records are then emptied so that only the change
    // over to D is checked.
    Send(3, 130, 130);
    heard.events.clear();
    log.clear();
    Send(3, 450, 150);  // over D
    EXPECT_FALSE(a->IsMouseInside());
    EXPECT_TRUE(d->IsMouseInside());
    EXPECT_EQ(root.GetHover(), d);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "A:2");
    // Leaving A leaves the components inside it too, innermost first.
    const auto left = heard.OfType(COutputEvent::kMouseLeft);
    // A is the first to be told, as the log shows, but its own post comes last: the leave is
    // passed down to B and C before A posts.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].source, c);
    EXPECT_EQ(left[2].source, a);
    EXPECT_FALSE(c->IsMouseInside());
    EXPECT_EQ(heard.OfType(COutputEvent::kMouseEntered).size(), 1u);

    // The mouse leaving the root leaves the hover child.
    log.clear();
    // Only the hover child has to be told here, since A, B and C were already left when the mouse
    // went to D. A leave carries no position in the log.
    Send(2, 0, 0);
    EXPECT_EQ(log, Log{"D:2"});
    EXPECT_EQ(root.GetHover(), nullptr);
    EXPECT_FALSE(d->IsMouseInside());
}

// While C is active, the mouse position decides only whether C is entered or left, not who gets
// the event. The enter notice uses client coordinates, 130 - 123 = 7, but the captured press uses
// outer ones, 130 - 122 = 8. The release at (600, 10) becomes (478, -112), after a leave notice
// because the point is outside C.
TEST_F(RoutingTest, CaptureSendsEveryMouseEventToTheActiveComponent) {
    root.SetActive(c);
    log.clear();
    // Far outside C: delivered in C's outer coordinates, handled whatever C answers.
    EXPECT_TRUE(Send(3, 10, 10));
    EXPECT_EQ(log, Log{"C:3@-112,-112"});
    log.clear();
    EXPECT_TRUE(Send(5, 130, 130, 1));
    EXPECT_EQ(log, (Log{"C:1@7,7", "C:5@8,8"}));
    EXPECT_TRUE(c->IsMouseInside());
    log.clear();
    EXPECT_TRUE(Send(6, 600, 10));
    EXPECT_EQ(log, (Log{"C:2", "C:6@478,-112"}));
    EXPECT_FALSE(c->IsMouseInside());
    // Other codes are routed as usual.
    log.clear();
    // Code 7 is not captured: although C is active and under the point, no probe logs it and it
    // stays unhandled.
    EXPECT_FALSE(Send(7, 130, 130));
    EXPECT_TRUE(log.empty());

    // Ends the capture, so the next move is found by position again and reaches D at (450 - 401,
    // 150 - 101).
    root.ClearActive();
    log.clear();
    Send(3, 450, 150);
    EXPECT_TRUE(Logged(log, "D:3@49,49"));
}

// The component losing the activation hears 0x2011 with its successor in p1, or 0 when there is
// none. Activating C a second time repeats 0x2010 for C without a 0x2011 in between.
TEST_F(RoutingTest, ActivationIsAnnounced) {
    OutputRecorder onB, onC;
    b->AddListener(&onB);
    c->AddListener(&onC);
    root.SetActive(b);
    root.SetActive(c);
    root.SetActive(c);
    root.ClearActive();
    EXPECT_EQ(onB.Types(), (std::vector<std::uint32_t>{0x2010, 0x2011}));
    EXPECT_EQ(onB.events[1].p1, reinterpret_cast<std::intptr_t>(c));
    EXPECT_EQ(onC.Types(), (std::vector<std::uint32_t>{0x2010, 0x2010, 0x2011}));
    EXPECT_EQ(onC.events[2].p1, 0);
    EXPECT_TRUE(heard.events.empty()) << "raised, not posted";
    // These recorders are locals and die before the fixture's tree does, so they must be taken off
    // here.
    b->RemoveListener(&onB);
    c->RemoveListener(&onC);
}

// The drag starts with the mouse on A's corner, so the grip offset is (0, 0) and A's position
// follows the mouse exactly: (150, 120), then (140, 125). Each step reaches A as a move request,
// code 257, rather than as a mouse event.
TEST_F(RoutingTest, DraggingAMovableComponentSwallowsEverything) {
    a->ModifyFlags(Flags::kMovable, 0);
    // A left-button move over A's border starts the drag.
    EXPECT_TRUE(Send(3, 100, 100, 1));
    EXPECT_EQ(root.GetDragged(), a);
    EXPECT_TRUE(a->GetFlags() & Flags::kDragged);
    EXPECT_EQ(root.GetFocus(), a);
    log.clear();
    EXPECT_TRUE(Send(3, 150, 120, 1));
    EXPECT_EQ(a->GetX(), 150);
    EXPECT_EQ(a->GetY(), 120);
    EXPECT_TRUE(Send(5, 460, 150, 1)) << "a press over D is swallowed";
    EXPECT_TRUE(Send(3, 140, 125, 1));
    EXPECT_EQ(a->GetX(), 140);
    EXPECT_EQ(a->GetY(), 125);
    EXPECT_EQ(log, (Log{"A:257", "A:257"})) << "nothing but the moves reached a component";
    // A move without buttons ends it, and is swallowed too.
    EXPECT_TRUE(Send(3, 141, 126, 0));
    // The ending move only releases A and does not shift it, so x stays 140 although the mouse is
    // at 141.
    EXPECT_EQ(root.GetDragged(), nullptr);
    EXPECT_FALSE(a->GetFlags() & Flags::kDragged);
    EXPECT_EQ(a->GetX(), 140);
    log.clear();
    Send(3, 460, 150, 0);
    EXPECT_TRUE(Logged(log, "D:3@59,49"));
}

TEST_F(RoutingTest, ADraggedComponentThatRefusesToMoveKeepsTheGrip) {
    a->ModifyFlags(Flags::kMovable, 0);
    // A keeps x at 100 or more.
    a->hook = [this](const CComponentEvent& event) {
        // Probe runs `hook` before it looks at `handles`, so the hook can decide the answer to the
        // very event it is looking at. Answering true without calling CComponent::ProcessEvent
        // leaves the position as it was; any other event brings the default reaction back.
        if (event.type == CComponentEvent::kMove && event.point.x < 100) {
            a->handles = [](const CComponentEvent&) { return true; };
        } else {
            a->handles = nullptr;
        }
    };
    Send(3, 100, 100, 1);
    Send(3, 90, 100, 1);  // refused
    EXPECT_EQ(a->GetX(), 100);
    Send(3, 95, 100, 1);  // refused again
    EXPECT_EQ(a->GetX(), 100);
    // The grip stayed on the component instead of running ahead of it.
    Send(3, 120, 100, 1);
    // The position comes from the mouse and the original grip, not from the step since the last
    // move. Counting from the refused 95 would add 25 and give 125.
    EXPECT_EQ(a->GetX(), 120);
}

// Blocking goes by ownership, not by place in the tree: D, beside the modal, gets nothing, while
// the popup is reached although it sits directly under the root.
TEST_F(RoutingTest, AModalComponentBlocksTheRestOfTheTree) {
    root.SetModal(a);
    // D is a sibling: dropped.
    EXPECT_FALSE(Send(5, 450, 150, 1));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root.GetFocus(), nullptr);
    // Inside the modal: delivered.
    EXPECT_TRUE(Send(5, 130, 130, 1));
    EXPECT_EQ(root.GetFocus(), c);
    // A component the modal owns (made inside it, then moved to the root) is delivered too.
    auto* popup = b->AddComponent(std::make_unique<Probe>("P", log, 0, 0, 10, 10, 5));
    // Removing takes the popup out of B without deleting it, so the same pointer can be added to
    // the root.
    b->RemoveComponent(popup);
    root.AddComponent(popup);
    popup->Move(600, 400);
    log.clear();
    EXPECT_TRUE(Send(5, 605, 405, 1));
    // The popup's client area starts at (601, 401), which turns (605, 405) into (4, 4). Only the
    // last entry is compared, so notices logged ahead of the press do not matter.
    EXPECT_EQ(log.back(), "P:5@4,4");
    // Deleting the modal frees the tree.
    root.DeleteComponent(a);
    EXPECT_EQ(root.GetModal(), nullptr);
    EXPECT_TRUE(Send(5, 450, 150, 1));
    EXPECT_EQ(root.GetFocus(), d);
}

// A component passed over gets no event at all, and with nothing else under the point the press
// stays unhandled.
TEST_F(RoutingTest, TransparentAndHiddenComponentsArePassedOver) {
    d->ModifyFlags(Flags::kMouseTransparent, 0);
    EXPECT_FALSE(Send(5, 450, 150, 1));
    EXPECT_TRUE(log.empty());
    d->ModifyFlags(0, Flags::kMouseTransparent);
    d->SetVisible(false);
    EXPECT_FALSE(Send(5, 450, 150, 1));
    EXPECT_TRUE(log.empty());
    // Hit tests for the press reaction count transparent children as being under the point.
    c->ModifyFlags(Flags::kMouseTransparent, 0);
    // The press stops at B because C is skipped, yet B does not take the focus: C still counts as
    // a child under the point.
    EXPECT_FALSE(Send(5, 130, 130, 1));
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_EQ(log, (Log{"A:5@29,29", "B:5@18,18"}));
}

TEST_F(RoutingTest, AnInputLockSwallowsEverything) {
    root.SetInputEnabled(false);
    EXPECT_TRUE(Send(5, 130, 130, 1));
    EXPECT_TRUE(log.empty());
    root.SetInputEnabled(true);
    // B still logs the press because Probe logs before the default processing runs; the press then
    // ends there as handled, and C never sees it.
    b->SetInputEnabled(false);
    EXPECT_TRUE(Send(5, 130, 130, 1));
    EXPECT_EQ(log, (Log{"A:5@29,29", "B:5@18,18"}));
    EXPECT_EQ(root.GetFocus(), nullptr);
}

// The default reaction of a lone component to each code: what it tells its own listeners and
// whether the event counts as handled.
TEST(ComponentDefaults, ReactionToEachCode) {
    struct Case {
        std::uint32_t code;
        std::vector<std::uint32_t> output;
        bool handled;
    };
    // The order inside `output` matters. A move on a component the mouse was not yet in gives the
    // enter output 0x1000 before 0x1004, and a left press gives 0x1003 before the focus mark
    // 0x2001. A right press also takes the focus but stays unhandled.
    const Case cases[] = {
        {1, {0x1000}, false},
        {2, {0x1001}, false},
        {3, {0x1000, 0x1004}, false},
        {4, {}, false},
        {5, {0x1003, 0x2001}, true},
        {6, {0x1002}, false},
        {7, {0x1000, 0x2001}, false},
        {8, {0x1006, 0x2001}, false},
        {9, {0x1005}, false},
        {10, {}, false},
        {13, {}, false},
        {32, {0x1100}, false},
        {33, {0x1101}, false},
        {34, {0x1102}, false},
        {48, {}, false},
        {49, {0x2000}, false},
        {256, {}, true},
        {257, {0x9000}, true},
        {258, {0x9100}, false},
        {259, {0x2020}, false},
        {260, {0x2021}, false},
        {261, {}, false},
        {262, {}, true},
        {263, {}, true},
        {264, {}, false},
        {266, {}, false},
        {512, {}, false},
    };
    // The root marks focus changes on the component as 0x2001 so they show in the table.
    class AnnouncingRoot : public FocusRoot {
    public:
        // FocusRoot only sets a flag on the component that gains the focus, so a listener would
        // hear nothing. The mark is raised even if the component already had the focus, because it
        // follows the base call regardless.
        void SetFocus(CComponent* component) override {
            FocusRoot::SetFocus(component);
            if (component != nullptr) {
                component->RaiseOutput(COutputEvent::kFocusGained);
            }
        }
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        // A new root and component for each case keep the focus and the mouse-inside state of one
        // code from changing the output of the next.
        AnnouncingRoot root;
        auto* component = root.AddComponent(std::make_unique<CComponent>(0, 0, 40, 40, 9));
        OutputRecorder heard;
        component->AddListener(&heard);
        // The event goes straight to the component, not through the root, so (5, 5) is not
        // translated on the way. Code 8 gets the right button, the others the left.
        CComponentEvent event = Mouse(test.code, 5, 5, test.code == 8 ? 2 : 1);
        const std::string caption = "New";
        // Code 263 expects `param` to be the address of a std::string, which has to live until
        // ProcessEvent returns.
        if (test.code == 263) {
            event.param = reinterpret_cast<std::intptr_t>(&caption);
        }
        event.key = 0x1C;
        EXPECT_EQ(component->ProcessEvent(event), test.handled);
        EXPECT_EQ(heard.Types(), test.output);
        if (!heard.events.empty() && test.code >= 32 && test.code <= 34) {
            EXPECT_EQ(heard.events[0].p1, 0x1C);
        }
        component->RemoveListener(&heard);
    }
}

TEST(ComponentDefaults, RequestsChangeTheComponent) {
    CComponent component(0, 0, 40, 40);
    CComponentEvent event;
    event.type = CComponentEvent::kEnable;
    // For this request `param` is the new state: 0 disables, anything the test sends as 1 enables.
    // The second request works on a component that is already disabled.
    event.param = 0;
    component.ProcessEvent(event);
    EXPECT_FALSE(component.IsEnabled());
    event.param = 1;
    component.ProcessEvent(event);
    EXPECT_TRUE(component.IsEnabled());
    component.SetCaption("Hello");
    EXPECT_EQ(component.GetCaption(), "Hello");
    // The cast picks the const char* overload; a null pointer there clears the caption.
    component.SetCaption(static_cast<const char*>(nullptr));
    EXPECT_EQ(component.GetCaption(), "");
    // A disabled component ignores mouse and key events but not requests.
    component.Enable(false);
    EXPECT_FALSE(component.ProcessEvent(Mouse(5, 1, 1, 1)));
    component.Move(3, 4);
    EXPECT_EQ(component.GetX(), 3);
}

// A posted event goes to the component's own listeners and to the root's, skipping the parent
// between them; a raised one stays with the component. The event keeps the child as its source and
// carries the child's id, 2, even when heard at the root.
TEST(OutputEvents, PostedReachTheRootRaisedOnlyTheComponent) {
    FocusRoot root;
    auto* parent = root.AddComponent(std::make_unique<CComponent>(1));
    auto* child = parent->AddComponent(std::make_unique<CComponent>(2));
    OutputRecorder atRoot, atParent, atChild;
    root.AddListener(&atRoot);
    parent->AddListener(&atParent);
    child->AddListener(&atChild);
    child->PostOutput(0x1234, 1, 2, 3, 4);
    child->RaiseOutput(0x5678);
    EXPECT_EQ(atRoot.Types(), std::vector<std::uint32_t>{0x1234});
    EXPECT_TRUE(atParent.events.empty());
    EXPECT_EQ(atChild.Types(), (std::vector<std::uint32_t>{0x1234, 0x5678}));
    const COutputEvent& posted = atRoot.events[0];
    EXPECT_EQ(posted.id, 2u);
    EXPECT_EQ(posted.source, child);
    EXPECT_EQ(posted.p4, 4);

    // The answer says whether a listener handled it.
    EXPECT_FALSE(child->RaiseOutput(1));
    atChild.handled = true;
    EXPECT_TRUE(child->RaiseOutput(1));
    root.RemoveListener(&atRoot);
    parent->RemoveListener(&atParent);
    child->RemoveListener(&atChild);
}

// Handlers are kept per code in the order they were added, and adding the same one again changes
// neither the count nor its place. They run ahead of listeners by kind, not by registration: the
// listener here is added first and is still called last.
TEST(OutputEvents, HandlersRunOnceEachBeforeListeners) {
    CComponent component(3);
    Log order;
    struct Handler {
        Log* order;
        const char* name;
        void On(const COutputEvent& event) {
            order->push_back(std::string(name) + ":" + std::to_string(event.type));
        }
    };
    Handler first{&order, "first"}, second{&order, "second"};
    const auto one = Tamb::Gui::OutputDelegate::Bind<&Handler::On>(&first);
    const auto two = Tamb::Gui::OutputDelegate::Bind<&Handler::On>(&second);
    class Listener : public Tamb::EventListener<COutputEvent> {
    public:
        explicit Listener(Log& order) : order_(order) {}
        bool HandleEvent(const COutputEvent&) override {
            order_.push_back("listener");
            return false;
        }

    private:
        Log& order_;
    } listener(order);
    component.AddListener(&listener);
    component.AddHandler(7, one);
    component.AddHandler(7, two);
    component.AddHandler(7, one);
    component.AddHandler(8, two);
    EXPECT_EQ(component.HandlerCount(7), 2u);
    component.RaiseOutput(7);
    EXPECT_EQ(order, (Log{"first:7", "second:7", "listener"}));
    // Removal goes by code and delegate, so only `first` drops out and `second` stays bound to 7.
    component.RemoveHandler(7, one);
    order.clear();
    component.RaiseOutput(7);
    EXPECT_EQ(order, (Log{"second:7", "listener"}));
    component.RemoveListener(&listener);
}

// The closing value, 42, travels in p1 of 0x9101, which is heard before 0x9100. A component
// without a parent is not deleted by the request.
TEST(OutputEvents, RequestCloseAnnouncesThenDeletes) {
    FocusRoot root;
    auto* dialog = root.AddComponent(std::make_unique<CComponent>(6));
    OutputRecorder atRoot;
    root.AddListener(&atRoot);
    dialog->RequestClose(42);
    EXPECT_EQ(atRoot.Types(), (std::vector<std::uint32_t>{0x9101, 0x9100}));
    EXPECT_EQ(atRoot.events[0].p1, 42);
    EXPECT_TRUE(dialog->IsDeleted());
    // Deleted components post nothing more.
    atRoot.events.clear();
    dialog->PostOutput(0x1000);
    EXPECT_TRUE(atRoot.events.empty());
    root.RemoveListener(&atRoot);
    CComponent detached(1);
    detached.RequestClose(1);
    EXPECT_FALSE(detached.IsDeleted());
}

}  // namespace
