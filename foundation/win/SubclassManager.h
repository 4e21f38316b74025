// The subclass manager ("SubclassManager"): an ordered chain of named window-procedure
// handlers for the main window, through which plug-ins see and filter its messages before the
// application does.
//
// The newest handler is called first; a handler passes a message on with CallNext. The
// application registers its own procedure first, so it is last in the chain. Handlers are not
// owned: whoever adds one removes it before its object dies.
#pragma once

#include <string>
#include <vector>

#include "core/Service.h"
#include "platform/Types.h"

namespace Tamb {

// An object and a member function taking (window, message, wParam, lParam).
class SubclassDelegate {
public:
    using Function = Platform::LRESULT (*)(void* object, Platform::HWND window,
                                           Platform::UINT message, Platform::WPARAM wParam,
                                           Platform::LPARAM lParam);

    SubclassDelegate() = default;
    SubclassDelegate(void* object, Function function) : object_(object), function_(function) {}

    // SubclassDelegate::Bind<&CMyPlugin::OnMessage>(this)
    template <auto Method, class T>
    static SubclassDelegate Bind(T* object) {
        return SubclassDelegate(
            object,
            [](void* target, Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
               Platform::LPARAM lParam) -> Platform::LRESULT {
                return (static_cast<T*>(target)->*Method)(window, message, wParam, lParam);
            });
    }

    explicit operator bool() const { return function_ != nullptr; }
    Platform::LRESULT operator()(Platform::HWND window, Platform::UINT message,
                                 Platform::WPARAM wParam, Platform::LPARAM lParam) const {
        return function_ != nullptr ? function_(object_, window, message, wParam, lParam) : 0;
    }

private:
    void* object_ = nullptr;
    Function function_ = nullptr;
};

class ISubclassManager : public Tamb::Service::Service {
public:
    // A handler of an existing name keeps its place and gets the new delegate.
    virtual bool AddSubclass(const std::string& name, const SubclassDelegate& delegate) = 0;
    virtual bool RemoveSubclass(const std::string& name) = 0;
    virtual bool IsEmpty() const = 0;
    // Calls the first handler (the default window procedure when there is none).
    virtual Platform::LRESULT Dispatch(Platform::HWND window, Platform::UINT message,
                                       Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
    // Called by a handler: passes the message to the handler after it.
    virtual Platform::LRESULT CallNext(Platform::HWND window, Platform::UINT message,
                                       Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
};

class CSubclassManager : public ISubclassManager {
public:
    bool AddSubclass(const std::string& name, const SubclassDelegate& delegate) override;
    bool RemoveSubclass(const std::string& name) override;
    bool IsEmpty() const override { return handlers_.empty(); }
    Platform::LRESULT Dispatch(Platform::HWND window, Platform::UINT message,
                               Platform::WPARAM wParam, Platform::LPARAM lParam) override;
    Platform::LRESULT CallNext(Platform::HWND window, Platform::UINT message,
                               Platform::WPARAM wParam, Platform::LPARAM lParam) override;

private:
    struct Handler {
        SubclassDelegate delegate;
        std::string name;
    };
    // A copy of the named handler's delegate, so a handler that removes itself stays safe.
    bool FindDelegate(const std::string& name, SubclassDelegate* delegate) const;

    std::vector<Handler> handlers_;     // calling order, newest first
    std::vector<std::string> current_;  // handlers whose calls are in progress, innermost last
};

}  // namespace Tamb
