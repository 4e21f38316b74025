/*
 * Shows a caption under another component while the mouse is over it. SetTarget attaches follower_
 * to the target, whose events then call Show or hide the tip.
 */
#include "gui/loader/Hottip.h"

namespace Tamb::GUI {

CHottip::CHottip() {
    ModifyFlags(Gui::Flags::kHidden | Gui::Flags::kMouseTransparent, 0);
    ModifyEdge(Gui::Edge::kThin, 0);
    // Entry 5 is what PaintFrame fills with when there is no background section.
    SetColour(5, GetColour(24));  // the info background
}

// The target must not keep a pointer to follower_, which is destroyed with the tip.
CHottip::~CHottip() {
    SetTarget(nullptr);
}

void CHottip::SetTarget(CComponent* target) {
    if (target_ != nullptr) {
        target_->RemoveListener(&follower_);
    }
    target_ = target;
    if (target_ != nullptr) {
        target_->AddListener(&follower_);
    }
}

void CHottip::Show() {
    if (target_ == nullptr || GetParent() == nullptr) {
        return;
    }
    // Just below the target; the tip lives at the top of the tree.
    const Gui::Rect below = target_->ScreenRect();
    Interface::IFont* font = GetFont();
    // Without a font the tip keeps its size but is still moved and shown.
    if (font != nullptr) {
        const Gui::Point size = AdjustSizeForBorder(
            {font->TextWidth(GetCaption()) + 4, font->TextHeight("") + 2}, true);
        Resize(size.x, size.y);
    }
    Move(below.left, below.bottom);
    SetVisible(true);
}

bool CHottip::Follower::HandleEvent(const COutputEvent& event) {
    switch (event.type) {
        case COutputEvent::kMouseEntered:
            tip.Show();
            break;
        case COutputEvent::kMouseLeft:
            tip.SetVisible(false);
            break;
        // Clearing target_ directly avoids SetTarget's RemoveListener call, and the destructor
        // later finds no target to touch.
        case COutputEvent::kAboutToBeDeleted:
            // The target drops its listeners itself.
            tip.target_ = nullptr;
            tip.SetVisible(false);
            break;
        default:
            break;
    }
    return false;
}

void CHottip::Paint(Vantor::X2dRenderer& renderer) {
    DrawTextInRect(renderer, GetCaption(), GetClientRect(), Gui::Align::kCentred, GetColour(23));
}

}  // namespace Tamb::GUI
