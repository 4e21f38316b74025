// Trees changed while events run through them, references into removed subtrees, and trees
// far deeper than any layout (no recursion on destruction or search).
#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace GuiTest;
namespace Flags = Tamb::Gui::Flags;
using Log = std::vector<std::string>;

// A Probe named "X" that counts its own destruction. It keeps a reference to the test's counter,
// so the tests declare the counter before the root, which destroys its components earlier than the
// counter goes away.
class Counted : public Probe {
public:
    Counted(Log& log, int& destroyed, int x, int y, int w, int h)
        : Probe("X", log, x, y, w, h), destroyed_(destroyed) {}
    ~Counted() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(UnsafeTree, ComponentDeletedWhileItsEventRuns) {
    Log log;
    int destroyed = 0;
    FocusRoot root;
    auto* parent = root.AddComponent(std::make_unique<Probe>("P", log, 0, 0, 100, 100));
    auto* child = parent->AddComponent(std::make_unique<Counted>(log, destroyed, 10, 10, 20, 20));
    child->hook = [&](const CComponentEvent& event) {
        if (event.type == CComponentEvent::kLeftDown) {
            parent->DeleteComponent(child);
        }
    };
    log.clear();
    // With the child gone from under the point, the parent takes the press and the focus.
    EXPECT_TRUE(root.ProcessEvent(Mouse(5, 15, 15, 1)));
    // Deleting from inside the event only marks the child: the flag can still be read through the
    // pointer and the destructor has not run.
    EXPECT_TRUE(child->IsDeleted());
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(root.GetFocus(), parent);
    // Each level takes off its position and a one-pixel border: 15 becomes 14 in the parent, and
    // 14 - 10 - 1 = 3 in the child.
    EXPECT_EQ(log, (Log{"P:5@14,14", "X:5@3,3", "X:258"}));
    EXPECT_EQ(root.GetHover(), parent);
    EXPECT_EQ(parent->GetHover(), nullptr);
}

TEST(UnsafeTree, ComponentRemovedWhileItsEventRuns) {
    Log log;
    FocusRoot root;
    auto* parent = root.AddComponent(std::make_unique<Probe>("P", log, 0, 0, 100, 100));
    auto* child = parent->AddComponent(std::make_unique<Probe>("X", log, 10, 10, 20, 20));
    std::unique_ptr<CComponent> taken;
    child->hook = [&](const CComponentEvent& event) {
        // Without the check of taken, a second move event would remove the child again.
        // RemoveComponent gives up ownership, so taken must pick the child up, and it also keeps
        // the object alive while its own hook is running.
        if (event.type == CComponentEvent::kMouseMoved && !taken) {
            parent->RemoveComponent(child);
            taken.reset(child);
        }
    };
    root.ProcessEvent(Mouse(3, 15, 15));
    ASSERT_TRUE(taken);
    EXPECT_EQ(parent->GetHover(), nullptr);
    EXPECT_TRUE(parent->Children().empty());
    // The next event finds nothing there.
    log.clear();
    root.ProcessEvent(Mouse(3, 16, 16));
    EXPECT_EQ(log, Log{"P:3@15,15"});
}

TEST(UnsafeTree, DestroyingChildrenFromInsideTheirOwnEventWaitsForTheDeliveryToEnd) {
    Log log;
    int destroyed = 0;
    FocusRoot root;
    auto* parent = root.AddComponent(std::make_unique<Probe>("P", log, 0, 0, 100, 100));
    auto* child = parent->AddComponent(std::make_unique<Counted>(log, destroyed, 10, 10, 20, 20));
    parent->AddComponent(std::make_unique<Counted>(log, destroyed, 50, 50, 20, 20));
    // Starts at -1 so that a hook that never ran cannot pass for "nothing destroyed yet".
    int seenDuring = -1;
    child->hook = [&](const CComponentEvent& event) {
        if (event.type == CComponentEvent::kLeftDown) {
            // This drops the very child whose hook is running. Both children must stay alive until
            // ProcessEvent returns, so the count is 0 here and 2 afterwards.
            parent->RemoveAllComponents();
            seenDuring = destroyed;
        }
    };
    root.SetFocus(child);
    root.ProcessEvent(Mouse(5, 15, 15, 1));
    EXPECT_EQ(seenDuring, 0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_EQ(root.GetFocus(), parent) << "the press climbed to the parent";
    EXPECT_EQ(parent->GetHover(), nullptr);
}

TEST(UnsafeTree, OutputHandlerDeletesTheParentOfTheSource) {
    Log log;
    FocusRoot root;
    auto* dialog = root.AddComponent(std::make_unique<Probe>("D", log, 0, 0, 100, 100));
    auto* button = dialog->AddComponent(std::make_unique<Probe>("B", log, 10, 10, 20, 20));
    struct Closer {
        FocusRoot* root;
        CComponent* dialog;
        // Runs while the button is still sending its output event, so the button and its parent
        // must both survive this call.
        void On(const COutputEvent&) { root->DeleteComponent(dialog); }
    } closer{&root, dialog};
    button->AddHandler(COutputEvent::kLeftButtonUp,
                       Tamb::Gui::OutputDelegate::Bind<&Closer::On>(&closer));
    root.ProcessEvent(Mouse(5, 15, 15, 1));
    EXPECT_EQ(root.GetFocus(), button);
    // The release makes the button send kLeftButtonUp, which runs Closer::On. The earlier press
    // only gave the button the focus.
    root.ProcessEvent(Mouse(6, 15, 15, 0));
    EXPECT_TRUE(dialog->IsDeleted());
    EXPECT_TRUE(button->IsDeleted());
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_EQ(root.GetHover(), nullptr);
    log.clear();
    // Pressing the same spot again must reach neither component, although both lay under the
    // pointer before.
    root.ProcessEvent(Mouse(5, 15, 15, 1));
    EXPECT_TRUE(log.empty());
}

TEST(UnsafeTree, RemovingASubtreeClearsEveryReferenceIntoIt) {
    FocusRoot root;
    CComponent* panel = root.AddComponent(std::make_unique<CComponent>(0, 0, 100, 100));
    CComponent* inner = panel->AddComponent(std::make_unique<CComponent>(0, 0, 50, 50));
    CComponent* deepest = inner->AddComponent(std::make_unique<CComponent>(0, 0, 10, 10));
    deepest->ModifyFlags(Flags::kMovable, 0);
    root.SetFocus(deepest);
    root.SetActive(deepest);
    root.SetModal(inner);
    // Start a drag of the deepest one through its non-client area.
    root.ClearActive();
    root.SetModal(nullptr);
    // Panel and inner each add a one-pixel border, so root point 2,2 is the deepest component's
    // own 0,0, on its border.
    root.ProcessEvent(Mouse(3, 2, 2, 1));
    ASSERT_EQ(root.GetDragged(), deepest);
    // Active and modal were cleared for the drag and are set again here, so that focus, active,
    // modal and drag all point into the panel when it is removed.
    root.SetActive(deepest);
    root.SetModal(inner);

    ASSERT_TRUE(root.RemoveComponent(panel));
    // The caller owns a removed component. Holding it here keeps deepest readable for the flag
    // check below.
    std::unique_ptr<CComponent> owned(panel);
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_EQ(root.GetActive(), nullptr);
    EXPECT_EQ(root.GetModal(), nullptr);
    EXPECT_EQ(root.GetDragged(), nullptr);
    EXPECT_EQ(root.GetHover(), nullptr);
    EXPECT_FALSE(deepest->GetFlags() & Flags::kDragged);
    // The subtree is freed before the root gets its next event, so a reference left in the root
    // would now dangle.
    owned.reset();
    // The root still works.
    EXPECT_FALSE(root.ProcessEvent(Mouse(3, 2, 2, 0)));
}

TEST(UnsafeTree, ADetachedTreeForgetsItsRootReferencesWhenAdded) {
    FocusRoot root;
    auto dialog = std::make_unique<CComponent>(0, 0, 100, 100);
    CComponent* button = dialog->AddComponent(std::make_unique<CComponent>(0, 0, 10, 10));
    // While detached, the dialog keeps active and modal references of its own. They have to be
    // dropped once it belongs to another root.
    dialog->SetActive(button);
    dialog->SetModal(button);
    EXPECT_EQ(dialog->GetActive(), button);
    CComponent* added = root.AddComponent(std::move(dialog));
    EXPECT_EQ(added->GetActive(), nullptr);
    EXPECT_EQ(added->GetModal(), nullptr);
}

// IDs run from 1 to kDepth, so the deepest component's ID equals the depth.
constexpr int kDepth = 10000;

// A chain of kDepth components, each 1 pixel inside its parent.
CComponent* BuildChain(CComponentContainer& root) {
    CComponentContainer* parent = &root;
    CComponent* last = nullptr;
    for (int i = 1; i <= kDepth; ++i) {
        // The size leaves room for all the borders: level 10000 starts at 9999,9999, so point
        // 10000,10000 is its local 1,1.
        last = parent->AddComponent(std::make_unique<CComponent>(0, 0, 20000, 20000, i));
        parent = last;
    }
    return last;
}

TEST(UnsafeTree, DeepTreesAreSearchedAndDestroyedWithoutRecursion) {
    auto root = std::make_unique<FocusRoot>();
    CComponent* deepest = BuildChain(*root);
    deepest->ModifyFlags(Flags::kTabStop, 0);
    EXPECT_EQ(root->FindById(kDepth), deepest);
    EXPECT_EQ(root->FindById(kDepth + 1), nullptr);
    // Every border eats a pixel, so the corner only reaches the first level.
    EXPECT_EQ(root->HitTest({0, 0}, true, true), root->Children().front());
    EXPECT_EQ(root->HitTest({kDepth, kDepth}, true, true), deepest);
    // Only the deepest component is a tab stop, so the search has to pass through the whole chain
    // to find it.
    EXPECT_EQ(root->FindFocusable(nullptr, false), deepest);
    EXPECT_TRUE(deepest->IsEnabled());
    root->SetFocus(deepest);
    root->SetActive(deepest);
    // The root is destroyed while its focus and active references still point to the far end of
    // the chain.
    root.reset();
}

TEST(UnsafeTree, DeepTreesDieThroughEveryPath) {
    {
        FocusRoot root;
        CComponent* deepest = BuildChain(root);
        root.SetFocus(deepest);
        // The chain is only marked as deleted here, down to its last component, and it can still
        // be read until the block ends.
        root.DeleteComponent(root.Children().front());
        EXPECT_TRUE(deepest->IsDeleted());
        EXPECT_EQ(root.GetFocus(), nullptr);
    }
    {
        CComponent holder(0);
        BuildChain(holder);
        holder.RemoveAllComponents();
        EXPECT_TRUE(holder.Children().empty());
    }
    {
        CComponentContainer root;
        CComponent* deepest = BuildChain(root);
        std::unique_ptr<CComponent> top(root.Children().front());
        // A plain CComponentContainer lets go of its children without destroying them, unlike the
        // CComponent above. That is why top takes the chain first and deepest can still be read
        // afterwards.
        root.RemoveAllComponents();
        EXPECT_EQ(deepest->GetID(), kDepth);
    }
}

}  // namespace
