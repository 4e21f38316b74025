// Searches over the component tree: by ID, by point, for the next tab stop, and the relation
// test used by modal blocking. All of them walk with explicit stacks, so trees of any depth are
// searched without recursion.
#include <string>

#include "core/DebugOutput.h"
#include "gui/Component.h"
#include "gui/Coordinates.h"

namespace Tamb::Gui {

CComponent* CComponentContainer::FindById(std::int32_t id) const {
    // Each container looks at its direct children first, then searches each child's subtree
    // in list order.
    std::vector<const CComponentContainer*> open{this};
    while (!open.empty()) {
        const CComponentContainer* node = open.back();
        open.pop_back();
        for (CComponent* child : node->children_) {
            if (!child->IsDeleted() && child->GetID() == id) {
                return child;
            }
        }
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            if (!(*it)->IsDeleted()) {
                open.push_back(*it);
            }
        }
    }
    return nullptr;
}

CComponent* CComponentContainer::HitTest(Point point, bool deep, bool skipTransparent) const {
    CComponent* result = nullptr;
    const CComponentContainer* node = this;
    while (true) {
        CComponent* found = nullptr;
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            CComponent* child = *it;
            if (!child->IsVisible() ||
                (skipTransparent && (child->GetFlags() & Flags::kMouseTransparent) != 0)) {
                continue;
            }
            if (child->IsInside(Offset(point, -static_cast<std::int64_t>(child->GetX()),
                                       -static_cast<std::int64_t>(child->GetY())))) {
                found = child;
                break;
            }
        }
        if (found == nullptr) {
            return result;
        }
        result = found;
        if (!deep) {
            return result;
        }
        const Point offset = found->GetClientOffset();
        point = Offset(point, -static_cast<std::int64_t>(found->GetX()) - offset.x,
                       -static_cast<std::int64_t>(found->GetY()) - offset.y);
        node = found;
    }
}

CComponent* CComponentContainer::FindFocusable(const CComponent* after, bool reverse) const {
    // One frame per container being searched. A child that is no tab stop but enabled is
    // searched in a frame of its own; a non-null answer ends the whole search, a null one lets
    // the parent go on with its next child.
    struct Frame {
        const CComponentContainer* container;
        std::size_t step;
        bool seen;
        bool enabled;  // the container and all its ancestors are enabled
    };
    const auto isTabStop = [](const CComponent* c) {
        return (c->GetFlags() & Flags::kTabStop) != 0;
    };
    const auto childAt = [reverse](const CComponentContainer* c, std::size_t step) {
        const auto& list = c->children_;
        return reverse ? list[list.size() - 1 - step] : list[step];
    };
    // Frames are only opened for enabled children, so a child's own flags and its frame say
    // whether it is enabled without walking its ancestors again.
    const auto* self = dynamic_cast<const CComponent*>(this);
    std::vector<Frame> stack{{this, 0, false, self == nullptr || self->IsEnabled()}};
    const auto enabledIn = [](const Frame& frame, const CComponent* c) {
        return frame.enabled && (c->GetFlags() & (Flags::kDisabled | Flags::kDeleted)) == 0;
    };
    CComponent* answer = nullptr;
    bool returning = false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& children = frame.container->children_;
        if (returning) {
            returning = false;
            if (answer != nullptr) {
                return answer;
            }
            ++frame.step;  // the recursed child skips the test against `after`
            continue;
        }
        if (children.empty()) {
            answer = nullptr;
            stack.pop_back();
            returning = true;
            continue;
        }
        if (frame.step < children.size()) {
            CComponent* child = childAt(frame.container, frame.step);
            if (!child->IsVisible()) {
                ++frame.step;
                continue;
            }
            const bool enabled = enabledIn(frame, child);
            if (!isTabStop(child) && enabled) {
                stack.push_back({child, 0, false, true});
                continue;
            }
            if (isTabStop(child) && enabled && frame.seen) {
                return child;
            }
            if (child == after) {
                frame.seen = true;
            }
            ++frame.step;
            continue;
        }
        answer = nullptr;
        for (std::size_t step = 0; step < children.size(); ++step) {
            CComponent* child = childAt(frame.container, step);
            if (isTabStop(child) && child->IsVisible() && enabledIn(frame, child)) {
                answer = child;
                break;
            }
        }
        if (answer == nullptr) {
            answer = const_cast<CComponent*>(after);
        }
        stack.pop_back();
        returning = true;
    }
    return answer;
}

bool CComponent::IsRelatedTo(const CComponent* a, const CComponent* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    for (const CComponent* node = a; node != nullptr; node = node->parentComponent_) {
        if (node == b) {
            return true;
        }
    }
    // Owner chains can form loops (a component added to what it once owned); the slow walker
    // meeting the fast one ends the walk.
    const CComponent* node = a;
    const CComponent* slow = a;
    bool advanceSlow = false;
    while (node != nullptr) {
        if (b == node->owner_ ||
            (node->parentComponent_ != nullptr && b == node->parentComponent_->owner_)) {
            return true;
        }
        node = node->owner_;
        if (advanceSlow) {
            slow = slow->owner_;
        }
        advanceSlow = !advanceSlow;
        if (node != nullptr && node == slow) {
            return false;
        }
    }
    return false;
}

void CComponentContainer::DumpTree(int depth) const {
    struct Entry {
        const CComponent* component;
        int depth;
    };
    std::vector<Entry> open;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        open.push_back({*it, depth});
    }
    while (!open.empty()) {
        const Entry entry = open.back();
        open.pop_back();
        const CComponent* c = entry.component;
        const std::string indent(static_cast<std::size_t>(entry.depth) * 2, ' ');
        std::string line = indent + c->GetClassName() + " - (" + c->GetCaption() + ")";
        if (c->IsFocused()) {
            line += " Focus";
        }
        if (!c->IsEnabled()) {
            line += " Disabled";
        }
        DebugPrintText(line);
        for (auto it = c->Children().rbegin(); it != c->Children().rend(); ++it) {
            open.push_back({*it, entry.depth + 1});
        }
    }
}

}  // namespace Tamb::Gui
