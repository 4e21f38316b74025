// CComponentContainer: a node of the GUI tree that holds children. Every CComponent is one, and
// so is the root of the tree, the GUI displayer.
//
// How the pieces fit together:
// - A container owns its children. AddComponent hands a heap-allocated component over;
//   RemoveComponent hands it back to the caller; DeleteComponent marks it deleted and keeps it
//   (a "pending deletion") until the container dies or the displayer purges, so a component may
//   safely be deleted while an event is being delivered to it.
// - Device input enters at the root's ProcessEvent (the container routing in
//   ContainerRouting.cpp): the root handles dragging and mouse capture (the "active"
//   component), then hands a mouse event to the child under the pointer in that child's
//   coordinates. A component's ProcessEvent (Component.h) routes on to its own children first
//   and falls back to its default reaction, so an event no child handles climbs back up.
// - What a component tells the application leaves as a COutputEvent: raised events reach the
//   component's handlers and its own listeners; posted events reach the root's listeners as
//   well (the game-state manager listens there).
// - The root alone holds the capture, modal and drag references. No reference ever points at a
//   component outside the tree: removing, deleting or destroying a component clears every
//   reference into its subtree held by its ancestors.
//
// Single-threaded; the tree is not re-entrant across threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/EventProducer.h"
#include "core/EventRecords.h"
#include "gui/ComponentEvent.h"

namespace Tamb::Gui {

class CComponent;

class CComponentContainer : public EventProducer<COutputEvent>, public EventListener<COutputEvent> {
public:
    CComponentContainer() = default;
    CComponentContainer(const CComponentContainer&) = delete;
    CComponentContainer& operator=(const CComponentContainer&) = delete;
    ~CComponentContainer() override;

    // A plain container ignores the output events it listens to.
    bool HandleEvent(const COutputEvent& event) override;

    // Takes ownership of the child when it is accepted (no parent yet, not this container or
    // one of its ancestors); the child then receives event 259.
    virtual void AddComponent(CComponent* child);
    // Detaches the child and gives it back to the caller; false when it is not a child here.
    virtual bool RemoveComponent(CComponent* child);
    // Detaches every child without destroying any (the components below override this).
    virtual void RemoveAllComponents();
    // Marks the child and its whole subtree deleted; they are destroyed with this container.
    virtual void DeleteComponent(CComponent* child);
    virtual void DeleteAllComponents(bool onlyHidden);
    virtual void ToggleChildVisibility();
    virtual void SetInputEnabled(bool enabled);
    virtual CComponentContainer* GetRoot();
    virtual void SetModal(CComponent* component);
    virtual bool IsBlockedByModal(const CComponent* component);
    // The component's handlers, then its own listeners; true when a listener handled it.
    virtual bool DeliverOutputEvent(CComponent* component, std::int32_t id, std::uint32_t type,
                                    std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                                    std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    // The root's listeners first, then DeliverOutputEvent; nothing for a deleted component.
    virtual bool PostOutputEvent(CComponent* component, std::int32_t id, std::uint32_t type,
                                 std::intptr_t p1 = 0, std::intptr_t p2 = 0, std::intptr_t p3 = 0,
                                 std::intptr_t p4 = 0);
    // The container routing; true when the event was handled.
    virtual bool ProcessEvent(const CComponentEvent& event);
    virtual void SetActive(CComponent* component);
    virtual void ClearActive();
    virtual Point RootToClient(Point point, const CComponent* component) const;
    virtual Point RootToComponent(Point point, const CComponent* component) const;
    virtual Rect ComponentToRoot(Rect rect, const CComponent* component) const;
    virtual Point ComponentToRoot(Point point, const CComponent* component) const;
    // (0, 0, client width, client height).
    virtual Rect GetClientRect() const;
    virtual Point GetClientOffset() const;
    virtual void SetFocus(CComponent* component);
    virtual CComponent* GetFocus() const;

    // Adds a component made by the caller; returns it, or none when it was refused (and
    // destroyed).
    template <class T>
    T* AddComponent(std::unique_ptr<T> child) {
        T* raw = child.get();
        AddComponent(static_cast<CComponent*>(raw));
        if (!IsChild(raw)) {
            return nullptr;
        }
        child.release();
        return raw;
    }

    // Searches the subtree in the order of CComponent::FindComponent; deleted ones are skipped.
    CComponent* FindById(std::int32_t id) const;
    // The child under the point (in this container's client coordinates), the deepest one when
    // deep is set; hidden and deleted ones are passed over, transparent ones too when asked.
    CComponent* HitTest(Point point, bool deep, bool skipTransparent) const;
    // The next tab stop after `after` among the descendants (see FindFocusable.cpp).
    CComponent* FindFocusable(const CComponent* after, bool reverse) const;
    // One debug line per descendant, indented by depth.
    void DumpTree(int depth = 0) const;

    const std::vector<CComponent*>& Children() const { return children_; }
    bool IsChild(const CComponent* component) const;
    std::size_t PendingDeletionCount() const { return pendingDeletion_.size(); }
    CComponentContainer* GetParent() const { return parent_; }
    CComponent* GetHover() const { return hover_; }
    CComponent* GetActive() const { return active_; }
    CComponent* GetModal() const { return modal_; }
    CComponent* GetDragged() const { return dragged_; }
    bool IsInputEnabled() const { return !inputLock_; }
    void SetClientRect(const Rect& rect) { clientRect_ = rect; }
    const Rect& ClientRect() const { return clientRect_; }

    // True when the component is `ancestor` or lies below it.
    static bool IsWithin(const CComponent* component, const CComponentContainer* ancestor);

protected:
    friend class CComponent;

    // Drops every reference this container and its ancestors (and the root's focus) hold to
    // the component or anything below it.
    void ForgetSubtree(CComponent* component);
    // Destroys the children and the pending-deletion list without recursion, so trees of any
    // depth can die. Called by the destructors.
    void DestroyChildren();
    // Erases the pending-deletion entries from both lists and destroys them.
    void DestroyPending();
    // Sends an event to a component within a delivery scope (see DeliveryScope.h).
    static bool SendTo(CComponent* component, const CComponentEvent& event);
    // The component's handlers, then its listeners.
    static bool DeliverTo(CComponent* component, const COutputEvent& event);

    Rect clientRect_;
    std::uint32_t lastButtons_ = 0;

private:
    bool RouteDrag(const CComponentEvent& event);
    bool RouteCapture(const CComponentEvent& event, bool& handled);
    bool RouteToChild(const CComponentEvent& event);
    void MarkDeleted(CComponent* child);
    void DetachChild(CComponent* child);

    CComponent* hover_ = nullptr;
    CComponentContainer* parent_ = nullptr;
    CComponent* active_ = nullptr;
    CComponent* modal_ = nullptr;
    bool inputLock_ = false;
    CComponent* dragged_ = nullptr;
    std::vector<CComponent*> children_;
    std::vector<CComponent*> pendingDeletion_;
};

}  // namespace Tamb::Gui
