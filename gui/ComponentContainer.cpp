// CComponentContainer: children, deletion, references and output events (see
// ComponentContainer.h). The routing of component events is in ContainerRouting.cpp.
#include "gui/ComponentContainer.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "gui/Component.h"
#include "gui/Coordinates.h"
#include "gui/DeliveryScope.h"

namespace Tamb::Gui {
namespace {

// Compares addresses only and never looks inside the component, so a pointer taken from an old
// snapshot can be tested here before it is used.
bool ListHas(const std::vector<CComponent*>& list, const CComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

// Removes every occurrence of the pointer and does nothing when it is absent. The component itself
// is not destroyed.
void ListErase(std::vector<CComponent*>& list, const CComponent* component) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

// The signed id is stored as unsigned, so a negative id wraps: -1 becomes 4294967295. A receiver
// comparing ids must apply the same conversion. The event's source is a plain pointer and keeps
// nothing alive.
COutputEvent MakeOutputEvent(CComponent* component, std::int32_t id, std::uint32_t type,
                             std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                             std::intptr_t p4) {
    COutputEvent event;
    event.type = type;
    event.id = static_cast<std::uint32_t>(id);
    event.p1 = p1;
    event.p2 = p2;
    event.p3 = p3;
    event.p4 = p4;
    event.source = component;
    return event;
}

}  // namespace

// The derived part is already gone here, so virtual calls made by DestroyChildren resolve to this
// class's versions. If a derived destructor has already called DestroyChildren, this second call
// finds empty lists.
CComponentContainer::~CComponentContainer() {
    DestroyChildren();
}

bool CComponentContainer::HandleEvent(const COutputEvent& /*event*/) {
    return false;
}

// A child marked deleted still counts, because MarkDeleted leaves it in children_. Callers that
// want live children must test IsDeleted as well.
bool CComponentContainer::IsChild(const CComponent* component) const {
    return component != nullptr && ListHas(children_, component);
}

// Climbs from the component towards the root, starting with the component itself, so a component
// is within itself. The result is false when either argument is null, since the loop ends before
// it could compare a null node.
bool CComponentContainer::IsWithin(const CComponent* component,
                                   const CComponentContainer* ancestor) {
    for (const CComponentContainer* node = component; node != nullptr; node = node->parent_) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// A refused child is left untouched and stays the caller's property. The only sign of refusal is
// that IsChild is false afterwards, which the unique_ptr overload relies on to decide whether to
// release.
void CComponentContainer::AddComponent(CComponent* child) {
    if (child == nullptr) {
        return;
    }
    if (child->parent_ != nullptr) {
        DebugError("Component already has parent!");
        return;
    }
    // A component cannot hold itself or one of its ancestors: the tree would become a loop.
    // A component without children is nobody's ancestor.
    const bool mayBeAncestor = child == this || !child->children_.empty();
    for (const CComponentContainer* node = this; mayBeAncestor && node != nullptr;
         node = node->parent_) {
        if (node == child) {
            DebugError("Component cannot be its own ancestor!");
            return;
        }
    }
    // A detached tree's root-only references mean nothing inside another tree.
    child->active_ = nullptr;
    child->modal_ = nullptr;
    child->dragged_ = nullptr;
    child->parent_ = this;
    children_.push_back(child);
    // The event goes out last, when both the parent link and the list entry exist, so a handler
    // can already walk from the child up to the root.
    CComponentEvent added;
    added.type = CComponentEvent::kAddedToParent;
    SendTo(child, added);
}

// Only unlinks; it raises no event and leaves pendingDeletion_ alone. Callers therefore either
// refuse deleted children or, like DestroyPending, have emptied that list first. Ownership passes
// to whoever called.
void CComponentContainer::DetachChild(CComponent* child) {
    ListErase(children_, child);
    child->parent_ = nullptr;
    child->parentComponent_ = nullptr;
}

bool CComponentContainer::RemoveComponent(CComponent* child) {
    // A deleted child belongs to the pending-deletion list; nobody may take it out.
    if (!IsChild(child) || child->IsDeleted()) {
        return false;
    }
    // References are dropped while the child is still attached, so a deactivation raised on the
    // way comes from a component that is still part of the tree.
    ForgetSubtree(child);
    DetachChild(child);
    CComponentEvent removed;
    removed.type = CComponentEvent::kRemovedFromParent;
    SendTo(child, removed);
    return true;
}

// Unlike RemoveComponent, this sends no event 260 to the children. Children already marked deleted
// stay behind, because the pending list still owns them.
void CComponentContainer::RemoveAllComponents() {
    // ForgetSubtree can raise events whose handlers change children_, so the loop walks a copy and
    // asks IsChild again before touching each entry.
    const std::vector<CComponent*> snapshot = children_;
    for (CComponent* child : snapshot) {
        if (IsChild(child) && !child->IsDeleted()) {
            ForgetSubtree(child);
            DetachChild(child);
        }
    }
}

// Walks from this container to the root and clears each reference that points at the component or
// below it. It can raise a deactivation event and move the focus, so callers must expect handlers
// to run inside it.
void CComponentContainer::ForgetSubtree(CComponent* component) {
    if (component == nullptr) {
        return;
    }
    // Hover always names a direct child, so only the parent can hold it.
    if (hover_ == component) {
        hover_ = nullptr;
    }
    // The root is found along the way by following parent_: the last node visited is the one
    // without a parent.
    CComponentContainer* root = this;
    for (CComponentContainer* node = this; node != nullptr; node = node->parent_) {
        root = node;
        if (node->modal_ != nullptr && IsWithin(node->modal_, component)) {
            node->modal_ = nullptr;
        }
        if (node->dragged_ != nullptr && IsWithin(node->dragged_, component)) {
            // The flag must go together with the reference. HandleDefaultMouse ignores nearly all
            // mouse codes while kDragged is set and starts no new drag, so a leftover flag would
            // leave the component deaf to the mouse.
            node->dragged_->flags_ &= ~Flags::kDragged;
            node->dragged_ = nullptr;
        }
        if (node->active_ != nullptr && IsWithin(node->active_, component)) {
            if (node->parent_ == nullptr) {
                node->ClearActive();
            } else {
                node->active_ = nullptr;  // stale: only the root's counts
            }
        }
    }
    CComponent* focus = root->GetFocus();
    if (focus != nullptr && IsWithin(focus, component)) {
        root->SetFocus(nullptr);
    }
}

void CComponentContainer::DeleteComponent(CComponent* child) {
    if (child == nullptr || child->IsDeleted() || !IsChild(child)) {
        return;
    }
    DeliveryScope scope;
    // The child stays in children_ and also joins pendingDeletion_. Its memory is released later,
    // by DestroyPending or DestroyChildren.
    MarkDeleted(child);
    // Handlers of event 258 may have pointed references into the subtree; everything in it is
    // marked now and can take no new ones.
    if (child->parent_ == this) {
        ForgetSubtree(child);
    }
}

// For a top T with children X and Y, the announcements come in the order T, X, Y and the flags are
// set in the order X, Y, T. A parent is thus still unflagged while its descendants are announced,
// and ProcessEvent, which rejects deleted components, still accepts the announcement for each
// node.
void CComponentContainer::MarkDeleted(CComponent* top) {
    // Depth-first without recursion: each node is announced (258), loses its references and
    // listeners and joins its parent's pending list; then its children follow; then it is
    // flagged. A null entry on the stack closes the node below it.
    struct Step {
        CComponentContainer* parent;
        CComponent* node;
        bool close;
    };
    std::vector<Step> stack{{this, top, false}};
    CComponentContainer* root = GetRoot();
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        CComponent* node = step.node;
        if (step.close) {
            node->flags_ |= Flags::kDeleted;
            continue;
        }
        CComponentContainer* parent = step.parent;
        // The entry may have waited on the stack while handlers of other nodes ran, so the link
        // between node and parent is checked again, from both sides.
        if (node->IsDeleted() || node->parent_ != parent || !parent->IsChild(node)) {
            continue;
        }
        CComponentEvent announce;
        announce.type = CComponentEvent::kAboutToBeDeleted;
        SendTo(node, announce);
        // The handler may have removed or deleted the node meanwhile.
        if (node->IsDeleted() || node->parent_ != parent) {
            continue;
        }
        if (parent->hover_ == node) {
            parent->hover_ = nullptr;
        }
        if (parent->modal_ == node) {
            parent->modal_ = nullptr;
        }
        // Focus and capture are released before RemoveAllListeners, so the node's own listeners
        // can still hear the events this causes.
        if (root->GetFocus() == node) {
            root->SetFocus(nullptr);
        }
        if (root->active_ == node) {
            root->ClearActive();
        }
        node->RemoveAllListeners();
        // A handler may have started a nested deletion of the same node. A second entry in the
        // list must be avoided, since each entry is destroyed once.
        if (!ListHas(parent->pendingDeletion_, node)) {
            parent->pendingDeletion_.push_back(node);
        }
        stack.push_back({parent, node, true});
        // Copied after the announcement, so children that the handler added or removed are taken
        // into account.
        const std::vector<CComponent*> grandchildren = node->children_;
        // Pushed in reverse because the stack hands back the last entry first; the children are
        // then processed in list order.
        for (auto it = grandchildren.rbegin(); it != grandchildren.rend(); ++it) {
            stack.push_back({node, *it, false});
        }
    }
}

// Hidden children are chosen by their own IsVisible at the moment their turn comes, so a handler
// run for an earlier child can change the choice.
void CComponentContainer::DeleteAllComponents(bool onlyHidden) {
    const std::vector<CComponent*> snapshot = children_;
    for (CComponent* child : snapshot) {
        if (IsChild(child) && (!onlyHidden || !child->IsVisible())) {
            DeleteComponent(child);
        }
    }
}

void CComponentContainer::DestroyPending() {
    std::vector<CComponent*> pending;
    // The list is emptied before anything is destroyed. A component marked deleted by a handler
    // during the loop lands in the fresh list and waits for the next purge.
    pending.swap(pendingDeletion_);
    for (CComponent* child : pending) {
        if (IsChild(child)) {
            ForgetSubtree(child);
            DetachChild(child);
            DeliveryScope::Dispose(child);
        }
    }
}

// With child A holding B and C, and B holding D, the nodes are collected as A, B, C, D and
// destroyed as D, C, B, A. When a node is deleted its own lists are already empty, so the
// DestroyChildren call in its destructor has nothing to walk.
void CComponentContainer::DestroyChildren() {
    // Marks everything first, so the announcements go out while the whole tree still exists.
    DeleteAllComponents(false);
    // Every node below this one, parents before children. Each is then destroyed after its
    // descendants, so no destructor recurses and a tree of any depth can die.
    std::vector<CComponent*> nodes;
    std::vector<CComponentContainer*> open{this};
    while (!open.empty()) {
        CComponentContainer* node = open.back();
        open.pop_back();
        for (CComponent* child : node->children_) {
            nodes.push_back(child);
            open.push_back(child);
        }
        // Pending entries are children too, unless a purge already took them.
        for (CComponent* child : node->pendingDeletion_) {
            if (!ListHas(node->children_, child)) {
                nodes.push_back(child);
                open.push_back(child);
            }
        }
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CComponent* node = *it;
        CComponentContainer* parent = node->parent_;
        if (parent != nullptr) {
            // The node leaves both of its parent's lists before it dies; otherwise the parent,
            // destroyed later, would walk a dangling pointer.
            ListErase(parent->children_, node);
            ListErase(parent->pendingDeletion_, node);
        }
        node->parent_ = nullptr;
        node->parentComponent_ = nullptr;
        delete node;
    }
    children_.clear();
    pendingDeletion_.clear();
    hover_ = nullptr;
    active_ = nullptr;
    modal_ = nullptr;
    dragged_ = nullptr;
}

void CComponentContainer::ToggleChildVisibility() {
    const std::vector<CComponent*> snapshot = children_;
    for (CComponent* child : snapshot) {
        if (IsChild(child)) {
            // The argument is the child's current hidden flag: a hidden child is shown and a
            // visible one is hidden.
            child->SetVisible((child->flags_ & Flags::kHidden) != 0);
        }
    }
}

void CComponentContainer::SetInputEnabled(bool enabled) {
    inputLock_ = !enabled;
}

CComponentContainer* CComponentContainer::GetRoot() {
    CComponentContainer* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return node;
}

// Null lifts the modal state. The reference is stored on this container, while IsBlockedByModal
// reads the root's, so this version takes effect only when called on the root.
void CComponentContainer::SetModal(CComponent* component) {
    if (component != nullptr && component->IsDeleted()) {
        return;
    }
    modal_ = component;
}

// The modal component itself is never blocked, nor is one that IsRelatedTo links to it in either
// direction. Without a modal component nothing is blocked.
bool CComponentContainer::IsBlockedByModal(const CComponent* component) {
    if (component == nullptr) {
        return false;
    }
    const CComponent* modal = GetRoot()->modal_;
    return modal != nullptr && component != modal && !CComponent::IsRelatedTo(component, modal) &&
           !CComponent::IsRelatedTo(modal, component);
}

// Does not involve the root's listeners and, unlike PostOutputEvent, does not turn away a
// component marked deleted.
bool CComponentContainer::DeliverOutputEvent(CComponent* component, std::int32_t id,
                                             std::uint32_t type, std::intptr_t p1, std::intptr_t p2,
                                             std::intptr_t p3, std::intptr_t p4) {
    if (component == nullptr) {
        return false;
    }
    DeliveryScope scope;
    return DeliverTo(component, MakeOutputEvent(component, id, type, p1, p2, p3, p4));
}

bool CComponentContainer::PostOutputEvent(CComponent* component, std::int32_t id,
                                          std::uint32_t type, std::intptr_t p1, std::intptr_t p2,
                                          std::intptr_t p3, std::intptr_t p4) {
    if (component == nullptr || component->IsDeleted()) {
        return false;
    }
    DeliveryScope scope;
    const COutputEvent event = MakeOutputEvent(component, id, type, p1, p2, p3, p4);
    CComponentContainer* root = GetRoot();
    bool handled = false;
    // A component that is its own root tells its listeners only once.
    if (root != component) {
        handled = root->SendEvent(event);
    }
    // DeliverTo stands first in the expression so that it runs even when a root listener has
    // handled the event; swapping the operands would silence the component.
    return DeliverTo(component, event) || handled;
}

// The result comes from the listeners alone. Handlers run first and cannot stop the event or
// report it as handled.
bool CComponentContainer::DeliverTo(CComponent* component, const COutputEvent& event) {
    auto found = component->handlers_.find(event.type);
    if (found != component->handlers_.end()) {
        // Handlers may add or remove handlers; the ones listed now all run.
        const std::vector<OutputDelegate> handlers = found->second;
        for (const OutputDelegate& handler : handlers) {
            handler(event);
        }
    }
    return component->SendEvent(event);
}

// Null is ignored rather than clearing the capture; ClearActive does that. Activating the
// component that is already active skips the deactivation but raises kActivated again.
void CComponentContainer::SetActive(CComponent* component) {
    if (component == nullptr || component->IsDeleted()) {
        return;
    }
    CComponentContainer* root = GetRoot();
    CComponent* previous = root->active_;
    DeliveryScope scope;
    if (previous != nullptr && previous != component) {
        // Cleared before the event, so the previous holder's handlers see no active component.
        // They learn the successor from the first parameter, which carries its pointer as an
        // integer.
        root->active_ = nullptr;
        previous->RaiseOutput(COutputEvent::kDeactivated,
                              reinterpret_cast<std::intptr_t>(component));
    }
    root->active_ = component;
    component->RaiseOutput(COutputEvent::kActivated);
}

void CComponentContainer::ClearActive() {
    CComponentContainer* root = GetRoot();
    CComponent* previous = root->active_;
    // Cleared before the event, so a handler that calls ClearActive again finds nothing and the
    // calls cannot loop. The 0 sent with the event means that no component takes over.
    root->active_ = nullptr;
    if (previous != nullptr) {
        DeliveryScope scope;
        previous->RaiseOutput(COutputEvent::kDeactivated, 0);
    }
}

// Each level takes off the component's position and then its client offset. For a single component
// at (100, 50) with client offset (2, 20), root point (150, 100) becomes (48, 30). A null
// component returns the point unchanged.
Point CComponentContainer::RootToClient(Point point, const CComponent* component) const {
    // Sums are kept in 64 bits, so a deep chain of large positions cannot overflow; they are
    // narrowed once, at the end.
    std::int64_t x = point.x;
    std::int64_t y = point.y;
    for (const CComponent* node = component; node != nullptr; node = node->parentComponent_) {
        const Point offset = node->GetClientOffset();
        x -= static_cast<std::int64_t>(node->position_.x) + offset.x;
        y -= static_cast<std::int64_t>(node->position_.y) + offset.y;
    }
    return {Saturate(x), Saturate(y)};
}

// The result is in outer coordinates: the component's own client offset is not subtracted, only
// those of its ancestors. With the numbers above, (150, 100) becomes (50, 50).
Point CComponentContainer::RootToComponent(Point point, const CComponent* component) const {
    if (component == nullptr) {
        return point;
    }
    const Point moved{Saturate(static_cast<std::int64_t>(point.x) - component->position_.x),
                      Saturate(static_cast<std::int64_t>(point.y) - component->position_.y)};
    return RootToClient(moved, component->parentComponent_);
}

Rect CComponentContainer::ComponentToRoot(Rect rect, const CComponent* component) const {
    const Point topLeft = ComponentToRoot(Point{rect.left, rect.top}, component);
    const Point bottomRight = ComponentToRoot(Point{rect.right, rect.bottom}, component);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Point CComponentContainer::ComponentToRoot(Point point, const CComponent* component) const {
    std::int64_t x = point.x;
    std::int64_t y = point.y;
    for (const CComponent* node = component; node != nullptr; node = node->parentComponent_) {
        x += node->position_.x;
        y += node->position_.y;
    }
    return {Saturate(x), Saturate(y)};
}

// The size of clientRect_ moved to the origin: (2, 20, 102, 70) gives (0, 0, 100, 50). Where the
// area starts comes from GetClientOffset.
Rect CComponentContainer::GetClientRect() const {
    return {0, 0, clientRect_.Width(), clientRect_.Height()};
}

Point CComponentContainer::GetClientOffset() const {
    return {clientRect_.left, clientRect_.top};
}

// A plain container keeps no focus. Under a root that does not override this pair, GetFocus gives
// null and the focus steps of ForgetSubtree and MarkDeleted do nothing.
void CComponentContainer::SetFocus(CComponent* /*component*/) {}

CComponent* CComponentContainer::GetFocus() const {
    return nullptr;
}

// The component must not be null. The call is virtual, so the event takes the same path through
// ProcessEvent as device input does.
bool CComponentContainer::SendTo(CComponent* component, const CComponentEvent& event) {
    DeliveryScope scope;
    return component->ProcessEvent(event);
}

}  // namespace Tamb::Gui
