// The subclass chain (see SubclassManager.h).
#include "foundation/win/SubclassManager.h"

#include "core/DebugOutput.h"
#include "platform/Window.h"

namespace Tamb {

// Names are unique in the chain; CallNext depends on this, because it finds its place by name.
bool CSubclassManager::AddSubclass(const std::string& name, const SubclassDelegate& delegate) {
    for (Handler& handler : handlers_) {
        if (handler.name == name) {
            handler.delegate = delegate;
            return true;
        }
    }
    // Inserting can move every stored handler, so no reference or iterator into the list may be
    // kept across a handler call. Dispatch and CallNext keep copies of names and delegates
    // instead.
    handlers_.insert(handlers_.begin(), Handler{delegate, name});
    return true;
}

// Removing an unknown name also succeeds. A running handler that removes itself should call
// CallNext first: afterwards its name is no longer found and CallNext returns 0.
bool CSubclassManager::RemoveSubclass(const std::string& name) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->name == name) {
            handlers_.erase(it);
            break;
        }
    }
    return true;
}

// When the name is missing the output stays untouched; CallNext passes in an empty delegate, which
// returns 0 when called.
bool CSubclassManager::FindDelegate(const std::string& name, SubclassDelegate* delegate) const {
    for (const Handler& handler : handlers_) {
        if (handler.name == name) {
            *delegate = handler.delegate;
            return true;
        }
    }
    return false;
}

Platform::LRESULT CSubclassManager::Dispatch(Platform::HWND window, Platform::UINT message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam) {
    if (handlers_.empty()) {
        return Platform::DefWindowProc(window, message, wParam, lParam);
    }
    // A handler may cause another message to be dispatched before it returns, so calls nest. Each
    // level adds one name and takes it off again, which the comparison with this depth checks.
    const std::size_t depth = current_.size();
    const SubclassDelegate first = handlers_.front().delegate;
    current_.push_back(handlers_.front().name);
    const Platform::LRESULT result = first(window, message, wParam, lParam);
    if (!current_.empty()) {
        current_.pop_back();
    }
    if (current_.size() != depth) {
        DebugError("CSubclassManager: Handler list size corrupted!");
    }
    return result;
}

// The innermost name marks the caller's place. With handlers A and B, Dispatch pushes A; CallNext
// from A overwrites it with B, calls B, then puts A back, so one message takes one entry however
// long the chain is.
Platform::LRESULT CSubclassManager::CallNext(Platform::HWND window, Platform::UINT message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam) {
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (current_.empty()) {
            DebugError("SubclassManager: Ran out of current handlers! This should never happen!");
            return 0;
        }
        if (handlers_[i].name != current_.back()) {
            continue;
        }
        // The last handler's successor is the default procedure, which needs no entry of its own.
        if (i + 1 == handlers_.size()) {
            return Platform::DefWindowProc(window, message, wParam, lParam);
        }
        // The name must be copied before it is overwritten; restoring it lets a handler call
        // CallNext again for the same message.
        const std::string previous = current_.back();
        current_.back() = handlers_[i + 1].name;
        SubclassDelegate next;
        FindDelegate(current_.back(), &next);
        const Platform::LRESULT result = next(window, message, wParam, lParam);
        // The caller's handler is current again once the next one returns.
        if (!current_.empty()) {
            current_.back() = previous;
        }
        return result;
    }
    DebugError("SubclassManager: Callnext - List is empty! This should never happen!");
    return 0;
}

}  // namespace Tamb
