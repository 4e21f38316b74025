// Drives a component tree with edits and input events read from the fuzzer's bytes, including
// components that change the tree from inside their own event handling. Nothing may crash or
// leak, and after every step no focus, hover, capture, modal or drag reference may point at a
// component that is gone, deleted or outside the tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gui/Component.h"
#include "gui/display/GUIComponentDisplayer.h"

namespace {

using Tamb::Gui::CComponent;
using Tamb::Gui::CComponentContainer;
using Tamb::Gui::CComponentEvent;
namespace Flags = Tamb::Gui::Flags;

// Only the creating step adds to the live list, and it checks this limit first.
constexpr std::size_t kMaxComponents = 64;

// Reads past the end give 0 instead of failing, so a step that runs out of bytes halfway still
// completes with zero operands.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint8_t Next() { return at < size ? data[at++] : 0; }
    // Gives -10 to 69, so positions can lie on either side of the 64 by 64 client area. Byte 85,
    // for example, becomes 5 - 10 = -5.
    int Coordinate() { return static_cast<int>(Next() % 80) - 10; }
};

// Every component alive, in creation order.
std::vector<CComponent*>& Live() {
    static std::vector<CComponent*> live;
    return live;
}

// Calls abort directly, so the checks stay active in builds that define NDEBUG.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

using Root = Tamb::Gui::CGUIComponentDisplayer;

// What a component does to the tree when a given event code reaches it.
enum Action : std::uint8_t {
    kNothing,
    kDeleteSelf,
    kRemoveSelf,
    kDestroyParentsChildren,
    kCloseSelf,
    kFocusSelf,
    kCaptureSelf,
    kModalSelf,
    // Not an action but the modulus that turns a byte into one, so it has to stay last.
    kActionCount,
};

// A component that enters itself in the live list for exactly as long as it exists, and that
// performs one fixed action whenever an event of its trigger type arrives.
class Node : public CComponent {
public:
    Node(int x, int y, int w, int h, std::uint32_t trigger, Action action)
        : CComponent(x, y, w, h, 0), trigger_(trigger), action_(action) {
        Live().push_back(this);
    }
    ~Node() override {
        auto& live = Live();
        // The constructor entered this object, so the search finds it; erasing end() would be
        // undefined.
        live.erase(std::find(live.begin(), live.end(), this));
    }

    bool ProcessEvent(const CComponentEvent& event) override {
        // The action runs before the base class handles the event, so that handling meets a tree
        // that has just changed. A node already marked deleted no longer acts.
        if (event.type == trigger_ && !IsDeleted()) {
            Act();
        }
        return CComponent::ProcessEvent(event);
    }

private:
    void Act() {
        CComponentContainer* parent = GetParent();
        switch (action_) {
            case kDeleteSelf:
                if (parent != nullptr) {
                    // ProcessEvent goes on to the base class after this, so the object has to
                    // outlive the call.
                    parent->DeleteComponent(this);
                }
                break;
            case kRemoveSelf:
                // The fuzzer keeps a removed component as a detached tree of its own.
                if (parent != nullptr) {
                    parent->RemoveComponent(this);
                }
                break;
            case kDestroyParentsChildren:
                if (parent != nullptr) {
                    // The parent's children include this node, which still has its base class
                    // handling to run once Act returns.
                    parent->RemoveAllComponents();
                }
                break;
            case kCloseSelf:
                RequestClose(1);
                break;
            case kFocusSelf:
                GetRoot()->SetFocus(this);
                break;
            case kCaptureSelf:
                SetActive(this);
                break;
            case kModalSelf:
                GetRoot()->SetModal(this);
                break;
            default:
                break;
        }
    }

    std::uint32_t trigger_;
    Action action_;
};

// Compares addresses without following the pointer, so it can be asked about a component that is
// already destroyed. Null counts as alive.
bool IsAlive(const CComponent* component) {
    const auto& live = Live();
    return component == nullptr || std::find(live.begin(), live.end(), component) != live.end();
}

// A live reference of a root that is null or a live, undeleted component of that tree.
void CheckRootReference(const CComponent* reference, const CComponentContainer* root) {
    // Has to come first, because the two checks below read from the component.
    Check(IsAlive(reference));
    if (reference != nullptr) {
        Check(!reference->IsDeleted());
        Check(CComponentContainer::IsWithin(reference, root));
    }
}

// The root is not a Node and so not in the live list, which is why its references are checked
// separately. The loop then covers the nodes, whether they are in the root's tree or detached.
void CheckInvariants(const Root& root) {
    CheckRootReference(root.GetFocus(), &root);
    CheckRootReference(root.GetActive(), &root);
    CheckRootReference(root.GetModal(), &root);
    CheckRootReference(root.GetDragged(), &root);
    Check(root.GetHover() == nullptr || root.IsChild(root.GetHover()));
    for (CComponent* component : Live()) {
        const CComponent* hover = component->GetHover();
        Check(IsAlive(hover));
        Check(hover == nullptr || component->IsChild(hover));
        // A component without a parent is the top of a detached tree, so its active, modal and
        // dragged references must lie within that tree.
        if (component->GetParent() == nullptr) {
            CheckRootReference(component->GetActive(), component);
            CheckRootReference(component->GetModal(), component);
            CheckRootReference(component->GetDragged(), component);
        }
        for (CComponent* child : component->Children()) {
            // Tested before the parent check, which reads from the child.
            Check(IsAlive(child));
            Check(child->GetParent() == component);
        }
    }
}

// A live component picked by the next byte, or none.
CComponent* Pick(Input& in) {
    auto& live = Live();
    const std::uint8_t byte = in.Next();
    if (live.empty() || byte % 8 == 0) {
        return nullptr;
    }
    return live[byte % live.size()];
}

CComponentContainer* PickContainer(Input& in, Root& root) {
    CComponent* component = Pick(in);
    // No pick stands for the root, so new components can be added there even when nothing is alive
    // yet.
    return component != nullptr ? static_cast<CComponentContainer*>(component) : &root;
}

// Performs one operation: the first byte chooses it and the bytes after it are its operands.
// Changing the number or order of reads gives a saved input a different meaning.
void Step(Input& in, Root& root) {
    switch (in.Next() % 16) {
        case 0:
        case 1:
            if (Live().size() < kMaxComponents) {
                const int x = in.Coordinate(), y = in.Coordinate();
                const int w = in.Next() % 60, h = in.Next() % 60;
                // Triggers run from 0 to 13, which includes the codes sent in cases 6 to 8. The
                // key types 32 to 34 of case 9 cannot match one.
                const std::uint32_t trigger = in.Next() % 14;
                const auto action = static_cast<Action>(in.Next() % kActionCount);
                auto node = std::make_unique<Node>(x, y, w, h, trigger, action);
                node->ModifyFlags(in.Next() & 0x9B, 0);
                // The container takes over ownership; from here on the node is reached through the
                // live list.
                PickContainer(in, root)->AddComponent(std::move(node));
            }
            break;
        case 2: {
            CComponent* child = Pick(in);
            if (child != nullptr) {
                // Child and container are picked independently, so the child may already have a
                // parent, and the container may be the child itself or lie inside it.
                PickContainer(in, root)->AddComponent(child);
            }
            break;
        }
        case 3: {
            CComponent* child = Pick(in);
            if (child != nullptr && child->GetParent() != nullptr) {
                // The removed component stays in the live list as a detached tree, to be added
                // again, deleted by case 15 or freed at the end of the run.
                child->GetParent()->RemoveComponent(child);
            }
            break;
        }
        case 4: {
            CComponent* child = Pick(in);
            if (child != nullptr && child->GetParent() != nullptr) {
                child->GetParent()->DeleteComponent(child);
            }
            break;
        }
        case 5:
            PickContainer(in, root)->RemoveAllComponents();
            break;
        case 6:
        case 7:
        case 8: {
            // Code 3 is listed twice and so comes up twice as often as the others.
            const std::uint32_t codes[] = {2, 3, 3, 4, 5, 6, 8, 9};
            CComponentEvent event;
            event.type = codes[in.Next() % 8];
            event.point = {in.Coordinate(), in.Coordinate()};
            event.buttons = in.Next() % 4;
            event.param = 1;
            root.ProcessEvent(event);
            break;
        }
        case 9: {
            // Keys through the displayer: Tab, the arrows and others, to the focus.
            const std::uint32_t keys[] = {15, 200, 203, 205, 208, 0x1C};
            CComponentEvent key;
            key.type = 32 + in.Next() % 3;
            key.key = keys[in.Next() % 6];
            root.ProcessEvent(key);
            break;
        }
        case 10: {
            CComponent* component = Pick(in);
            // The focus goes only to an undeleted component of the root's tree; any other pick
            // clears it.
            if (component != nullptr && !component->IsDeleted() &&
                CComponentContainer::IsWithin(component, &root)) {
                root.SetFocus(component);
            } else {
                root.SetFocus(nullptr);
            }
            break;
        }
        case 11: {
            CComponent* component = Pick(in);
            if (component != nullptr) {
                // This also runs on detached components, which is how a detached tree gets an
                // active reference for CheckInvariants to examine.
                component->SetActive(component);
            } else {
                root.ClearActive();
            }
            break;
        }
        case 12: {
            CComponent* component = Pick(in);
            // Null is passed on as well. Unlike in the focus step, a component marked deleted is
            // not filtered out here.
            if (component == nullptr || CComponentContainer::IsWithin(component, &root)) {
                root.SetModal(component);
            }
            break;
        }
        case 13: {
            CComponent* component = Pick(in);
            if (component != nullptr) {
                const std::uint8_t bits = in.Next();
                component->ModifyFlags(bits & 0xDB, in.Next() & 0xDB);
                // Bit 0x20 is outside the 0xDB mask used above, so one byte drives flags and
                // visibility independently.
                component->SetVisible((bits & 0x20) == 0);
            }
            break;
        }
        case 14: {
            CComponent* component = Pick(in);
            if (component != nullptr) {
                component->Move(in.Coordinate(), in.Coordinate());
                component->Resize(in.Next() % 60, in.Next() % 60);
            }
            break;
        }
        case 15: {
            // Destroy a detached tree, or purge the deleted ones.
            CComponent* component = Pick(in);
            // Only a component without a parent may be deleted directly, since one inside a tree
            // belongs to its parent. No pick, or a pick with a parent, leads to the purge.
            if (component != nullptr && component->GetParent() == nullptr) {
                delete component;
            } else {
                root.PurgeDeleted();
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    {
        // The inner scope destroys the root, and the components it still owns, before the final
        // check of the live list.
        Root root;
        root.SetClientRect({0, 0, 64, 64});
        int steps = 0;
        // The limit of 400 steps bounds the time that a long input can take.
        while (in.More() && steps++ < 400) {
            Step(in, root);
            CheckInvariants(root);
        }
        // Detached trees belong to the fuzzer.
        std::vector<CComponent*> detached;
        // The tops are collected first because each delete removes entries from the live list,
        // which would upset a loop over it. None of them owns another, as each has no parent.
        for (CComponent* component : Live()) {
            if (component->GetParent() == nullptr) {
                detached.push_back(component);
            }
        }
        for (CComponent* component : detached) {
            delete component;
        }
    }
    // Anything left here has leaked. The list is static, so a leftover would also carry over into
    // the next input.
    Check(Live().empty());
    return 0;
}
