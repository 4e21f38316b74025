// Small fixtures for the GUI tests: a font of fixed-width letters, a root that keeps the focus
// as the displayer does, a component that logs what reaches it, and a listener that records
// output events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Component.h"

namespace GuiTest {

using Tamb::COutputEvent;
using Tamb::Gui::CComponent;
using Tamb::Gui::CComponentContainer;
using Tamb::Gui::CComponentEvent;
using Tamb::Gui::Point;
using Tamb::Gui::Rect;

// Every byte is `letter` pixels wide; a line is `line` pixels high.
class FixedFont : public Tamb::Interface::IFont {
public:
    explicit FixedFont(int letter = 8, int line = 10) : letter_(letter), line_(line) {}
    int TextWidth(const std::string& text) override {
        return static_cast<int>(text.size()) * letter_;
    }
    int TextHeight(const std::string& /*text*/) override { return line_; }

private:
    int letter_;
    int line_;
};

// A root that keeps the focus like the displayer: flag 0x0004 and events 49 / 48.
class FocusRoot : public CComponentContainer {
public:
    FocusRoot() { SetClientRect({0, 0, 640, 480}); }
    ~FocusRoot() override { DeleteAllComponents(false); }
    void SetFocus(CComponent* component) override {
        if (component == focus_) {
            return;
        }
        CComponent* old = focus_;
        focus_ = component;
        if (old != nullptr) {
            old->ModifyFlags(0, Tamb::Gui::Flags::kFocused);
            CComponentEvent lost;
            lost.type = CComponentEvent::kFocusLost;
            old->ProcessEvent(lost);
        }
        if (component != nullptr) {
            component->ModifyFlags(Tamb::Gui::Flags::kFocused, 0);
        }
    }
    CComponent* GetFocus() const override { return focus_; }

private:
    CComponent* focus_ = nullptr;
};

// Logs "name:code" for every event reaching ProcessEvent except the focus and field-change
// notices (48, 49, 264-266); `handles` decides its own answer (none: the default routing and
// reaction) and `hook` runs first.
class Probe : public CComponent {
public:
    Probe(std::string name, std::vector<std::string>& log, int x = 0, int y = 0, int w = 0,
          int h = 0, std::int32_t id = 0)
        : CComponent(x, y, w, h, id), name_(std::move(name)), log_(&log) {}

    bool ProcessEvent(const CComponentEvent& event) override {
        if (!IsNotice(event.type)) {
            log_->push_back(name_ + ":" + std::to_string(event.type) + Where(event));
        }
        if (hook) {
            hook(event);
        }
        if (handles) {
            return handles(event);
        }
        return CComponent::ProcessEvent(event);
    }

    std::function<void(const CComponentEvent&)> hook;
    std::function<bool(const CComponentEvent&)> handles;

private:
    static bool IsNotice(std::uint32_t type) {
        return type == CComponentEvent::kFocusGained || type == CComponentEvent::kFocusLost ||
               (type >= CComponentEvent::kStyleChanged && type <= CComponentEvent::kEdgeChanged);
    }
    static std::string Where(const CComponentEvent& event) {
        if (!event.IsMouseCode() || event.type == CComponentEvent::kMouseLeft) {
            return "";
        }
        return "@" + std::to_string(event.point.x) + "," + std::to_string(event.point.y);
    }

    std::string name_;
    std::vector<std::string>* log_;
};

// Records every output event it hears.
class OutputRecorder : public Tamb::EventListener<COutputEvent> {
public:
    bool HandleEvent(const COutputEvent& event) override {
        events.push_back(event);
        return handled;
    }
    std::vector<std::uint32_t> Types() const {
        std::vector<std::uint32_t> types;
        for (const auto& event : events) {
            types.push_back(event.type);
        }
        return types;
    }
    // The events of one type, in order.
    std::vector<COutputEvent> OfType(std::uint32_t type) const {
        std::vector<COutputEvent> found;
        for (const auto& event : events) {
            if (event.type == type) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<COutputEvent> events;
    bool handled = false;
};

inline bool Logged(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

inline CComponentEvent Mouse(std::uint32_t type, int x, int y, std::uint32_t buttons = 0) {
    CComponentEvent event;
    event.type = type;
    event.point = {x, y};
    event.buttons = buttons;
    return event;
}

inline CComponentEvent Key(std::uint32_t type, std::uint32_t key) {
    CComponentEvent event;
    event.type = type;
    event.key = key;
    return event;
}

}  // namespace GuiTest
