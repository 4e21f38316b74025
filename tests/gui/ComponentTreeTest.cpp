// The component tree: children and ownership, deletion and purging, geometry and borders, flags,
// colours, searches and cloning.
#include <gtest/gtest.h>

#include "tests/core/MessageCapture.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace GuiTest;
namespace Flags = Tamb::Gui::Flags;
namespace Edge = Tamb::Gui::Edge;

// Counts its own destruction.
class Counted : public CComponent {
public:
    // Keeps a reference to the caller's counter, so the counter has to be declared before whatever
    // owns this component and outlive it.
    Counted(int& destroyed, std::int32_t id = 0) : CComponent(id), destroyed_(destroyed) {}
    ~Counted() override { ++destroyed_; }

private:
    int& destroyed_;
};

// Ownership passes to the parent with the unique_ptr, and the returned raw pointer only observes.
// RemoveComponent hands ownership back to the caller, which is why the child is wrapped in a
// unique_ptr again right after each removal.
TEST(ComponentTree, AddingTakesOwnershipAndAnnounces) {
    std::vector<std::string> log;
    OutputRecorder heard;
    auto parent = std::make_unique<CComponent>(1);
    auto* child = parent->AddComponent(std::make_unique<Probe>("child", log));
    ASSERT_NE(child, nullptr);
    child->AddListener(&heard);
    EXPECT_EQ(child->GetParent(), parent.get());
    EXPECT_EQ(child->GetParentComponent(), parent.get());
    EXPECT_EQ(child->GetOwner(), parent.get());
    // The probe writes its name and the type of each event it receives; 259 is the one sent on
    // being added.
    EXPECT_EQ(log, std::vector<std::string>{"child:259"});

    // The same child again leaves one entry and says nothing.
    parent->AddComponent(child);
    EXPECT_EQ(parent->Children().size(), 1u);

    EXPECT_TRUE(parent->RemoveComponent(child));
    // From here on the test must free the child, since the parent no longer holds it.
    std::unique_ptr<CComponent> owned(child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetParentComponent(), nullptr);
    EXPECT_EQ(child->GetOwner(), parent.get()) << "the owner stays";
    // A second removal finds no such child and returns false without touching it.
    EXPECT_FALSE(parent->RemoveComponent(child));
    child->RemoveListener(&heard);

    // A plain container announces removal with event 260 and output 0x2021.
    CComponentContainer root;
    root.AddComponent(owned.release());
    // The listener joins only after the add, so the single output recorded below can come from
    // nothing but the removal.
    child->AddListener(&heard);
    EXPECT_TRUE(root.RemoveComponent(child));
    owned.reset(child);
    EXPECT_EQ(heard.Types(), std::vector<std::uint32_t>{COutputEvent::kRemovedFromParent});
    EXPECT_EQ(log.back(), "child:260");
    child->RemoveListener(&heard);
}

// A refused add must leave the tree and the ownership as they were. If both parents listed the
// same child, each would destroy it.
TEST(ComponentTree, SecondParentAndLoopsAreRefused) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    auto a = std::make_unique<CComponent>(1);
    auto b = std::make_unique<CComponent>(2);
    CComponent* child = a->AddComponent(std::make_unique<CComponent>(3));
    b->AddComponent(child);
    EXPECT_EQ(messages.Next(), "[Error]Component already has parent!");
    EXPECT_EQ(child->GetParent(), a.get());
    EXPECT_TRUE(b->Children().empty());

    // A component cannot become its own ancestor, directly or through its subtree.
    CComponent* grandchild = child->AddComponent(std::make_unique<CComponent>(4));
    // Tries the component itself, its child and its grandchild as the new parent, so the check has
    // to climb the whole chain of ancestors and not just compare the two ends. A loop here would
    // make every walk up or down the tree endless.
    for (CComponent* holder : {static_cast<CComponent*>(a.get()), child, grandchild}) {
        holder->AddComponent(a.get());
        EXPECT_EQ(messages.Next(), "[Error]Component cannot be its own ancestor!");
    }
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(grandchild->Children().empty());
    // Each refusal logged exactly one message, and the accepted adds logged none.
    EXPECT_TRUE(messages.Empty());
}

// The last child in the list is drawn last and so lies on top, and hit testing has to agree with
// that by trying the list from its end.
TEST(ComponentTree, ListOrderIsDrawingOrderAndReaddingRaises) {
    CComponent parent(0, 0, 100, 100);
    CComponent* bottom = parent.AddComponent(std::make_unique<CComponent>(10, 10, 50, 50, 1));
    CComponent* top = parent.AddComponent(std::make_unique<CComponent>(20, 20, 50, 50, 2));
    // The point lies in both children, which cover 10 to 60 and 20 to 70 on each axis, so only
    // their order decides the answer.
    const Point overlap{30, 30};  // in the parent's client coordinates
    EXPECT_EQ(parent.HitTest(overlap, false, false), top);
    EXPECT_EQ(bottom->NextSibling(), top);
    EXPECT_EQ(top->PreviousSibling(), bottom);
    EXPECT_EQ(parent.FirstChild(), bottom);

    // Taking a child out and adding it again puts it at the end of the list, which raises it above
    // its siblings. Adding it without removing it first would leave the order alone.
    ASSERT_TRUE(parent.RemoveComponent(bottom));
    parent.AddComponent(bottom);
    EXPECT_EQ(parent.HitTest(overlap, false, false), bottom);
    EXPECT_EQ(parent.Children(), (std::vector<CComponent*>{top, bottom}));
}

// IDs needn't be unique, so the search order decides which component is found. Both components
// with ID 7 are grandchildren of the root, and the one under the earlier child wins.
TEST(ComponentTree, FindComponentLooksAtChildrenBeforeGrandchildrenAndSkipsDeleted) {
    CComponent root(0);
    CComponent* a = root.AddComponent(std::make_unique<CComponent>(1));
    CComponent* deepSeven = a->AddComponent(std::make_unique<CComponent>(7));
    CComponent* b = root.AddComponent(std::make_unique<CComponent>(2));
    CComponent* shallowSeven = b->AddComponent(std::make_unique<CComponent>(7));
    CComponent* nine = b->AddComponent(std::make_unique<CComponent>(9));
    EXPECT_EQ(root.FindComponent(7), deepSeven) << "a's subtree is searched before b's";
    EXPECT_EQ(root.FindComponent(9), nine);
    EXPECT_EQ(root.FindComponent(42), nullptr);

    // Deletion only marks the component, so the pointer stays valid, but the search now passes
    // over it and reaches the second 7.
    a->DeleteComponent(deepSeven);
    EXPECT_EQ(root.FindComponent(7), shallowSeven);
    // Marking b is enough to hide everything below it from the search, including 9.
    root.DeleteComponent(b);
    EXPECT_EQ(root.FindComponent(7), nullptr);
    EXPECT_EQ(root.FindComponent(9), nullptr);
}

// Deletion has two phases. DeleteComponent marks the whole subtree, announces it and takes it out
// of focus and searches, while the objects live on in the container, so code still running inside
// one of them stays valid. Here they are destroyed when the root goes.
TEST(ComponentTree, DeletionMarksSubtreeAndDestroysWithContainer) {
    int destroyed = 0;
    std::vector<std::string> log;
    OutputRecorder rootHeard;
    auto root = std::make_unique<FocusRoot>();
    // Listening at the root is enough to hear outputs that start further down, because they travel
    // up through the parents.
    root->AddListener(&rootHeard);
    auto* panel = root->AddComponent(std::make_unique<Probe>("panel", log, 0, 0, 100, 100, 1));
    auto* inner = panel->AddComponent(std::make_unique<Probe>("inner", log, 0, 0, 10, 10, 2));
    auto* counted = inner->AddComponent(std::make_unique<Counted>(destroyed, 3));
    counted->ModifyFlags(Flags::kTabStop, 0);
    root->SetFocus(counted);
    // Drops the events from building the tree and setting the focus, so that only those caused by
    // the deletion are compared.
    log.clear();

    root->DeleteComponent(panel);
    // Parents are told before their children. The third component is no probe and writes nothing
    // here, which is why there are two entries against three outputs at the root.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:258", "inner:258"}));
    EXPECT_EQ(rootHeard.OfType(COutputEvent::kAboutToBeDeleted).size(), 3u);
    for (CComponent* c : {static_cast<CComponent*>(panel), static_cast<CComponent*>(inner),
                          static_cast<CComponent*>(counted)}) {
        EXPECT_TRUE(c->IsDeleted());
        EXPECT_FALSE(c->IsVisible());
    }
    EXPECT_EQ(root->GetFocus(), nullptr) << "the focus inside the subtree is dropped";
    // Still there, still answering, but gone for every search.
    EXPECT_EQ(root->Children().size(), 1u);
    // Only the top of the deleted subtree counts as pending; its descendants go with it.
    EXPECT_EQ(root->PendingDeletionCount(), 1u);
    EXPECT_EQ(panel->GetID(), 1);
    EXPECT_EQ(root->HitTest({5, 5}, true, false), nullptr);
    EXPECT_EQ(root->FindById(3), nullptr);
    EXPECT_EQ(root->FindFocusable(nullptr, false), nullptr);
    EXPECT_FALSE(panel->ProcessEvent(Mouse(CComponentEvent::kLeftDown, 1, 1)));
    // Deleting twice, removing or re-adding a deleted component changes nothing.
    log.clear();
    root->DeleteComponent(panel);
    EXPECT_FALSE(root->RemoveComponent(panel));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(destroyed, 0);

    // The listener leaves before the root is destroyed, so nothing can be reported to it during
    // the teardown.
    root->RemoveListener(&rootHeard);
    root.reset();
    // One destruction although DeleteComponent was called twice: the second call must not queue
    // the panel again.
    EXPECT_EQ(destroyed, 1);
}

// With true only hidden children are marked, with false all of them. The second call meets a child
// that is already marked and must not count it again, so the pending count is 2 and not 3.
TEST(ComponentTree, DeleteAllComponentsOnlyHidden) {
    CComponent parent(0);
    CComponent* shown = parent.AddComponent(std::make_unique<CComponent>(1));
    CComponent* hidden = parent.AddComponent(std::make_unique<CComponent>(2));
    hidden->SetVisible(false);
    parent.DeleteAllComponents(true);
    EXPECT_FALSE(shown->IsDeleted());
    EXPECT_TRUE(hidden->IsDeleted());
    parent.DeleteAllComponents(false);
    EXPECT_TRUE(shown->IsDeleted());
    EXPECT_EQ(parent.PendingDeletionCount(), 2u);
}

// The same call treats ownership differently by class. A plain container lets its children go
// alive and the caller must take them over, whereas a component destroys them at once. Code that
// holds raw pointers to the children depends on which of the two it calls.
TEST(ComponentTree, RemoveAllComponentsDetachesOnContainerAndDestroysOnComponent) {
    int destroyed = 0;
    CComponentContainer root;
    auto* a = root.AddComponent(std::make_unique<Counted>(destroyed, 1));
    auto* b = root.AddComponent(std::make_unique<Counted>(destroyed, 2));
    root.SetActive(a);
    root.SetModal(b);
    root.RemoveAllComponents();
    EXPECT_TRUE(root.Children().empty());
    // The active and modal pointers must be cleared with the list, or they would outlast the
    // children they point to.
    EXPECT_EQ(root.GetActive(), nullptr);
    EXPECT_EQ(root.GetModal(), nullptr);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(destroyed, 0);
    // Takes over the two detached children, which nobody would free otherwise.
    std::unique_ptr<CComponent> ownA(a), ownB(b);

    ownA->AddComponent(std::make_unique<Counted>(destroyed, 3));
    ownA->AddComponent(std::make_unique<Counted>(destroyed, 4));
    ownA->RemoveAllComponents();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(ownA->Children().empty());
}

// The first parent is recorded as owner, and a later parent doesn't replace it. The owner doesn't
// keep the child alive or the other way round, so a dying owner has to clear this pointer in
// components that now live elsewhere.
TEST(ComponentTree, OwnerIsTheFirstParentAndIsForgottenWhenItDies) {
    auto first = std::make_unique<CComponent>(1);
    CComponent second(2);
    CComponent* child = first->AddComponent(std::make_unique<CComponent>(3));
    first->RemoveComponent(child);
    second.AddComponent(child);
    EXPECT_EQ(child->GetOwner(), first.get());
    EXPECT_EQ(child->GetParentComponent(), &second);
    first.reset();
    EXPECT_EQ(child->GetOwner(), nullptr);
}

// Border sizes and the client rectangle of a 100 x 60 component per edge value.
TEST(ComponentTree, BordersAndClientRectangle) {
    // The border follows from the edge bits by priority, not by adding them up: thin together with
    // raised is still 1, and sunken together with raised is still 2. The background and tiling
    // bits have no influence and leave the default of 1.
    struct Case {
        std::uint32_t edge;
        int border;
    };
    const Case cases[] = {
        {0, 1},
        {Edge::kSunken, 2},
        {Edge::kRaised, 2},
        {Edge::kThin, 1},
        {Edge::kThin | Edge::kRaised, 1},
        {Edge::kSunken | Edge::kRaised, 2},
        {Edge::kNoBackground | Edge::kTiled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        CComponent component(5, 5, 100, 60);
        // The second argument clears every bit before the first one is set, so the result doesn't
        // depend on the edge a new component starts with.
        component.ModifyEdge(c.edge, 0xFFFFFFFFu);
        // The side makes no difference to the width, for any number from 0 to 16.
        for (int side = 0; side < 17; ++side) {
            EXPECT_EQ(component.GetBorderWidth(side), c.border);
            EXPECT_EQ(component.GetBorderHeight(side), c.border);
        }
        // ClientRect counts from the component's own corner, so the position 5, 5 doesn't appear
        // in it. GetClientRect is the same area moved to the origin: with borders of 2 it runs
        // from 0 to 96.
        const Rect client = component.ClientRect();
        EXPECT_EQ(client.left, c.border);
        EXPECT_EQ(client.top, c.border);
        EXPECT_EQ(client.right, 100 - c.border);
        EXPECT_EQ(client.bottom, 60 - c.border);
        const Rect relative = component.GetClientRect();
        EXPECT_EQ(relative.left, 0);
        EXPECT_EQ(relative.right, 100 - 2 * c.border);
        EXPECT_EQ(component.GetClientOffset().x, c.border);
        // True turns a client size into an outer size and false does the reverse. With borders of
        // 2, 10 becomes 14 or 6.
        EXPECT_EQ(component.AdjustSizeForBorder({10, 10}, true).x, 10 + 2 * c.border);
        EXPECT_EQ(component.AdjustSizeForBorder({10, 10}, false).y, 10 - 2 * c.border);
        // The right edge is exclusive: in a client 96 wide, x = 95 is inside and 96 is outside.
        EXPECT_TRUE(component.IsInsideClient({100 - 2 * c.border - 1, 0}));
        EXPECT_FALSE(component.IsInsideClient({100 - 2 * c.border, 0}));
    }
}

// A move sends a single output that carries the new position, the ID and the component itself, so
// a listener needn't ask the component for them.
TEST(ComponentTree, GeometryRequestsAndNotifications) {
    OutputRecorder heard;
    CComponent component(0, 0, 10, 10, 7);
    component.AddListener(&heard);
    component.Move(30, -4);
    EXPECT_EQ(component.GetX(), 30);
    EXPECT_EQ(component.GetY(), -4);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].type, COutputEvent::kMoved);
    EXPECT_EQ(heard.events[0].p1, 30);
    EXPECT_EQ(heard.events[0].p2, -4);
    EXPECT_EQ(heard.events[0].id, 7u);
    EXPECT_EQ(heard.events[0].source, &component);

    component.Resize(80, 40);
    EXPECT_EQ(component.GetWidth(), 80);
    EXPECT_EQ(component.ClientRect().right, 79);

    // Event 262 sets the client size: the outer size grows by the borders.
    component.ModifyEdge(Edge::kRaised, 0);
    CComponentEvent clientSize;
    clientSize.type = CComponentEvent::kResizeClient;
    clientSize.point = {50, 20};
    EXPECT_TRUE(component.ProcessEvent(clientSize));
    // The raised edge has borders of 2, so a client of 50 x 20 needs an outer size of 54 x 24.
    EXPECT_EQ(component.GetSize().x, 54);
    EXPECT_EQ(component.GetSize().y, 24);
    EXPECT_EQ(component.GetClientRect().right, 50);

    // Hostile sizes are kept within range instead of overflowing later sums.
    component.Resize(2147483647, -2147483647 - 1);
    EXPECT_EQ(component.GetWidth(), 1 << 24);
    EXPECT_EQ(component.GetHeight(), -(1 << 24));
    component.RemoveListener(&heard);
}

TEST(ComponentTree, CentringInParentOrReference) {
    CComponent parent(0, 0, 104, 64);  // client 102 x 62
    CComponent* child = parent.AddComponent(std::make_unique<CComponent>(0, 0, 20, 11));
    child->CenterInParent();
    // Half of what the client leaves over: (102 - 20) / 2 = 41 across and (62 - 11) / 2 = 25 down,
    // rounded from 25.5.
    EXPECT_EQ(child->GetX(), 41);
    EXPECT_EQ(child->GetY(), 25);
    // The client of the reference is 10 x 10, smaller than the child, so the offsets turn
    // negative: (10 - 20) / 2 = -5. Down, (10 - 11) / 2 gives 0, because integer division rounds
    // toward zero; a shift in its place would give -1.
    CComponent reference(0, 0, 12, 12);
    child->CenterInParent(&reference);
    EXPECT_EQ(child->GetX(), -5);
    EXPECT_EQ(child->GetY(), 0);
    CComponent lonely(0, 0, 5, 5);
    lonely.Move(3, 3);
    // With neither a parent nor a reference there is nothing to centre in, and the position stays.
    lonely.CenterInParent();
    EXPECT_EQ(lonely.GetX(), 3);
}

// A child's position counts from its parent's client area, so each level on the way down takes off
// the position and the parent's border. The outer component has borders of 2 and the inner one of
// 1, so a border that is left out or counted twice shows in the result.
TEST(ComponentTree, CoordinateConversions) {
    CComponentContainer root;
    auto* outer = root.AddComponent(std::make_unique<CComponent>(100, 50, 200, 200));
    outer->ModifyEdge(Edge::kRaised, 0);  // client offset 2
    auto* inner = outer->AddComponent(std::make_unique<CComponent>(10, 20, 50, 50));  // offset 1
    const Point p{150, 100};
    // 150 - 102 - 11 = 37 and 100 - 52 - 21 = 27: the inner border is taken off too, because the
    // target is the client area.
    const Point client = root.RootToClient(p, inner);
    EXPECT_EQ(client.x, 150 - (100 + 2) - (10 + 1));
    EXPECT_EQ(client.y, 100 - (50 + 2) - (20 + 1));
    // Stops at the outer corner of the inner component, so its border of 1 stays in: 38 and 28.
    const Point component = root.RootToComponent(p, inner);
    EXPECT_EQ(component.x, 150 - 10 - (100 + 2));
    EXPECT_EQ(component.y, 100 - 20 - (50 + 2));
    // Adds the positions on the way up and no borders: 1 + 10 + 100 = 111 and 1 + 20 + 50 = 71.
    const Point back = root.ComponentToRoot(Point{1, 1}, inner);
    EXPECT_EQ(back.x, 111);
    EXPECT_EQ(back.y, 71);
    const Rect rect = root.ComponentToRoot(Rect{0, 0, 5, 5}, inner);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.bottom, 75);
}

// The two states work differently. IsEnabled also asks the ancestors, while IsVisible reads only
// the component's own flag, so a visible answer doesn't mean that the component can be seen.
TEST(ComponentTree, VisibilityEnablingAndFlags) {
    CComponent parent(0);
    CComponent* child = parent.AddComponent(std::make_unique<CComponent>(1));
    EXPECT_TRUE(child->IsEnabled());
    parent.Enable(false);
    EXPECT_FALSE(child->IsEnabled()) << "an ancestor disables";
    // The child's own flag stays clear, so enabling the parent again brings back each child in the
    // state it had before.
    EXPECT_EQ(child->GetFlags() & Flags::kDisabled, 0u);
    parent.Enable(true);
    EXPECT_TRUE(child->IsEnabled());

    child->SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    parent.SetVisible(false);
    EXPECT_FALSE(parent.IsVisible());
    parent.SetVisible(true);
    parent.ToggleChildVisibility();
    EXPECT_TRUE(child->IsVisible()) << "visibility ignores ancestors; toggling shows it";
    parent.ToggleChildVisibility();
    EXPECT_FALSE(child->IsVisible());

    // ModifyFlags clears, then sets, and cannot fake or undo a deletion.
    CComponent loose(0);
    EXPECT_EQ(loose.ModifyFlags(Flags::kTabStop | Flags::kMovable, 0),
              Flags::kTabStop | Flags::kMovable);
    // Movable is cleared, hidden is set and the deleted bit is ignored, and the flags as they now
    // stand are returned.
    EXPECT_EQ(loose.ModifyFlags(Flags::kDeleted | Flags::kHidden, Flags::kMovable),
              Flags::kTabStop | Flags::kHidden);
    parent.DeleteComponent(child);
    EXPECT_TRUE(child->IsDeleted());
    // Even a mask that clears every bit leaves the deletion in place, since the container still
    // has the component down as pending.
    child->ModifyFlags(0, 0xFFFFFFFFu);
    EXPECT_TRUE(child->IsDeleted());
    EXPECT_EQ(loose.ModifyStyle(0x30, 0), 0x30u);
    // 0x30 without 0x10 is 0x20, and setting 0x01 makes it 0x21.
    EXPECT_EQ(loose.ModifyStyle(0x01, 0x10), 0x21u);
}

// Here the focused component isn't hidden itself, only its parent is. The focus must still leave
// it, or keys would go to something that can't be seen, and it passes to the one tab stop left.
TEST(ComponentTree, HidingTheFocusedSubtreeMovesTheFocus) {
    FocusRoot root;
    CComponent* first = root.AddComponent(std::make_unique<CComponent>(1));
    CComponent* panel = root.AddComponent(std::make_unique<CComponent>(2));
    CComponent* inside = panel->AddComponent(std::make_unique<CComponent>(3));
    first->ModifyFlags(Flags::kTabStop, 0);
    inside->ModifyFlags(Flags::kTabStop, 0);
    root.SetFocus(inside);
    panel->SetVisible(false);
    EXPECT_EQ(root.GetFocus(), first);
}

// Valid indices run from 0 to 33, and 34 and -1 are the nearest ones outside. A colour that was
// never set also reads 0, so a caller can't tell the two cases apart.
TEST(ComponentTree, ColoursOutsideTheTableReadZeroAndAreNotStored) {
    CComponent component(0);
    component.SetColour(0, 0xFF112233);
    component.SetColour(33, 0xFF445566);
    component.SetColour(34, 0xFFFFFFFF);
    component.SetColour(-1, 0xFFFFFFFF);
    EXPECT_EQ(component.GetColour(0), 0xFF112233u);
    EXPECT_EQ(component.GetColour(33), 0xFF445566u);
    EXPECT_EQ(component.GetColour(34), 0u);
    EXPECT_EQ(component.GetColour(-1), 0u);
    EXPECT_EQ(component.GetColour(5), 0u);
}

TEST(ComponentTree, FindFocusableWalksTabStops) {
    CComponentContainer root;
    // All of these share the ID 0, since the checks compare pointers; the parent owns what is
    // added.
    auto add = [](CComponentContainer& parent, std::uint32_t flags) {
        CComponent* c = parent.AddComponent(std::make_unique<CComponent>(0));
        c->ModifyFlags(flags, 0);
        return c;
    };
    CComponent* a = add(root, Flags::kTabStop);
    CComponent* hidden = add(root, Flags::kTabStop | Flags::kHidden);
    CComponent* disabled = add(root, Flags::kTabStop | Flags::kDisabled);
    // The two unusable tab stops stand between a and b, so a walk in either direction has to step
    // over them or wrap around.
    CComponent* b = add(root, Flags::kTabStop);
    EXPECT_EQ(root.FindFocusable(a, false), b) << "hidden and disabled are skipped";
    EXPECT_EQ(root.FindFocusable(b, false), a) << "wraps";
    EXPECT_EQ(root.FindFocusable(b, true), a);
    EXPECT_EQ(root.FindFocusable(a, true), b);
    // Without a starting point the search begins at the first tab stop.
    EXPECT_EQ(root.FindFocusable(nullptr, false), a);
    (void)hidden;
    (void)disabled;

    // The only tab stop, asked for the one after itself, is the answer.
    CComponentContainer single;
    CComponent* only = add(single, Flags::kTabStop);
    EXPECT_EQ(single.FindFocusable(only, false), only);

    // A panel that is no tab stop is searched inside; it keeps Tab within itself.
    CComponentContainer nested;
    CComponent* panel = add(nested, 0);
    CComponent* p1 = add(*panel, Flags::kTabStop);
    CComponent* p2 = add(*panel, Flags::kTabStop);
    // A tab stop outside the panel. It would be the answer if the walk left the panel after its
    // last tab stop.
    add(nested, Flags::kTabStop);
    EXPECT_EQ(panel->FindFocusable(p1, false), p2);
    EXPECT_EQ(panel->FindFocusable(p2, false), p1);
    // Asked from the outer container, the walk still starts inside the panel that holds p1.
    EXPECT_EQ(nested.FindFocusable(p1, false), p2);
}

// The relation runs one way, from a component up to what it belongs to, and a component is related
// to itself.
TEST(ComponentTree, IsRelatedToFollowsParentsAndOwners) {
    CComponentContainer root;
    CComponent* dialog = root.AddComponent(std::make_unique<CComponent>(1));
    CComponent* button = dialog->AddComponent(std::make_unique<CComponent>(2));
    CComponent* other = root.AddComponent(std::make_unique<CComponent>(3));
    EXPECT_TRUE(CComponent::IsRelatedTo(button, dialog));
    EXPECT_TRUE(CComponent::IsRelatedTo(button, button));
    EXPECT_FALSE(CComponent::IsRelatedTo(dialog, button));
    EXPECT_FALSE(CComponent::IsRelatedTo(button, other));
    EXPECT_FALSE(CComponent::IsRelatedTo(button, nullptr));

    // A pop-up first made inside the dialog and then moved to the root stays related to it.
    CComponent* popup = dialog->AddComponent(std::make_unique<CComponent>(4));
    dialog->RemoveComponent(popup);
    root.AddComponent(popup);
    // Its parent is the root now, but the owner is still the dialog, and the walk follows that
    // link as well.
    EXPECT_TRUE(CComponent::IsRelatedTo(popup, dialog));

    // Owner chains that loop end the walk.
    auto x = std::make_unique<CComponent>(5);
    auto y = std::make_unique<CComponent>(6);
    // Both unique_ptrs still own their objects during these adds, so each one has to be removed
    // again before anything is destroyed. What remains is two components without parents that name
    // each other as owner.
    x->AddComponent(y.get());
    x->RemoveComponent(y.get());
    y->AddComponent(x.get());
    y->RemoveComponent(x.get());
    EXPECT_EQ(x->GetOwner(), y.get());
    EXPECT_EQ(y->GetOwner(), x.get());
    // The answer matters less than getting one: following owners alone would go from x to y and
    // back forever.
    EXPECT_FALSE(CComponent::IsRelatedTo(x.get(), other));
}

// A clone stands alone: it has no parent and no children, and its class name is "Component" again.
// Values, font, colours, owner and handlers come along, but the focus doesn't, since only one
// component can hold it.
TEST(ComponentTree, CloneCopiesOwnMembersOnly) {
    std::vector<std::string> log;
    FixedFont font;
    CComponent owner(9);
    CComponent* original = owner.AddComponent(std::make_unique<CComponent>(3, 4, 50, 20, "Hi", 7));
    original->AddComponent(std::make_unique<CComponent>(8));
    original->ModifyEdge(Edge::kRaised, 0);
    original->ModifyFlags(Flags::kTabStop | Flags::kFocused, 0);
    original->ModifyStyle(0x5, 0);
    original->SetHottipID(12);
    original->SetTextAlignment(0x11);
    original->SetColour(3, 0xFF010203);
    original->SetFont(&font);
    original->SetClassName("Special");
    int calls = 0;
    // Counts calls through a pointer. It has to outlive both the original and the clone's use of
    // it, because the copied handler is bound to this same object.
    struct Counter {
        int* calls;
        void On(const COutputEvent&) { ++*calls; }
    } counter{&calls};
    original->AddHandler(COutputEvent::kMoved,
                         Tamb::Gui::OutputDelegate::Bind<&Counter::On>(&counter));

    auto cloned = original->Clone();
    auto* copy = dynamic_cast<CComponent*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClassName(), "Component");
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_TRUE(copy->Children().empty());
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_EQ(copy->GetCaption(), "Hi");
    EXPECT_EQ(copy->GetID(), 7);
    EXPECT_EQ(copy->GetHottipID(), 12);
    EXPECT_EQ(copy->GetX(), 3);
    EXPECT_EQ(copy->GetWidth(), 50);
    EXPECT_EQ(copy->GetEdge(), Edge::kRaised);
    EXPECT_EQ(copy->GetStyle(), 0x5u);
    EXPECT_EQ(copy->GetFlags() & Flags::kTabStop, Flags::kTabStop);
    EXPECT_FALSE(copy->IsFocused());
    EXPECT_EQ(copy->GetTextAlignment(), 0x11u);
    EXPECT_EQ(copy->GetColour(3), 0xFF010203u);
    EXPECT_EQ(copy->GetFont(), &font);
    // The border of the raised edge is carried over into the clone's client area: 50 - 2 * 2 = 46.
    EXPECT_EQ(copy->GetClientRect().right, 46);
    // Only the clone moves, so the one call must come from the copied handler, and the original
    // keeps its place.
    copy->Move(1, 1);
    EXPECT_EQ(calls, 1) << "handlers are copied";
    EXPECT_EQ(original->GetX(), 3);
}

// The dump goes depth first and leaves out the component it is called on, so the root's children
// start without indentation and each further level adds two spaces.
TEST(ComponentTree, DumpTreeWritesOneIndentedLinePerComponent) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    FocusRoot root;
    CComponent* panel = root.AddComponent(std::make_unique<CComponent>(0, 0, 1, 1, "Panel", 1));
    CComponent* button = panel->AddComponent(std::make_unique<CComponent>(0, 0, 1, 1, "OK", 2));
    CComponent* last = root.AddComponent(std::make_unique<CComponent>(0, 0, 1, 1, "", 3));
    button->SetClassName("Button");
    root.SetFocus(button);
    last->Enable(false);
    root.DumpTree();
    EXPECT_EQ(messages.Next(), "Component - (Panel)");
    // The class name and the caption come first, then a word for the state when there is one to
    // report.
    EXPECT_EQ(messages.Next(), "  Button - (OK) Focus");
    EXPECT_EQ(messages.Next(), "Component - () Disabled");
    EXPECT_TRUE(messages.Empty());
}

// Fonts are compared by pointer, so only components that use exactly the old one are changed. The
// walk starts at the children: a caller who wants the root changed too has to call SetFont on it.
TEST(ComponentTree, ReplaceFontReachesEveryDescendantButNotItself) {
    FixedFont oldFont, newFont, otherFont;
    CComponent root(0);
    root.SetFont(&oldFont);
    CComponent* child = root.AddComponent(std::make_unique<CComponent>(1));
    CComponent* grandchild = child->AddComponent(std::make_unique<CComponent>(2));
    CComponent* different = child->AddComponent(std::make_unique<CComponent>(3));
    child->SetFont(&oldFont);
    grandchild->SetFont(&oldFont);
    different->SetFont(&otherFont);
    root.ReplaceFont(&oldFont, &newFont);
    EXPECT_EQ(root.GetFont(), &oldFont);
    EXPECT_EQ(child->GetFont(), &newFont);
    EXPECT_EQ(grandchild->GetFont(), &newFont);
    EXPECT_EQ(different->GetFont(), &otherFont);
}

}  // namespace
