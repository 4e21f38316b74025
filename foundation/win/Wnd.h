// CWnd, the window wrapper: binds an object to a window handle. The handle is captured while
// the window is being created (a creation hook takes the object from the process-wide "window
// being created" slot), or later by Attach; from then on the wrapper's window procedure routes
// the window's messages to the object's virtual WindowProc. The handle-to-object map is the
// shared window registry (WindowRegistry.h), so every module of the process finds the same
// objects.
//
// Ownership: the object never owns its window's memory, but a window it created (rather than
// attached to) is destroyed by its destructor. The object must outlive its window or detach
// first. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/win/Icons.h"
#include "platform/Gdi.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

namespace Tamb {

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Virtual operations, in slot order.
    virtual std::uint32_t GetWindowStyle() const;
    virtual std::uint32_t GetWindowExStyle() const;
    // style = (style without remove) | add; positionFlags != 0 refreshes the frame with them.
    virtual bool ModifyWindowStyle(std::uint32_t remove, std::uint32_t add,
                                   Platform::UINT positionFlags);
    virtual bool ModifyWindowExStyle(std::uint32_t remove, std::uint32_t add,
                                     Platform::UINT positionFlags);
    // The owner override, else the parent window.
    virtual Platform::HWND GetOwner() const;
    virtual void SetOwner(Platform::HWND owner);
    // True consumes the message before it is translated and dispatched.
    virtual bool PreTranslateMessage(const Platform::MSG& message);
    virtual bool Attach(Platform::HWND window);
    virtual void OnAttach();
    virtual Platform::HWND Detach();
    virtual bool CreateWnd(const char* className, const char* title, std::uint32_t style,
                           const Platform::RECT& rect, Platform::HWND parent, std::uintptr_t menu,
                           void* param);
    virtual bool DestroyWnd();
    virtual void ReservedHook12(std::intptr_t, std::intptr_t) {}
    virtual Platform::LRESULT Send(Platform::UINT message, Platform::WPARAM wParam,
                                   Platform::LPARAM lParam);
    virtual bool SetWindowPosition(Platform::HWND insertAfter, int x, int y, int width, int height,
                                   Platform::UINT flags);
    virtual void ReservedHook15(std::intptr_t, std::intptr_t) {}
    virtual bool ReservedQuery16() { return true; }
    virtual void EndModal(int result);
    virtual Platform::LRESULT OnInitDialog() { return 0; }
    virtual void ReservedHook19() {}
    virtual void ReservedHook20() {}
    virtual Platform::LRESULT WindowProc(Platform::UINT message, Platform::WPARAM wParam,
                                         Platform::LPARAM lParam);
    virtual std::intptr_t ReservedQuery22(std::intptr_t, std::intptr_t, std::intptr_t) { return 0; }
    virtual void ReservedHook23() {}
    virtual bool ReservedQuery24(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
        return true;
    }
    virtual ~CWnd();
    virtual bool ReservedQuery26() { return true; }
    // Slots 27-39: message handler hooks for derived classes; the base calls none of them.
    virtual void OnHook27() {}
    virtual void OnHook28() {}
    virtual void OnHook29() {}
    virtual void OnHook30() {}
    virtual void OnHook31() {}
    virtual void OnHook32() {}
    virtual void OnHook33() {}
    virtual void OnHook34() {}
    virtual void OnHook35() {}
    virtual void OnHook36() {}
    virtual void OnHook37() {}
    virtual void OnHook38() {}
    virtual void OnHook39() {}

    // The extended-style form of CreateWnd.
    bool CreateWndEx(std::uint32_t exStyle, const char* className, const char* title,
                     std::uint32_t style, const Platform::RECT& rect, Platform::HWND parent,
                     std::uintptr_t menu, void* param);

    // One step of the message pump: 0 on quit, -1 on error, else positive. The first wrapped
    // window from the message's window up through its parents whose PreTranslateMessage says
    // true consumes the message; otherwise it is translated and dispatched.
    static int PumpMessage();
    // Pumps until EndModal (or quit); the result EndModal stored.
    int RunModalLoop();

    // The object wrapping a window (in any module of the process); null when none.
    static CWnd* FromHandle(Platform::HWND window);
    // The wrapper's window and dialog procedures.
    static Platform::LRESULT WrapperWindowProc(Platform::HWND window, Platform::UINT message,
                                               Platform::WPARAM wParam, Platform::LPARAM lParam);
    static Platform::LRESULT WrapperDialogProc(Platform::HWND window, Platform::UINT message,
                                               Platform::WPARAM wParam, Platform::LPARAM lParam);

    // Forwards to the platform layer for this window.
    Platform::HWND GetSafeHwnd() const { return m_hWnd; }
    bool Post(Platform::UINT message, Platform::WPARAM wParam, Platform::LPARAM lParam) const;
    bool SetWindowText(const std::string& text) const;
    std::string GetWindowText() const;
    // The string resource of the user's language as the title; false when there is none.
    bool SetWindowTextFromResource(unsigned id) const;
    // Every child window's text from the string resource numbered by its id.
    void SetChildTextsFromResource() const;
    // Child windows by their id (the menu argument of their creation).
    Platform::HWND GetDlgItem(int id) const;
    bool SetDlgItemText(int id, const std::string& text) const;
    std::string GetDlgItemText(int id) const;
    Platform::LRESULT SendDlgItemMessage(int id, Platform::UINT message, Platform::WPARAM wParam,
                                         Platform::LPARAM lParam) const;
    // The icon the desktop shows for the window (transparent where the mask says so).
    bool SetIcon(const CWinUtils::CIcon& icon) const;
    bool Invalidate(bool erase = true) const;
    bool Validate() const;
    bool Update() const;
    Platform::HWND SetFocus() const;
    Platform::HWND SetCapture() const;
    bool SetForeground() const;
    bool Enable(bool enable) const;
    bool Show(int command) const;
    bool IsVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    bool Move(int x, int y, int width, int height, bool repaint = true) const;
    bool Center() const;
    Platform::RECT GetClientRect() const;
    Platform::RECT GetWindowRect() const;
    bool ClientToScreen(Platform::POINT* point) const;
    bool ScreenToClient(Platform::POINT* point) const;
    std::uintptr_t SetTimer(std::uintptr_t id, std::uint32_t intervalMs) const;
    bool KillTimer(std::uintptr_t id) const;
    Platform::HWND GetParent() const;
    Platform::HDC GetDC() const;
    int ReleaseDC(Platform::HDC dc) const;
    int MessageBox(const std::string& text, const std::string& caption, Platform::UINT type) const;

    // Libraries holding resources, recorded in the shared registry.
    static Platform::HMODULE LoadResourceModule(const std::string& name);
    static bool FreeResourceModule(Platform::HMODULE module);
    // The recorded library holding the resource, else the executable (null); the executable
    // also when neither has it.
    static Platform::HMODULE FindResourceModule(const std::string& name, const std::string& type);

    // Program start and exit: clears the shared environment variables and installs the creation
    // hook for the calling thread (once per program, by the executable).
    static bool InstallCreationHook();
    static void RemoveCreationHook();

protected:
    Platform::HWND m_hWnd = nullptr;
    Platform::HWND m_owner = nullptr;
    std::uint8_t m_subclassed = 0;
    std::uint8_t m_modal = 0;
    std::uint8_t m_dialog = 0;
    Platform::MSG m_current;
    Platform::MSG m_previous;
    int m_modalResult = 0;
    Platform::WNDPROC m_previousProc = nullptr;

private:
    static void CreationHook(int code, Platform::HWND window, Platform::CREATESTRUCT* create,
                             void* context);
};

// Installs the creation hook for its lifetime (a program's main).
class CWndCreationHookScope {
public:
    CWndCreationHookScope() { CWnd::InstallCreationHook(); }
    ~CWndCreationHookScope() { CWnd::RemoveCreationHook(); }
    CWndCreationHookScope(const CWndCreationHookScope&) = delete;
    CWndCreationHookScope& operator=(const CWndCreationHookScope&) = delete;
};

}  // namespace Tamb
