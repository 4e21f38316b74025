// CComponent: a node of the GUI tree with geometry, caption, flags, colours, font and XML
// attributes. Concrete controls derive from it (usually through the drawable CGUIComponent) and
// override ProcessEvent, calling CComponent::ProcessEvent for everything they do not handle.
//
// Rules:
// - A component is created detached and lives in at most one parent's children list; the parent
//   owns and destroys it (see ComponentContainer.h).
// - Move, Resize, Enable and SetCaption are requests: each passes an event to ProcessEvent, whose
//   default reaction makes the change. ModifyStyle, ModifyFlags and ModifyEdge change the field
//   first and then announce it.
// - ProcessEvent: a deleted component ignores everything, a disabled one ignores mouse and key
//   events; otherwise the event is routed to the children first and the component's default
//   reaction (DefaultProcessEvent) runs when no child handled it.
// - The owner is the first component this one was ever added to; it is kept for modal checks
//   (IsRelatedTo) and forgotten when the owner dies.
// - The font is borrowed; whoever sets it keeps it alive or replaces it (ReplaceFont).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CloneFactory.h"
#include "core/Delegate.h"
#include "gui/ComponentContainer.h"
#include "gui/ComponentFlags.h"
#include "plugins/contracts/IFont.h"

namespace Tamb::Strings {
class XMLElement;
}

namespace Tamb::Gui {

using OutputDelegate = Tamb::Delegate<const COutputEvent&>;

class CComponent : public CComponentContainer,
                   public ICloneAble,
                   public EventListener<CComponentEvent> {
public:
    static constexpr int kColourCount = 34;
    static constexpr const char* kClassName = "Component";

    explicit CComponent(std::int32_t id = 0);
    CComponent(int x, int y, int width, int height, std::int32_t id = 0);
    CComponent(int x, int y, int width, int height, const std::string& caption,
               std::int32_t id = 0);
    ~CComponent() override;

    using CComponentContainer::HandleEvent;
    using CComponentContainer::ProcessEvent;
    // A component event received as a listener goes to ProcessEvent.
    bool HandleEvent(const CComponentEvent& event) override;
    using EventListener<CComponentEvent>::ProcessEvents;

    // A plain CComponent with a copy of this one's own members, without parent or children.
    std::unique_ptr<ICloneAble> Clone() const override;

    void AddComponent(CComponent* child) override;
    using CComponentContainer::AddComponent;
    bool RemoveComponent(CComponent* child) override;
    // Destroys every child at once.
    void RemoveAllComponents() override;
    bool ProcessEvent(const CComponentEvent& event) override;

    virtual CComponent* FindComponent(std::int32_t id);
    virtual bool RaiseOutput(std::uint32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                             std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    virtual bool PostOutput(std::uint32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                            std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    virtual const std::string& GetCaption() const;
    virtual std::uint32_t ModifyStyle(std::uint32_t add, std::uint32_t remove);
    virtual std::uint32_t ModifyFlags(std::uint32_t add, std::uint32_t remove);
    virtual void SetTextAlignment(std::uint32_t value);
    // Grows (or shrinks) a size by the four borders.
    virtual Point AdjustSizeForBorder(Point size, bool grow) const;
    virtual void RecalcClientRect();
    virtual void Update(float elapsedSeconds);
    virtual bool IsInsideClient(Point point) const;
    virtual bool IsMouseInside() const;
    virtual bool IsInside(Point point) const;
    virtual void Resize(int width, int height);
    virtual void SetCaption(const std::string& caption);
    virtual void SetCaption(const char* caption);
    virtual int GetBorderWidth(int side) const;
    virtual int GetBorderHeight(int side) const;
    virtual void LoadFromXML(const Strings::XMLElement& element);
    virtual void SaveToXML(Strings::XMLElement& element) const;
    virtual void SetFont(Interface::IFont* font);

    void Move(int x, int y);
    void Enable(bool enabled);
    void SetVisible(bool visible);
    std::uint32_t ModifyEdge(std::uint32_t add, std::uint32_t remove);
    bool IsVisible() const;
    // False when this or any ancestor component is disabled or deleted.
    bool IsEnabled() const;
    bool IsFocused() const { return (flags_ & Flags::kFocused) != 0; }
    bool IsDeleted() const { return (flags_ & Flags::kDeleted) != 0; }
    // Posts 0x9101 with the code, then asks the parent to delete this component.
    void RequestClose(std::int32_t code);

    int GetWidth() const { return size_.x; }
    int GetHeight() const { return size_.y; }
    Point GetSize() const { return size_; }
    Point GetPosition() const { return position_; }
    int GetX() const { return position_.x; }
    int GetY() const { return position_.y; }
    std::int32_t GetID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    std::int32_t GetHottipID() const { return hottipId_; }
    void SetHottipID(std::int32_t id) { hottipId_ = id; }
    std::uint32_t GetUserValue() const { return userValue_; }
    void SetUserValue(std::uint32_t value) { userValue_ = value; }
    std::uint32_t GetFlags() const { return flags_; }
    std::uint32_t GetEdge() const { return edge_; }
    std::uint32_t GetStyle() const { return style_; }
    std::uint32_t GetTextAlignment() const { return textAlignment_; }
    Point GetDragOrigin() const { return dragOrigin_; }
    Point GetShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(Point offset) { shadowOffset_ = offset; }
    std::uint32_t GetColour(int index) const;
    void SetColour(int index, std::uint32_t value);
    Interface::IFont* GetFont() const { return font_; }
    const std::vector<std::string>& GetLines() const { return lines_; }
    CComponent* GetParentComponent() const { return parentComponent_; }
    CComponent* GetOwner() const { return owner_; }

    // Handlers run in registration order before the listeners; a delegate is listed once.
    void AddHandler(std::uint32_t type, const OutputDelegate& handler);
    void RemoveHandler(std::uint32_t type, const OutputDelegate& handler);
    std::size_t HandlerCount(std::uint32_t type) const;

    // Breaks the text into lines that fit the rectangle's width with this component's font;
    // with measure, the rectangle becomes the size the lines take.
    void BreakLines(const std::string& text, Rect& rect, std::vector<std::string>& lines,
                    bool measure) const;
    // Is b related to a: b is a or an ancestor of a, or owns a or one of a's owners.
    static bool IsRelatedTo(const CComponent* a, const CComponent* b);

    // The outer rectangle in root coordinates: the positions and client offsets of every
    // ancestor added to this component's position.
    Rect ScreenRect() const;

    CComponent* FirstChild() const;
    CComponent* NextSibling() const;
    CComponent* PreviousSibling() const;
    // Centres this component in the reference's client area (default: the parent).
    void CenterInParent(const CComponentContainer* reference = nullptr);
    // Every descendant using the old font gets the new one.
    void ReplaceFont(Interface::IFont* oldFont, Interface::IFont* newFont);

protected:
    // The default reaction to each event code; true ends the climb.
    bool DefaultProcessEvent(const CComponentEvent& event);
    // Asks the root for the focus when this component is attached and enabled.
    void AskForFocus();
    void BreakCaption();
    // Tells ProcessEvent that style, flags or edge changed.
    void Announce(std::uint32_t type);

    std::uint32_t edge_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t userValue_ = 0;
    Point position_;
    Point dragOrigin_;
    Point shadowOffset_{1, 1};
    Point size_;
    std::uint32_t flags_ = 0;
    std::string caption_;
    std::int32_t id_ = 0;
    std::int32_t hottipId_ = -1;
    std::uint32_t textAlignment_ = Align::kCentred;
    std::array<std::uint32_t, kColourCount> colours_{};
    std::vector<std::string> lines_;
    Interface::IFont* font_ = nullptr;

private:
    friend class CComponentContainer;
    void SetOwner(CComponent* owner);
    // Marks the component deleted and raises 0x9100 unless that already happened.
    void AnnounceEnd();
    void CopyMembersTo(CComponent& copy) const;
    bool HandleDefaultMouse(const CComponentEvent& event);
    // Sets the mouse-inside flag and sends itself code 1, once.
    void EnterOnce(const CComponentEvent& event);

    CComponent* parentComponent_ = nullptr;
    CComponent* owner_ = nullptr;
    // Components whose owner this one is, so they forget it when it dies.
    std::vector<CComponent*> owned_;
    std::map<std::uint32_t, std::vector<OutputDelegate>> handlers_;
};

}  // namespace Tamb::Gui
