// CComponent: construction, children, requests, flags and geometry (see Component.h). Event
// handling is in ComponentEvents.cpp, searches in ComponentSearch.cpp, line breaking in
// BreakLines.cpp and the XML attributes in ComponentXML.cpp.
#include "gui/Component.h"

#include <algorithm>

#include "gui/Coordinates.h"
#include "gui/DeliveryScope.h"

namespace Tamb::Gui {

CComponent::CComponent(std::int32_t id) : id_(id) {
    SetClassName(kClassName);
    // Runs while only the CComponent part exists, so borders come from this class's
    // GetBorderWidth, not from an override. A derived class with other borders must recalculate
    // after its own construction.
    CComponent::RecalcClientRect();
}

CComponent::CComponent(int x, int y, int width, int height, std::int32_t id)
    : position_{ClampCoordinate(x), ClampCoordinate(y)},
      size_{ClampCoordinate(width), ClampCoordinate(height)},
      id_(id) {
    SetClassName(kClassName);
    CComponent::RecalcClientRect();
}

CComponent::CComponent(int x, int y, int width, int height, const std::string& caption,
                       std::int32_t id)
    : position_{ClampCoordinate(x), ClampCoordinate(y)},
      size_{ClampCoordinate(width), ClampCoordinate(height)},
      caption_(caption),
      id_(id) {
    SetClassName(kClassName);
    CComponent::RecalcClientRect();
}

// The end is announced first, while the children and links are still there. A child destroyed next
// takes itself out of owned_ through SetOwner(nullptr), so the loop below meets only survivors.
CComponent::~CComponent() {
    AnnounceEnd();
    DestroyChildren();
    for (CComponent* owned : owned_) {
        // Assigned directly, because SetOwner would erase from owned_ while this loop walks it.
        owned->owner_ = nullptr;
    }
    SetOwner(nullptr);
}

void CComponent::AnnounceEnd() {
    // kDeleted doubles as the record that the end was announced. It is set before delivery, so a
    // listener that leads back here, or the destructor after RemoveAllComponents, raises no second
    // event.
    if (IsDeleted()) {
        return;
    }
    // Components destroyed without DeleteComponent still tell whoever keeps references.
    flags_ |= Flags::kDeleted;
    COutputEvent event;
    event.type = COutputEvent::kAboutToBeDeleted;
    event.id = static_cast<std::uint32_t>(id_);
    event.source = this;
    DeliveryScope scope;
    DeliverTo(this, event);
}

// Keeps owner_ and the owner's owned_ list in step: leaves the old list, then joins the new one.
// Null only leaves.
void CComponent::SetOwner(CComponent* owner) {
    if (owner_ != nullptr) {
        auto& list = owner_->owned_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    owner_ = owner;
    if (owner_ != nullptr) {
        owner_->owned_.push_back(this);
    }
}

bool CComponent::HandleEvent(const CComponentEvent& event) {
    return SendTo(this, event);
}

void CComponent::CopyMembersTo(CComponent& copy) const {
    copy.edge_ = edge_;
    copy.style_ = style_;
    copy.userValue_ = userValue_;
    copy.position_ = position_;
    copy.dragOrigin_ = dragOrigin_;
    copy.shadowOffset_ = shadowOffset_;
    copy.size_ = size_;
    // The copy is detached: it is neither deleted, focused, hovered nor dragged.
    copy.flags_ =
        flags_ & ~(Flags::kDeleted | Flags::kFocused | Flags::kMouseInside | Flags::kDragged);
    copy.caption_ = caption_;
    copy.id_ = id_;
    copy.hottipId_ = hottipId_;
    copy.textAlignment_ = textAlignment_;
    copy.colours_ = colours_;
    copy.font_ = font_;
    // Registers the copy in the owner's owned_ list, so the owner's destructor clears the copy's
    // pointer too. A plain assignment would leave it dangling.
    copy.SetOwner(owner_);
    copy.handlers_ = handlers_;
    copy.clientRect_ = clientRect_;
    copy.lines_ = lines_;
}

std::unique_ptr<ICloneAble> CComponent::Clone() const {
    auto copy = std::make_unique<CComponent>(id_);
    CopyMembersTo(*copy);
    return copy;
}

void CComponent::AddComponent(CComponent* child) {
    if (child == nullptr || IsChild(child)) {
        return;
    }
    CComponentContainer::AddComponent(child);
    // The base class may have declined the child; parent_ shows whether it was taken, and the
    // links below are set only then.
    if (child->parent_ != this) {
        return;
    }
    child->parentComponent_ = this;
    // Only the first parent becomes the owner; a later move to another parent leaves owner_ alone.
    if (child->owner_ == nullptr) {
        child->SetOwner(this);
    }
}

bool CComponent::RemoveComponent(CComponent* child) {
    if (!IsChild(child) || child->IsDeleted()) {
        return false;
    }
    ForgetSubtree(child);
    DetachChild(child);
    return true;
}

void CComponent::RemoveAllComponents() {
    std::vector<CComponent*> children;
    // The list is emptied before any listener runs, so the loop walks a private copy. A child
    // added by a listener meanwhile lands in the fresh children_ and is not destroyed here.
    children.swap(children_);
    for (CComponent* child : children) {
        // A listener told of an earlier child's end may have moved this one to another parent, and
        // then it is no longer ours to destroy.
        if (child->parent_ != this) {
            continue;
        }
        ForgetSubtree(child);
        child->parent_ = nullptr;
        child->parentComponent_ = nullptr;
        // Nothing may reach it any more, even from a delivery still on the stack.
        child->AnnounceEnd();
        DeliveryScope::Dispose(child);
    }
    pendingDeletion_.clear();
}

CComponent* CComponent::FindComponent(std::int32_t id) {
    return FindById(id);
}

bool CComponent::RaiseOutput(std::uint32_t type, std::intptr_t p1, std::intptr_t p2,
                             std::intptr_t p3, std::intptr_t p4) {
    return DeliverOutputEvent(this, id_, type, p1, p2, p3, p4);
}

bool CComponent::PostOutput(std::uint32_t type, std::intptr_t p1, std::intptr_t p2,
                            std::intptr_t p3, std::intptr_t p4) {
    // A deleted component posts nothing, which is why RequestClose posts before it asks for
    // deletion.
    if (IsDeleted()) {
        return false;
    }
    return PostOutputEvent(this, id_, type, p1, p2, p3, p4);
}

const std::string& CComponent::GetCaption() const {
    return caption_;
}

void CComponent::Announce(std::uint32_t type) {
    CComponentEvent changed;
    changed.type = type;
    changed.source = this;
    SendTo(this, changed);
}

std::uint32_t CComponent::ModifyStyle(std::uint32_t add, std::uint32_t remove) {
    // Removal comes first, so a bit named in both masks ends up set: style 5 with add 2 and remove
    // 3 gives 4, then 6.
    style_ = (style_ & ~remove) | add;
    Announce(CComponentEvent::kStyleChanged);
    // The size stays the same; the request gives the resize reaction a chance to lay out again for
    // the new style. size_ is read after the announcement, so a change made by a handler counts.
    Resize(size_.x, size_.y);
    return style_;
}

std::uint32_t CComponent::ModifyFlags(std::uint32_t add, std::uint32_t remove) {
    // The deleted bit is saved, masked out of the result and put back, so callers can neither set
    // nor clear it here, whatever the masks hold.
    const std::uint32_t deleted = flags_ & Flags::kDeleted;
    flags_ = ((flags_ & ~remove) | add) & ~Flags::kDeleted;
    flags_ |= deleted;
    Announce(CComponentEvent::kFlagsChanged);
    return flags_;
}

std::uint32_t CComponent::ModifyEdge(std::uint32_t add, std::uint32_t remove) {
    edge_ = (edge_ & ~remove) | add;
    Announce(CComponentEvent::kEdgeChanged);
    // edge_ decides the border thickness, so the client area can change although the outer size
    // does not.
    Resize(size_.x, size_.y);
    return edge_;
}

void CComponent::SetTextAlignment(std::uint32_t value) {
    textAlignment_ = value;
}

// Both opposite borders count. With borders of 2 on all sides, 100 x 50 grows to 104 x 54 or
// shrinks to 96 x 46.
Point CComponent::AdjustSizeForBorder(Point size, bool grow) const {
    const std::int64_t horizontal =
        static_cast<std::int64_t>(GetBorderWidth(Side::kLeft)) + GetBorderWidth(Side::kRight);
    const std::int64_t vertical =
        static_cast<std::int64_t>(GetBorderHeight(Side::kTop)) + GetBorderHeight(Side::kBottom);
    return grow ? Offset(size, horizontal, vertical) : Offset(size, -horizontal, -vertical);
}

// The rectangle is relative to the component's own corner: 100 x 20 with borders of 1 gives 1, 1,
// 99, 19. It isn't kept from inverting: size 0 gives left 1 and right -1.
void CComponent::RecalcClientRect() {
    clientRect_.left = GetBorderWidth(Side::kLeft);
    clientRect_.top = GetBorderHeight(Side::kTop);
    clientRect_.right = Saturate(static_cast<std::int64_t>(size_.x) - GetBorderWidth(Side::kRight));
    clientRect_.bottom =
        Saturate(static_cast<std::int64_t>(size_.y) - GetBorderHeight(Side::kBottom));
    // Comes last because the line breaks depend on the client width just computed.
    BreakCaption();
}

void CComponent::BreakCaption() {
    Rect rect = clientRect_;
    BreakLines(caption_, rect, lines_, false);
}

void CComponent::Update(float /*elapsedSeconds*/) {}

bool CComponent::IsInsideClient(Point point) const {
    const Rect client = GetClientRect();
    return point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
}

bool CComponent::IsMouseInside() const {
    return (flags_ & Flags::kMouseInside) != 0;
}

// The point is relative to this component's corner, and the right and bottom edges are outside:
// width 100 accepts x from 0 to 99, and size 0 accepts nothing.
bool CComponent::IsInside(Point point) const {
    return point.x >= 0 && point.y >= 0 && point.x < size_.x && point.y < size_.y;
}

void CComponent::Resize(int width, int height) {
    CComponentEvent resize;
    resize.type = CComponentEvent::kResize;
    resize.point = {width, height};
    SendTo(this, resize);
}

void CComponent::Move(int x, int y) {
    CComponentEvent move;
    move.type = CComponentEvent::kMove;
    move.point = {x, y};
    SendTo(this, move);
}

void CComponent::Enable(bool enabled) {
    CComponentEvent enable;
    enable.type = CComponentEvent::kEnable;
    enable.param = enabled ? 1 : 0;
    SendTo(this, enable);
}

void CComponent::SetCaption(const std::string& caption) {
    CComponentEvent set;
    set.type = CComponentEvent::kSetCaption;
    // The event carries the address of the caller's string, valid only during this call. A handler
    // must copy the text, not keep the pointer.
    set.param = reinterpret_cast<std::intptr_t>(&caption);
    SendTo(this, set);
}

void CComponent::SetCaption(const char* caption) {
    SetCaption(std::string(caption != nullptr ? caption : ""));
}

int CComponent::GetBorderWidth(int /*side*/) const {
    // kThin overrides sunken and raised. Without any edge flag the border is still 1, never 0.
    const bool thick = (edge_ & (Edge::kSunken | Edge::kRaised)) != 0 && (edge_ & Edge::kThin) == 0;
    return thick ? 2 : 1;
}

int CComponent::GetBorderHeight(int side) const {
    // The qualified call bypasses overrides: a class that changes GetBorderWidth must override
    // this one too if its heights should follow.
    return CComponent::GetBorderWidth(side);
}

void CComponent::SetFont(Interface::IFont* font) {
    font_ = font;
    // Line widths depend on the font, so the caption is broken again; a null font leaves no lines.
    BreakCaption();
}

void CComponent::SetVisible(bool visible) {
    if (visible) {
        flags_ &= ~Flags::kHidden;
        return;
    }
    flags_ |= Flags::kHidden;
    CComponentContainer* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    CComponentContainer* root = GetRoot();
    CComponent* focused = root->GetFocus();
    // Focus moves on only if it sits in this component, in a descendant, or in something this
    // component owns, directly or through a chain of owners.
    if (focused == nullptr || !IsRelatedTo(focused, this)) {
        return;
    }
    CComponent* next = parent->FindFocusable(focused, false);
    // Without an enabled, attached candidate the focus stays where it is.
    if (next != nullptr && next->GetParent() != nullptr && next->IsEnabled()) {
        root->SetFocus(next);
    }
}

// Looks at this component's own flags only; unlike IsEnabled, it does not ask the ancestors.
bool CComponent::IsVisible() const {
    return (flags_ & (Flags::kDeleted | Flags::kHidden)) == 0;
}

bool CComponent::IsEnabled() const {
    for (const CComponent* node = this; node != nullptr; node = node->parentComponent_) {
        if ((node->flags_ & (Flags::kDeleted | Flags::kDisabled)) != 0) {
            return false;
        }
    }
    return true;
}

void CComponent::RequestClose(std::int32_t code) {
    CComponentContainer* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    DeliveryScope scope;
    PostOutput(COutputEvent::kCloseRequested, code);
    // Posting is virtual and may run code that detaches this component, so the parent is compared
    // again before it is asked to delete.
    if (GetParent() == parent) {
        parent->DeleteComponent(this);
    }
}

std::uint32_t CComponent::GetColour(int index) const {
    // An index outside 0 to 33 reads as 0, which a caller can't tell from a stored 0.
    return index >= 0 && index < kColourCount ? colours_[static_cast<std::size_t>(index)] : 0;
}

void CComponent::SetColour(int index, std::uint32_t value) {
    if (index >= 0 && index < kColourCount) {
        colours_[static_cast<std::size_t>(index)] = value;
    }
}

void CComponent::AddHandler(std::uint32_t type, const OutputDelegate& handler) {
    auto& list = handlers_[type];
    if (std::find(list.begin(), list.end(), handler) == list.end()) {
        list.push_back(handler);
    }
}

void CComponent::RemoveHandler(std::uint32_t type, const OutputDelegate& handler) {
    auto found = handlers_.find(type);
    if (found == handlers_.end()) {
        return;
    }
    auto& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    // Empty lists are dropped, so the map keeps no entry for a type whose last handler has gone.
    if (list.empty()) {
        handlers_.erase(found);
    }
}

std::size_t CComponent::HandlerCount(std::uint32_t type) const {
    auto found = handlers_.find(type);
    return found == handlers_.end() ? 0 : found->second.size();
}

Rect CComponent::ScreenRect() const {
    // Sums run in 64 bits and are saturated once at the end, so deep nesting cannot wrap. Position
    // 10 in a parent at 100 with client offset 2 gives left 112; width 30 gives right 142.
    std::int64_t x = position_.x;
    std::int64_t y = position_.y;
    for (const CComponent* node = parentComponent_; node != nullptr;
         node = node->parentComponent_) {
        const Point offset = node->GetClientOffset();
        x += static_cast<std::int64_t>(node->position_.x) + offset.x;
        y += static_cast<std::int64_t>(node->position_.y) + offset.y;
    }
    return {Saturate(x), Saturate(y), Saturate(x + size_.x), Saturate(y + size_.y)};
}

CComponent* CComponent::FirstChild() const {
    return children_.empty() ? nullptr : children_.front();
}

CComponent* CComponent::NextSibling() const {
    const CComponentContainer* parent = GetParent();
    if (parent == nullptr) {
        return nullptr;
    }
    const auto& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // The first test is needed: during RemoveAllComponents a child not yet reached still names its
    // parent but is missing from the parent's list.
    return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
}

CComponent* CComponent::PreviousSibling() const {
    const CComponentContainer* parent = GetParent();
    if (parent == nullptr) {
        return nullptr;
    }
    const auto& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() || it == siblings.begin() ? nullptr : *(it - 1);
}

void CComponent::CenterInParent(const CComponentContainer* reference) {
    if (reference == nullptr) {
        reference = parentComponent_ != nullptr
                        ? static_cast<const CComponentContainer*>(parentComponent_)
                        : GetParent();
    }
    if (reference == nullptr) {
        return;
    }
    const Rect client = reference->GetClientRect();
    // The result is relative to the client area, so its left and top are not added. Client width
    // 100 and own width 40 give x = 30; swapped, x = -30 and the component overhangs both sides
    // equally.
    Move(Saturate((static_cast<std::int64_t>(client.Width()) - size_.x) / 2),
         Saturate((static_cast<std::int64_t>(client.Height()) - size_.y) / 2));
}

void CComponent::ReplaceFont(Interface::IFont* oldFont, Interface::IFont* newFont) {
    // An explicit stack replaces recursion. It starts with the children, so this component's own
    // font is left alone.
    std::vector<CComponent*> open(children_.begin(), children_.end());
    while (!open.empty()) {
        CComponent* node = open.back();
        open.pop_back();
        if (node->font_ == oldFont) {
            node->font_ = newFont;
        }
        open.insert(open.end(), node->children_.begin(), node->children_.end());
    }
}

}  // namespace Tamb::Gui
