// The display pass: every visible component drawn in list order, its frame clipped to its outer
// rectangle and its content and children to its client area, both within the parent's client
// area. The clip stack saves the renderer's clip and origin around each container's children.
#include <algorithm>

#include "gui/Component.h"
#include "gui/Coordinates.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

// What a parent without client size limits: enough for any screen.
constexpr std::int64_t kUnlimited = 500000;

// Edges are 64-bit so that adding an int position and size cannot overflow; right and bottom are
// exclusive.
struct Area {
    std::int64_t left, top, right, bottom;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Disjoint areas give reversed edges: [0, 10) cut with [20, 30) becomes left 20, right 10,
    // which IsEmpty() reports as empty.
    Area Cut(const Area& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
};

}  // namespace

void ComponentDisplayerBase::PushClip(int x, int y, int width, int height, int originX,
                                      int originY) {
    // The stack keeps edges, not sizes: x 10 with width 50 is stored as left 10, right 60.
    clipStack_.push_back({x, y, Saturate(static_cast<std::int64_t>(x) + width),
                          Saturate(static_cast<std::int64_t>(y) + height)});
    originStack_.push_back({originX, originY});
}

// Restores the top entry through SetClipRect and SetOrigin, then removes it, so each call must
// pair with one earlier SaveClip or PushClip. Empty stacks leave the clip and origin as they are.
void ComponentDisplayerBase::PopClip() {
    if (!clipStack_.empty()) {
        const Rect clip = clipStack_.back();
        SetClipRect(clip.left, clip.top, clip.Width(), clip.Height());
        clipStack_.pop_back();
    }
    if (!originStack_.empty()) {
        const Point origin = originStack_.back();
        SetOrigin(origin.x, origin.y);
        originStack_.pop_back();
    }
}

void ComponentDisplayerBase::GetClip(int& x, int& y, int& width, int& height, int& originX,
                                     int& originY) const {
    x = y = width = height = originX = originY = 0;
    if (!clipStack_.empty()) {
        const Rect& clip = clipStack_.back();
        x = clip.left;
        y = clip.top;
        width = clip.Width();
        height = clip.Height();
    }
    if (!originStack_.empty()) {
        originX = originStack_.back().x;
        originY = originStack_.back().y;
    }
}

void ComponentDisplayerBase::DisplayComponents(CComponentContainer* container) {
    if (container == nullptr) {
        return;
    }
    GetDefaultFont();  // follows a renderer switch before anything is drawn
    // SaveClip pushes the clip and origin that the caller has set, and GetClip reads them back
    // from the top as the limits for the children, so the two calls must stay in this order.
    SaveClip();
    int x, y, width, height, originX, originY;
    GetClip(x, y, width, height, originX, originY);
    if (width > 0 && height > 0) {
        // The list is copied because Update or painting may change it. IsChild then drops a
        // component that has left the container before it is used, and one added meanwhile waits
        // for the next pass.
        const std::vector<CComponent*> children = container->Children();
        for (CComponent* child : children) {
            if (!container->IsChild(child)) {
                continue;
            }
            // Hidden children are updated too. Visibility is read afterwards, so Update can show
            // or hide the child for this same pass.
            child->Update(elapsed_);
            if (child->IsVisible()) {
                DrawComponent(child, originX, originY, x, y, width, height);
            }
        }
    }
    PopClip();
    SetOrigin(originX, originY);
}

void ComponentDisplayerBase::DrawComponent(CComponent* component, int originX, int originY,
                                           int clipX, int clipY, int clipWidth, int clipHeight) {
    if (component == nullptr) {
        return;
    }
    std::int64_t parentWidth = kUnlimited;
    std::int64_t parentHeight = kUnlimited;
    if (const CComponent* parent = component->GetParentComponent()) {
        const Rect client = parent->GetClientRect();
        parentWidth = client.Width();
        parentHeight = client.Height();
    }
    const Area clip{clipX, clipY, static_cast<std::int64_t>(clipX) + clipWidth,
                    static_cast<std::int64_t>(clipY) + clipHeight};
    // The parent's client area starts at the passed origin. With a clip of 0 to 800, origin x 100
    // and parent width 200, the visible part is 100 to 300; a child at x 180 with width 50 spans
    // 280 to 330, and its frame is clipped to 280 to 300.
    const Area parentArea{originX, originY, originX + parentWidth, originY + parentHeight};
    const Area visible = clip.Cut(parentArea);
    const std::int64_t left = static_cast<std::int64_t>(originX) + component->GetX();
    const std::int64_t top = static_cast<std::int64_t>(originY) + component->GetY();
    const Area outer{left, top, left + component->GetWidth(), top + component->GetHeight()};
    const Area frame = outer.Cut(visible);
    auto* drawable = dynamic_cast<CGUIComponent*>(component);
    auto* self = dynamic_cast<CGUIComponentDisplayer*>(this);
    if (!frame.IsEmpty()) {
        SetClipRect(Saturate(frame.left), Saturate(frame.top), Saturate(frame.right - frame.left),
                    Saturate(frame.bottom - frame.top));
        // The origin is the unclipped corner, so a frame cut at its left or top edge does not
        // shift its painting.
        SetOrigin(Saturate(outer.left), Saturate(outer.top));
        if (drawable != nullptr && self != nullptr) {
            drawable->PaintFrame(*self);
        }
    }
    const Point offset = component->GetClientOffset();
    const Rect clientSize = component->GetClientRect();
    const Area client{outer.left + offset.x, outer.top + offset.y,
                      outer.left + offset.x + clientSize.Width(),
                      outer.top + offset.y + clientSize.Height()};
    // The client area is cut against the parent's visible part and not against the frame, so an
    // empty frame above does not end the draw.
    const Area content = client.Cut(visible);
    if (content.IsEmpty()) {
        return;
    }
    SetClipRect(Saturate(content.left), Saturate(content.top),
                Saturate(content.right - content.left), Saturate(content.bottom - content.top));
    SetOrigin(Saturate(client.left), Saturate(client.top));
    DrawContent(component);
}

// Expects the clip and origin of the client area to be set already, since DisplayComponents saves
// them as the limits for the children. That call comes back here through DrawComponent, which
// walks the subtree with each parent painted before its children.
void CGUIComponentDisplayer::DrawContent(CComponent* component) {
    if (component == nullptr || !component->IsVisible()) {
        return;
    }
    if (auto* drawable = dynamic_cast<CGUIComponent*>(component)) {
        drawable->Paint(*this);
    }
    DisplayComponents(component);
}

void CGUIComponentDisplayer::SetClipRect(int x, int y, int width, int height) {
    if (renderer_ == nullptr) {
        return;
    }
    const std::int64_t screenWidth = renderer_->GetScreenWidth();
    const std::int64_t screenHeight = renderer_->GetScreenHeight();
    Area area{x, y, static_cast<std::int64_t>(x) + width, static_cast<std::int64_t>(y) + height};
    // An empty or wholly off-screen rectangle only raises clipEmpty_; the renderer keeps its
    // previous clip. On a screen 800 wide, x 799 still leaves one column and x 800 none.
    if (width <= 0 || height <= 0 || area.left >= screenWidth || area.top >= screenHeight ||
        area.right <= 0 || area.bottom <= 0) {
        clipEmpty_ = true;
        return;
    }
    // A rectangle at x -20 with width 100 reaches the renderer as x 0, width 80.
    area = area.Cut({0, 0, screenWidth, screenHeight});
    clipEmpty_ = false;
    Vantor::tClipRect clip;
    clip.x = Saturate(area.left);
    clip.y = Saturate(area.top);
    clip.width = Saturate(area.right - area.left);
    clip.height = Saturate(area.bottom - area.top);
    clip.mode = 0;
    clip.scale = 1.0f;
    renderer_->SetClip(clip);
}

void CGUIComponentDisplayer::SetOrigin(int x, int y) {
    if (renderer_ != nullptr) {
        renderer_->SetOrigin(Platform::POINT{x, y});
    }
}

void CGUIComponentDisplayer::SaveClip() {
    if (renderer_ == nullptr) {
        // A zero entry is pushed even without a renderer, which keeps the later PopClip paired.
        // Its zero width makes DisplayComponents skip the children, their Update included.
        PushClip(0, 0, 0, 0, 0, 0);
        return;
    }
    Vantor::tClipRect clip;
    renderer_->GetClip(clip);
    Platform::POINT origin;
    renderer_->GetOrigin(origin);
    // The clip record holds the width and height themselves.
    PushClip(clip.x, clip.y, clip.width, clip.height, origin.x, origin.y);
}

}  // namespace Tamb::Gui
