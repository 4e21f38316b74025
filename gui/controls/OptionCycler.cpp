/*
 * Splits a caption at '|' into choices and steps an index through them. Arrow keys and button
 * presses go through Step to SetIndex, which clamps the index and posts the change. The items are
 * derived from the caption, so loading and caption events both split it again before the index is
 * used.
 */
#include "gui/controls/OptionCycler.h"

#include <algorithm>

#include "foundation/text/StringUtils.h"
#include "foundation/xml/XML.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

constexpr std::uint32_t kLeftKey = 0xCB;
constexpr std::uint32_t kRightKey = 0xCD;

// A small solid triangle with its point at (tipX, centreY), pointing left (direction -1) or
// right (+1), `size` rows high.
void Arrow(Vantor::X2dRenderer& renderer, int tipX, int centreY, int size, int direction,
           std::uint32_t colour) {
    // Size 11 gives half 5 and rows -5 to 5. Pointing left, the middle row runs from tipX to tipX
    // + 5 and the outer rows shrink to the single column tipX + 5.
    const int half = size / 2;
    for (int row = -half; row <= half; ++row) {
        renderer.DrawLine(Platform::POINT{tipX - direction * std::abs(row), centreY + row},
                          Platform::POINT{tipX - direction * half, centreY + row}, colour);
    }
}

}  // namespace

std::string COptionCycler::Current() const {
    return items_.empty() ? std::string() : items_[static_cast<std::size_t>(index_)];
}

void COptionCycler::SetIndex(int index, bool notify) {
    // The empty list is handled apart because std::clamp needs its upper bound, here -1, not to
    // lie below the lower one.
    index = items_.empty() ? 0 : std::clamp(index, 0, Count() - 1);
    if (index == index_) {
        return;
    }
    index_ = index;
    if (notify) {
        PostOutput(ControlOutput::kValueChanged, index_);
    }
}

void COptionCycler::Step(int direction) {
    // Also keeps the modulo below from dividing by zero when there are no items.
    if (items_.size() < 2) {
        return;
    }
    // Adding Count() keeps the left side from going negative: from index 0 of 3, a step back gives
    // (0 - 1 + 3) % 3 = 2.
    SetIndex((index_ + direction + Count()) % Count(), true);
}

void COptionCycler::Press(int /*byKey*/) {
    Step(1);
}

void COptionCycler::SplitItems() {
    items_.clear();
    const std::string& caption = GetCaption();
    std::size_t start = 0;
    // For "A|B", start goes 0, 2, 4 and the loop ends past size 3. The <= lets a trailing
    // separator count: "A|" gives "A" and an empty item. An empty caption gives no items.
    while (start <= caption.size() && !caption.empty()) {
        const std::size_t end = std::min(caption.find('|', start), caption.size());
        items_.push_back(caption.substr(start, end - start));
        start = end + 1;
    }
    // The choice survives a new caption where it can; index 3 with only 2 items becomes 1, and no
    // event is posted.
    index_ = items_.empty() ? 0 : std::min(index_, Count() - 1);
}

bool COptionCycler::ProcessEvent(const CComponentEvent& event) {
    const std::uint32_t key = event.key & 0xFFFF;
    // Both events of an arrow press are consumed, but only the key-down steps, so one press moves
    // one item.
    if ((event.type == CComponentEvent::kKeyDown || event.type == CComponentEvent::kScanKey) &&
        Accepts() && IsFocused() && (key == kLeftKey || key == kRightKey)) {
        if (event.type == CComponentEvent::kKeyDown) {
            Step(key == kLeftKey ? -1 : 1);
        }
        return true;
    }
    // SplitItems reads GetCaption(), so the base has to handle a caption event first.
    const bool handled = CButton::ProcessEvent(event);
    if (event.type == CComponentEvent::kSetCaption) {
        SplitItems();
    }
    return handled;
}

void COptionCycler::LoadFromXML(const Strings::XMLElement& element) {
    CButton::LoadFromXML(element);
    SplitItems();
    if (element.HasAttribute("Index")) {
        // Must follow SplitItems: with no items yet, SetIndex would turn any index into 0.
        SetIndex(static_cast<int>(Strings::ToInt(element.Attribute("Index"))));
    }
}

void COptionCycler::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    DrawBox(renderer, client, IsPressed() ? look_.faceHot : look_.face, OutlineColour());
    // The | 1 makes the size odd so the arrow has a middle row: height 16 gives 8, then 9; height
    // 20 is capped at 11.
    const int size = std::max(3, std::min(client.Height() - 8, 11)) | 1;
    const int centreY = client.top + client.Height() / 2;
    const std::uint32_t arrows = IsEnabled() ? look_.accent : look_.textDim;
    if (items_.size() > 1) {
        Arrow(renderer, client.left + 5, centreY, size, -1, arrows);
        Arrow(renderer, client.right - 6, centreY, size, 1, arrows);
    }
    // At size 11 the left arrow covers columns 5 to 10, so the text starts just beside it.
    const Rect text{client.left + size, client.top, client.right - size, client.bottom};
    DrawCaption(renderer, Current(), text, Align::kCentred,
                IsFocused() && IsEnabled() ? look_.focus : TextColour());
}

}  // namespace Tamb::Gui
