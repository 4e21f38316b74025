// The displayer's input side: device input turned into component events, keyboard focus, Tab and
// arrow-key navigation, mouse buttons split into presses and releases, and window frame sizes.
#include <cmath>
#include <cstdint>

#include "gui/Component.h"
#include "gui/Coordinates.h"
#include "gui/DeliveryScope.h"
#include "gui/display/ComponentDisplayer.h"
#include "plugins/contracts/XInput.h"

namespace Tamb::Gui {
namespace {

constexpr std::uint32_t kTabKey = Vantor::Keys::kTab;
constexpr std::uint32_t kUpKey = Vantor::Keys::kUp;
constexpr std::uint32_t kLeftKey = Vantor::Keys::kLeft;
constexpr std::uint32_t kRightKey = Vantor::Keys::kRight;
constexpr std::uint32_t kDownKey = Vantor::Keys::kDown;

// Looks at the component's own flags and not at its ancestors, so HandleFocusKeys calls it for
// each ancestor in turn.
bool IsOwnEnabled(const CComponent* component) {
    return (component->GetFlags() & (Flags::kDisabled | Flags::kDeleted)) == 0;
}

}  // namespace

// Translates one device record into a component event and hands it to ProcessEvent. The result is
// true for unknown kinds as well, and what ProcessEvent returns is dropped.
bool ComponentDisplayerBase::HandleEvent(const tInputEvent& input) {
    CComponentEvent event;
    switch (input.kind) {
        case tInputEvent::kMouseState:
            event.type = CComponentEvent::kMouseMoved;
            event.buttons = static_cast<std::uint32_t>(input.extra);
            event.point = {tInputEvent::PositionX(input.data), tInputEvent::PositionY(input.data)};
            break;
        case tInputEvent::kMouseForward:
        case tInputEvent::kMouseBack:
            event.type = CComponentEvent::kMouseDirection;
            event.param = input.kind == tInputEvent::kMouseForward ? 1 : -1;
            event.point = {tInputEvent::PositionX(input.data), tInputEvent::PositionY(input.data)};
            break;
        case tInputEvent::kKeyDown:
        case tInputEvent::kKeyUp:
            event.type = input.kind == tInputEvent::kKeyDown ? CComponentEvent::kKeyDown
                                                             : CComponentEvent::kKeyUp;
            // Key events carry the code in the low 16 bits of data, while scan keys below carry it
            // in extra.
            event.key = static_cast<std::uint32_t>(input.data) & 0xFFFF;
            event.param = input.extra;
            break;
        case tInputEvent::kScanKey:
            event.type = CComponentEvent::kScanKey;
            event.key = static_cast<std::uint32_t>(input.extra) & 0xFFFF;
            break;
        default:
            return true;
    }
    ProcessEvent(event);
    return true;
}

bool ComponentDisplayerBase::HandleEvent(const tRenderFrameEvent& event) {
    if (event.kind != tRenderFrameEvent::kFrameSized) {
        return true;
    }
    // The displayer takes the new size first, so handlers of the resize event already find it when
    // they lay themselves out.
    SetClientRect({0, 0, event.param1, event.param2});
    CComponentEvent resized;
    resized.type = CComponentEvent::kDisplayResized;
    resized.point = {event.param1, event.param2};
    DeliveryScope scope;
    // Parents before children; a handler may change the tree, so each list is copied first.
    std::vector<CComponent*> open(Children().rbegin(), Children().rend());
    // The list works as a stack filled in reverse, so the first child is popped first. With
    // children A (holding A1) and B, the order is A, A1, B. A component marked deleted is skipped
    // together with its subtree.
    while (!open.empty()) {
        CComponent* component = open.back();
        open.pop_back();
        if (component->IsDeleted()) {
            continue;
        }
        SendTo(component, resized);
        // Children are read after the component has handled the event, so those it adds in its
        // handler are reached too.
        open.insert(open.end(), component->Children().rbegin(), component->Children().rend());
    }
    return true;
}

bool ComponentDisplayerBase::ProcessEvent(const CComponentEvent& event) {
    // While input is disabled the event counts as handled, and lastButtons_ keeps its old state.
    if (!IsInputEnabled()) {
        return true;
    }
    DeliveryScope scope;
    bool handled = false;
    if (HandleFocusKeys(event, handled)) {
        return handled;
    }
    if (event.type == CComponentEvent::kMouseMoved) {
        // Presses and releases are sent out before the move event that revealed them.
        SplitMouseButtons(event);
    }
    return CComponentContainer::ProcessEvent(event);
}

// Gives the event to the focused component before the tree sees it. A true result ends the
// processing, with `handled` as the answer of ProcessEvent; false passes the event on to the
// container. A hidden focus, or a disabled, deleted or hidden ancestor, means false at once.
bool ComponentDisplayerBase::HandleFocusKeys(const CComponentEvent& event, bool& handled) {
    CComponent* focus = focus_;
    if (focus == nullptr) {
        return false;
    }
    for (const CComponent* node = focus->GetParentComponent(); node != nullptr;
         node = node->GetParentComponent()) {
        if (!IsOwnEnabled(node)) {
            return false;
        }
    }
    for (const CComponent* node = focus; node != nullptr; node = node->GetParentComponent()) {
        if (!node->IsVisible()) {
            return false;
        }
    }
    if (event.IsKeyCode()) {
        // The ancestors have passed by now, so a focus that is itself disabled swallows the key
        // instead of letting the tree have it.
        if (!focus->IsVisible() || !focus->IsEnabled()) {
            handled = true;
            return true;
        }
        if (event.type == CComponentEvent::kKeyDown && (event.key & 0xFFFF) == kTabKey) {
            const bool reverse = input_ != nullptr && input_->IsReverseTabDown();
            CComponentContainer* parent = focus->GetParent();
            CComponent* next = parent != nullptr ? parent->FindFocusable(focus, reverse) : nullptr;
            // Tab looks within the focus's parent first and then in the whole tree. If both find
            // nothing, SetFocus(nullptr) clears the focus; if the answer is the focus itself, Tab
            // is sent to it like any other key.
            if (next == nullptr) {
                next = FindFocusable(focus, reverse);
            }
            if (next != focus) {
                SetFocus(next);
                handled = true;
                return true;
            }
        }
        if (SendTo(focus, event)) {
            handled = true;
            return true;
        }
    }
    const std::uint32_t key = event.key & 0xFFFF;
    // Arrows move the focus only if the component did not take the key above. The comparison with
    // focus_ stops this when a handler has already moved the focus.
    if (event.type == CComponentEvent::kScanKey && focus_ == focus &&
        (key == kUpKey || key == kLeftKey || key == kRightKey || key == kDownKey)) {
        CComponent* next = ArrowNavigation(focus->GetParent(), focus, key);
        if (next != focus) {
            SetFocus(next);
            handled = true;
            return true;
        }
    }
    return false;
}

void ComponentDisplayerBase::SplitMouseButtons(const CComponentEvent& event) {
    const std::uint32_t old = lastButtons_;
    const std::uint32_t now = event.buttons;
    // Stored before anything is sent, so an event raised inside a handler is compared with the new
    // state and does not repeat the same press.
    lastButtons_ = now;
    // Each split event copies the position and buttons and changes the type alone. Going from left
    // held to right held sends kLeftUp, then kRightDown; a button whose state is unchanged sends
    // nothing.
    const auto send = [&](std::uint32_t code) {
        CComponentEvent split = event;
        split.type = code;
        CComponentContainer::ProcessEvent(split);
    };
    const std::uint32_t left = CComponentEvent::kLeftButton;
    const std::uint32_t right = CComponentEvent::kRightButton;
    if ((old & left) == 0 && (now & left) != 0) {
        send(CComponentEvent::kLeftDown);
    } else if ((old & left) != 0 && (now & left) == 0) {
        send(CComponentEvent::kLeftUp);
    }
    if ((old & right) == 0 && (now & right) != 0) {
        send(CComponentEvent::kRightDown);
    } else if ((old & right) != 0 && (now & right) == 0) {
        send(CComponentEvent::kRightUp);
    }
}

void ComponentDisplayerBase::SetFocus(CComponent* component) {
    if (component == focus_) {
        return;
    }
    // A component outside this tree or marked deleted could outlive the reference.
    if (component != nullptr && (component->IsDeleted() || !IsWithin(component, this))) {
        return;
    }
    DeliveryScope scope;
    CComponent* old = focus_;
    // Cleared before the handlers run, so a non-null focus_ afterwards means that a handler chose
    // another focus, and this call then gives way to it.
    focus_ = nullptr;
    if (old != nullptr) {
        old->ModifyFlags(0, Flags::kFocused);
        CComponentEvent lost;
        lost.type = CComponentEvent::kFocusLost;
        SendTo(old, lost);
        // The lost event carries the component meant to take over and the gained event below
        // carries the previous one; either is null when there is none.
        PostOutputEvent(old, old->GetID(), COutputEvent::kFocusLost,
                        reinterpret_cast<std::intptr_t>(component));
    }
    // The handlers above may have taken the new one away or set another focus.
    if (component == nullptr || focus_ != nullptr || component->IsDeleted() ||
        !IsWithin(component, this)) {
        return;
    }
    focus_ = component;
    component->ModifyFlags(Flags::kFocused, 0);
    CComponentEvent gained;
    gained.type = CComponentEvent::kFocusGained;
    SendTo(component, gained);
    PostOutputEvent(component, component->GetID(), COutputEvent::kFocusGained,
                    reinterpret_cast<std::intptr_t>(old));
}

CComponent* ComponentDisplayerBase::ArrowNavigation(const CComponentContainer* container,
                                                    CComponent* current, std::uint32_t key) const {
    if (container == nullptr || current == nullptr) {
        return current;
    }
    double target = 0.0;
    switch (key) {
        case kUpKey:
            target = 90.0;
            break;
        case kLeftKey:
            target = 180.0;
            break;
        case kDownKey:
            target = 270.0;
            break;
        default:
            break;
    }
    // Screen rectangles make centres comparable between components with different parents.
    const Rect from = current->ScreenRect();
    const std::int64_t fromX = from.left + from.Width() / 2;
    const std::int64_t fromY = from.top + from.Height() / 2;
    // A child that is no tab stop but enabled stands for the best of its own subtree; taking
    // every candidate in tree order with "strictly nearer wins" picks the same one.
    CComponent* best = current;
    // Distances are squared and never rooted, so this start value admits only centres nearer than
    // about 316 units.
    float bestDistance = 100000.0f;
    std::vector<CComponent*> open(container->Children().rbegin(), container->Children().rend());
    while (!open.empty()) {
        CComponent* child = open.back();
        open.pop_back();
        if (!child->IsVisible()) {
            continue;
        }
        const bool tabStop = (child->GetFlags() & Flags::kTabStop) != 0;
        // An enabled component that is no tab stop is searched through, while a disabled one hides
        // its whole subtree. The children of a tab stop are not searched.
        if (!tabStop) {
            if (child->IsEnabled()) {
                open.insert(open.end(), child->Children().rbegin(), child->Children().rend());
            }
            continue;
        }
        if (child == current || !child->IsEnabled()) {
            continue;
        }
        const Rect to = child->ScreenRect();
        const std::int64_t toX = to.left + to.Width() / 2;
        const std::int64_t toY = to.top + to.Height() / 2;
        const std::int64_t dx = toX - fromX;
        const std::int64_t dy = toY - fromY;
        const auto distance = static_cast<float>(dx * dx + dy * dy);
        // Screen y grows downwards, so the difference is turned round to make up 90 degrees. A
        // centre 30 to the right and 40 above gives about 53 degrees: 37 off for the up key, which
        // is accepted, and 53 off for the right key, which is refused.
        double angle = std::atan2(static_cast<double>(fromY - toY), static_cast<double>(dx)) *
                       180.0 / 3.1415925;
        while (angle < 0.0) {
            angle += 360.0;
        }
        const double off = std::fabs(angle - target);
        // The second test serves the right key, whose target is 0: a centre slightly below lies
        // at, say, 330 degrees, which is really only 30 away.
        if ((off <= 45.0 || off >= 315.0) && distance < bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace Tamb::Gui
