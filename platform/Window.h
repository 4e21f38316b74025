// Windows of the platform layer. A top-level window is an SDL window; a child window
// (WS_CHILD) is a rectangle of our own inside its parent. Every window has a window procedure
// taking (window, message, wParam, lParam); creation sends WM_NCCREATE and WM_CREATE with a
// CREATESTRUCT carrying the creation parameter, after the thread's creation hooks have seen the
// new handle (so a window wrapper can capture it). Destruction sends WM_DESTROY and then
// WM_NCDESTROY (children first) and frees the handle; every operation checks its handle, so a
// stale handle is a failure, never a crash.
//
// Windows are created and used on one thread (the main thread, which also owns SDL's events).
// Text is ISO-8859-1, as everywhere in the engine; the layer converts to UTF-8 for SDL.
// Sizes are client sizes: the window manager owns the frame, so AdjustWindowRectEx changes
// nothing.
//
// Plug-in libraries carry their own copy of this layer's tables: they must not call these
// functions with the engine's windows; NativeWindow.h is their way to the SDL window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Types.h"

namespace Platform {

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASS {
    std::string className;
    WNDPROC lpfnWndProc = nullptr;
    std::uint32_t style = 0;     // CS_*
    HCURSOR hCursor = nullptr;   // cursor shown over the client area, none: keep the current
    bool hasBackground = false;  // WM_ERASEBKGND by default fills with the background colour
    COLORREF background = RGB(255, 255, 255);
};

// False when the name is empty, has no procedure, or is registered already.
bool RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const std::string& className);

// Creates a window of a registered class; null on failure (unknown class, SDL failure, or
// WM_NCCREATE / WM_CREATE refusing). x/y/width/height may be CW_USEDEFAULT. menu is kept as the
// window's id (GWLP_ID). param reaches WM_NCCREATE/WM_CREATE as CREATESTRUCT::lpCreateParams.
HWND CreateWindowEx(std::uint32_t exStyle, const char* className, const char* title,
                    std::uint32_t style, int x, int y, int width, int height, HWND parent,
                    std::uintptr_t menu, void* instance, void* param);
inline HWND CreateWindow(const char* className, const char* title, std::uint32_t style, int x,
                         int y, int width, int height, HWND parent, std::uintptr_t menu,
                         void* instance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance,
                          param);
}
// Why the calling thread's last CreateWindowEx returned null, in words ("" after a success).
std::string CreateWindowFault();
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);

// Default processing of the messages the engine relies on (WM_CLOSE destroys the window,
// WM_PAINT validates, WM_NCCREATE accepts, WM_SETTEXT/WM_GETTEXT handle the title,
// WM_SETCURSOR shows the class cursor in the client area, WM_ERASEBKGND fills the class
// background, WM_NCHITTEST answers HTCLIENT inside the window); everything else gives 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GWLP_WNDPROC, GWLP_USERDATA, GWLP_ID, GWL_STYLE, GWL_EXSTYLE; 0 for a bad handle or index.
// Setting returns the previous value.
std::intptr_t GetWindowLongPtr(HWND window, int index);
std::intptr_t SetWindowLongPtr(HWND window, int index, std::intptr_t value);
WNDPROC GetWindowProc(HWND window);
WNDPROC SetWindowProc(HWND window, WNDPROC procedure);  // returns the previous procedure

// Creation hooks of the calling thread, called with HCBT_CREATEWND after the handle exists and
// before WM_NCCREATE, and with HCBT_DESTROYWND before WM_DESTROY. `create` is null for the
// latter. Hooks run newest first; each sees every creation.
using CreationHook = void (*)(int code, HWND window, CREATESTRUCT* create, void* context);
using HookId = std::uint32_t;  // 0 = none
HookId AddCreationHook(CreationHook hook, void* context);
bool RemoveCreationHook(HookId id);

// Title text (ISO-8859-1).
bool SetWindowText(HWND window, const std::string& text);
std::string GetWindowText(HWND window);
std::string GetClassName(HWND window);

// SW_*; returns whether the window was visible before.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
bool EnableWindow(HWND window, bool enable);  // returns whether it was disabled before
bool IsWindowEnabled(HWND window);

// Positions: top-level windows in screen coordinates, children in their parent's client
// coordinates. A size change sends WM_SIZE, a move WM_MOVE.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Centres a top-level window on the screen, a child over its parent's client area.
bool CenterWindow(HWND window);
bool GetClientRect(HWND window, RECT* rect);
bool GetWindowRect(HWND window, RECT* rect);  // screen coordinates
bool ClientToScreen(HWND window, POINT* point);
bool ScreenToClient(HWND window, POINT* point);
bool AdjustWindowRectEx(RECT* rect, std::uint32_t style, bool menu, std::uint32_t exStyle);
int GetSystemMetrics(int index);  // SM_CXSCREEN, SM_CYSCREEN: the desktop of the first display

// SDL's software drawing (the GDI stand-in, a software renderer) stays off OpenGL where the
// video driver can show window surfaces itself. Called when video starts; the basic renderer
// calls it too, so it never starts a GPU driver whoever hosts it. Needs video started.
void KeepSoftwareDrawingOffGL();

// Desktop full screen (borderless, no video-mode change) for top-level windows; leaving it
// restores the earlier size.
bool SetFullScreen(HWND window, bool on);
bool IsFullScreen(HWND window);

HWND GetParent(HWND window);
HWND GetTopLevelWindow(HWND window);  // the window itself when it is top-level
std::vector<HWND> EnumTopLevelWindows();
std::vector<HWND> EnumChildWindows(HWND parent);  // direct children, in creation order
// First top-level window of that class and title; either may be null to match any.
HWND FindWindow(const char* className, const char* title);

// Focus (keyboard messages), activation and capture (mouse messages go to the capture window).
HWND SetFocus(HWND window);  // returns the previous focus window
HWND GetFocus();
HWND GetActiveWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND window);
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// Cursor: ShowCursor keeps a display counter as the original does (shown while >= 0).
int ShowCursor(bool show);
HCURSOR LoadCursor(int id);         // IDC_*; standard cursors live for the whole process
HCURSOR SetCursor(HCURSOR cursor);  // null hides it; returns the previous cursor
bool GetCursorPos(POINT* point);

// Text input (WM_CHAR from SDL's text events) is on by default; turn it off while no text is
// wanted so that keys do not produce characters.
void EnableTextInput(bool on);

// Shows a message box (a simple one through SDL; only logged under the headless drivers).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr int IDOK = 1;
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace Platform
