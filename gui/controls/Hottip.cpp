/*
 * Shows a caption near the pointer once it has rested on a target component. SetTarget subscribes
 * to the target's output events, OnTargetEvent turns them into the shared wait state, and Update
 * counts the time and then sizes, places and shows the box. Hide clears that state, so a new enter
 * or move event has to start the next wait.
 */
#include "gui/controls/Hottip.h"

#include <array>

#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

// Follow adds and removes its handlers from this one list, so each subscription has its matching
// removal.
constexpr std::array<std::uint32_t, 5> kFollowed = {
    COutputEvent::kMouseEntered, COutputEvent::kMouseMoved, COutputEvent::kMouseLeft,
    COutputEvent::kLeftButtonDown, COutputEvent::kAboutToBeDeleted};

constexpr int kPadding = 4;

}  // namespace

CHottip::CHottip(std::int32_t id) : CControl(id) {
    // Mouse-transparent so that the box does not take the pointer away from the target it
    // describes.
    flags_ |= Flags::kHidden | Flags::kMouseTransparent | Flags::kNoFocusOnClick;
}

CHottip::~CHottip() {
    Follow(false);
}

void CHottip::Follow(bool on) {
    if (target_ == nullptr) {
        return;
    }
    const auto handler = OutputDelegate::Bind<&CHottip::OnTargetEvent>(this);
    for (std::uint32_t type : kFollowed) {
        if (on) {
            target_->AddHandler(type, handler);
        } else {
            target_->RemoveHandler(type, handler);
        }
    }
}

void CHottip::SetTarget(CComponent* target) {
    // The old target must be released while target_ still points to it. Both calls do nothing on
    // null, so SetTarget(nullptr) simply detaches.
    Follow(false);
    target_ = target;
    Follow(true);
    Hide();
}

void CHottip::Hide() {
    resting_ = false;
    rested_ = 0.0f;
    SetVisible(false);
}

void CHottip::OnTargetEvent(const COutputEvent& event) {
    switch (event.type) {
        case COutputEvent::kMouseEntered:
        case COutputEvent::kMouseMoved:
            // While the tip is shown, moves neither restart the wait nor shift the box; they only
            // update pointer_.
            if (!IsVisible()) {
                resting_ = true;
                rested_ = 0.0f;
            }
            if (event.type == COutputEvent::kMouseMoved) {
                pointer_ = {static_cast<int>(event.p1), static_cast<int>(event.p2)};
            }
            break;
        case COutputEvent::kAboutToBeDeleted:
            // Follow needs target_, so the handlers come off before the pointer is cleared.
            Follow(false);
            target_ = nullptr;
            Hide();
            break;
        default:
            Hide();
            break;
    }
}

void CHottip::Update(float elapsedSeconds) {
    CControl::Update(elapsedSeconds);
    // Time is not counted while the caption is empty or the tip is already up.
    if (!resting_ || target_ == nullptr || IsVisible() || GetCaption().empty()) {
        return;
    }
    rested_ += elapsedSeconds;
    // With updates of 0.25 s the sum goes 0.25, 0.5, 0.75, so the tip appears on the third.
    if (rested_ < kRestSeconds) {
        return;
    }
    // The pointer in the root's coordinates: the target's client origin plus the pointer.
    const Rect target = target_->ScreenRect();
    const Point offset = target_->GetClientOffset();
    const int x = target.left + offset.x + pointer_.x;
    const int y = target.top + offset.y + pointer_.y;
    Interface::IFont* font = GetFont();
    // A text 50 wide gives a box 58 wide; without a font only the padding is left, 8 by 8.
    const int width = (font != nullptr ? font->TextWidth(GetCaption()) : 0) + 2 * kPadding;
    const int height = (font != nullptr ? font->TextHeight(GetCaption()) : 0) + 2 * kPadding;
    Resize(width, height);
    // A pointer at (100, 50) in the root puts the box's corner at (112, 66).
    Move(x + 12, y + 16);
    SetVisible(true);
}

void CHottip::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    DrawBox(renderer, client, look_.face, look_.focus);
    DrawCaption(renderer, GetCaption(), client, Align::kCentred, look_.text);
}

}  // namespace Tamb::Gui
