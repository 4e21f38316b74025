// Window attributes: title, visibility, position and size, full screen, family, activation,
// focus, capture, cursor and message boxes.
#include <SDL.h>

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Gdi.h"
#include "platform/MessageQueue.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/WindowState.h"

namespace Platform {
namespace {

// Implements the window calls on top of SDL2. Handles are resolved through Detail::Find into
// Window records; a record without a parent drives an SDL window, while a child is handled as a
// rectangle in its parent's coordinates. Changes go to the record or to SDL and are announced with
// SendMessage, whose handlers may destroy the window, so several functions check the handle again
// before going on. Active, focus and capture entries live in the shared table from
// Detail::Windows(), and Activate and SetFocus call each other to keep the first two consistent.
// Cursor state is kept apart and pushed to SDL by ApplyCursor.
SDL_Window* Sdl(Window* window) {
    return static_cast<SDL_Window*>(window->sdlWindow);
}

// Each coordinate is cut to 16 bits before packing, so a negative x cannot spill into the half
// that holds y: -5 becomes 0xFFFB. A receiver has to sign-extend both halves.
LPARAM PackPoint(int x, int y) {
    return MAKELPARAM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

// Climbs from handle through its parents, so a window counts as containing itself. The climb ends
// when Find has no record, which makes an unknown handle give false.
bool Contains(HWND ancestor, HWND handle) {
    for (Window* window = Detail::Find(handle); window; window = Detail::Find(handle)) {
        if (handle == ancestor) {
            return true;
        }
        handle = window->parent;
    }
    return false;
}

// The cursor shows while displayCount is 0 or more, so one hide from the initial state (-1) is
// enough to remove it. currentSet separates "never set", which leaves SDL's own cursor showing,
// from "set to null", which hides it.
struct CursorState {
    int displayCount = 0;
    HCURSOR current = nullptr;
    bool currentSet = false;
};
CursorState& Cursors() {
    static CursorState state;
    return state;
}

// Before video is ready this does nothing, but the callers have already stored their change, so
// the next call after that point applies it.
void ApplyCursor() {
    if (!Detail::VideoReady()) {
        return;
    }
    CursorState& state = Cursors();
    if (state.currentSet && state.current) {
        SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(state.current));
    }
    const bool visible = state.displayCount >= 0 && (!state.currentSet || state.current);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

namespace Detail {

// Moves activation and tells both sides: the previous window hears of its loss before the table
// changes, and the new one hears of its gain after. WM_ACTIVATEAPP is sent only when activation
// starts from no window or ends with none, not when it passes between two windows.
void Activate(HWND handle, bool active) {
    WindowTable& table = Windows();
    if (active) {
        // Also ends the mutual recursion with SetFocus, which activates a top-level window that is
        // not yet active.
        if (table.active == handle || !Find(handle)) {
            return;
        }
        const HWND previous = table.active;
        if (previous) {
            SendMessage(previous, WM_NCACTIVATE, 0, 0);
            SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
        }
        // Stored before the activation messages, so a handler that asks for the active window, or
        // sets the focus inside this one, finds it active already.
        table.active = handle;
        if (!previous) {
            SendMessage(handle, WM_ACTIVATEAPP, 1, 0);
        }
        SendMessage(handle, WM_NCACTIVATE, 1, 0);
        SendMessage(handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
        // A WM_ACTIVATE handler may already have focused a child. That choice is kept; the window
        // itself takes the focus only when the focus lies outside it.
        if (!Contains(handle, table.focus)) {
            SetFocus(handle);
        }
        return;
    }
    // A loss reported late, after another window has become active, must not clear that other
    // window's activation.
    if (table.active != handle) {
        return;
    }
    SendMessage(handle, WM_NCACTIVATE, 0, 0);
    SendMessage(handle, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(handle, WM_ACTIVATEAPP, 0, 0);
    table.active = nullptr;
    if (table.focus && Contains(handle, table.focus)) {
        // The entry is cleared before the message goes out, so a WM_KILLFOCUS handler that calls
        // GetFocus gets null; the copy keeps the address for the message.
        const HWND focus = table.focus;
        table.focus = nullptr;
        SendMessage(focus, WM_KILLFOCUS, 0, 0);
    }
}

}  // namespace Detail

bool SetWindowText(HWND handle, const std::string& text) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    window->title = text;
    // Children have a title only in their record. SDL expects UTF-8, while the record keeps the
    // Latin-1 text that GetWindowText returns.
    if (!window->parent) {
        SDL_SetWindowTitle(Sdl(window), Latin1ToUtf8(text).c_str());
    }
    return true;
}

std::string GetWindowText(HWND handle) {
    Window* window = Detail::Find(handle);
    return window ? window->title : std::string();
}

std::string GetClassName(HWND handle) {
    Window* window = Detail::Find(handle);
    return window ? window->windowClass->name : std::string();
}

// Returns the visibility before the call, not success, so false means either "was hidden" or "no
// such window".
bool ShowWindow(HWND handle, int command) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    const bool wasVisible = window->visible;
    const bool show = command != SW_HIDE;
    // Sent only on a real change and before the flag is switched, so the handler still sees the
    // old visibility.
    if (show != wasVisible) {
        SendMessage(handle, WM_SHOWWINDOW, show ? 1 : 0, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, which would leave the old
        // pointer dangling.
        window = Detail::Find(handle);
        if (!window) {
            return wasVisible;
        }
        window->visible = show;
    }
    // For a child every command except SW_HIDE means plain showing. The area it covers is
    // repainted through the parent in both directions.
    if (window->parent) {
        InvalidateRect(window->parent, &window->rect, true);
        // Keyboard input would otherwise keep going to a window inside the hidden branch.
        if (!show && Contains(handle, Detail::Windows().focus)) {
            SetFocus(window->parent);
        }
        return wasVisible;
    }
    SDL_Window* sdl = Sdl(window);
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(sdl);
            Detail::Activate(handle, false);
            break;
        // These commands leave the active window entry alone; any change comes later with SDL's
        // focus events.
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            SDL_ShowWindow(sdl);
            SDL_MinimizeWindow(sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(sdl);
            SDL_MaximizeWindow(sdl);
            Detail::Activate(handle, true);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(sdl);
            SDL_RestoreWindow(sdl);
            Detail::Activate(handle, true);
            break;
        // Unlike the default case, these show the window without calling Activate.
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            SDL_ShowWindow(sdl);
            break;
        default:
            SDL_ShowWindow(sdl);
            // As on the original platform, showing a window activates it; headless drivers
            // report no focus of their own.
            Detail::Activate(handle, true);
            break;
    }
    if (show && !wasVisible) {
        InvalidateRect(handle, nullptr, true);
    }
    return wasVisible;
}

// A window counts as visible only if it and each ancestor are. True is returned only on reaching a
// window without a parent, so a chain that breaks off gives false.
bool IsWindowVisible(HWND handle) {
    for (Window* window = Detail::Find(handle); window; window = Detail::Find(window->parent)) {
        if (!window->visible) {
            return false;
        }
        if (!window->parent) {
            return true;
        }
    }
    return false;
}

// Asks SDL for the live flag instead of using the record's minimized field, which changes only
// when the event is processed. Children are never iconic.
bool IsIconic(HWND handle) {
    Window* window = Detail::Find(handle);
    return window && !window->parent && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_MINIMIZED);
}

bool IsZoomed(HWND handle) {
    Window* window = Detail::Find(handle);
    return window && !window->parent && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_MAXIMIZED);
}

// Returns whether the window was disabled before, so false covers both an enabled window and an
// unknown handle. WM_ENABLE is sent only on a change.
bool EnableWindow(HWND handle, bool enable) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    const bool wasDisabled = !window->enabled;
    if (window->enabled != enable) {
        window->enabled = enable;
        SendMessage(handle, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(HWND handle) {
    Window* window = Detail::Find(handle);
    return window && window->enabled;
}

// x and y are parent coordinates for a child and screen coordinates for a top-level window.
// Geometry is applied first, then WM_MOVE and WM_SIZE are sent, then showing or hiding is done;
// the stacking argument is ignored.
bool SetWindowPos(HWND handle, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    RECT before;
    GetWindowRect(handle, &before);
    // GetWindowRect answers in screen coordinates, so a child's corner is brought back to its
    // parent's: with the parent at 300 and the child at 340, left becomes 40 and can be compared
    // with x. Only left and top are used afterwards.
    if (window->parent) {
        POINT origin{0, 0};
        ClientToScreen(window->parent, &origin);
        before.left -= origin.x;
        before.top -= origin.y;
    }
    const bool move = !(flags & SWP_NOMOVE) && (x != before.left || y != before.top);
    const bool size =
        !(flags & SWP_NOSIZE) && (width != window->rect.Width() || height != window->rect.Height());
    // Keeps the stored rectangle from turning inside out when a caller passes a negative size.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (window->parent) {
        const RECT old = window->rect;
        if (move) {
            // The far edges are set first because Width() and Height() depend on the old near
            // edges. For a span of 10 to 110 moved to 50, right becomes 150; with left changed
            // first, the width would read 60 and the window would shrink.
            window->rect.right = x + window->rect.Width();
            window->rect.bottom = y + window->rect.Height();
            window->rect.left = x;
            window->rect.top = y;
        }
        if (size) {
            window->rect.right = window->rect.left + width;
            window->rect.bottom = window->rect.top + height;
        }
        if ((move || size) && !(flags & SWP_NOREDRAW)) {
            // The parent repaints the area the child used to cover, and the child repaints itself
            // at its new place.
            InvalidateRect(window->parent, &old, true);
            InvalidateRect(handle, nullptr, true);
        }
    } else {
        // The new position is not written to rect: ClientToScreen asks SDL where a top-level
        // window is.
        if (move) {
            SDL_SetWindowPosition(Sdl(window), x, y);
        }
        if (size) {
            window->rect.right = window->rect.left + width;
            window->rect.bottom = window->rect.top + height;
            // SDL refuses sizes below 1, so the record may hold 0 while the SDL window is one
            // pixel wide or high.
            SDL_SetWindowSize(Sdl(window), std::max(width, 1), std::max(height, 1));
            if (!(flags & SWP_NOREDRAW)) {
                InvalidateRect(handle, nullptr, true);
            }
        }
    }
    if (move) {
        SendMessage(handle, WM_MOVE, 0, PackPoint(x, y));
    }
    // The WM_MOVE handler may have destroyed the window; the same check guards the steps below.
    if (size && IsWindow(handle)) {
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, PackPoint(width, height));
    }
    if ((flags & SWP_SHOWWINDOW) && IsWindow(handle)) {
        ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_HIDEWINDOW) && IsWindow(handle)) {
        ShowWindow(handle, SW_HIDE);
    }
    return true;
}

bool MoveWindow(HWND handle, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Centres in the parent's client area or, for a top-level window, on the screen. An 800-wide
// window on a 1920-wide screen lands at x = 560; a window larger than the area gets a negative
// position.
bool CenterWindow(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    int areaWidth = 0;
    int areaHeight = 0;
    if (window->parent) {
        RECT client;
        GetClientRect(window->parent, &client);
        areaWidth = client.right;
        areaHeight = client.bottom;
    } else {
        areaWidth = GetSystemMetrics(SM_CXSCREEN);
        areaHeight = GetSystemMetrics(SM_CYSCREEN);
    }
    return SetWindowPos(handle, nullptr, (areaWidth - window->rect.Width()) / 2,
                        (areaHeight - window->rect.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The origin is always 0,0, and the size equals that of GetWindowRect because no frame is counted
// in either.
bool GetClientRect(HWND handle, RECT* rect) {
    Window* window = Detail::Find(handle);
    if (!window || !rect) {
        return false;
    }
    *rect = RECT{0, 0, window->rect.Width(), window->rect.Height()};
    return true;
}

bool GetWindowRect(HWND handle, RECT* rect) {
    Window* window = Detail::Find(handle);
    if (!window || !rect) {
        return false;
    }
    POINT origin{0, 0};
    ClientToScreen(handle, &origin);
    *rect =
        RECT{origin.x, origin.y, origin.x + window->rect.Width(), origin.y + window->rect.Height()};
    return true;
}

// Adds in place: the SDL position of the top-level window plus the offset of handle inside it.
// With the top-level at 100 and a child offset of 20, client x 5 becomes 125.
bool ClientToScreen(HWND handle, POINT* point) {
    Window* window = Detail::Find(handle);
    if (!window || !point) {
        return false;
    }
    const HWND top = Detail::TopLevelOf(handle);
    const POINT offset = Detail::OffsetInTopLevel(handle);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(Detail::SdlWindowOf(top), &x, &y);
    point->x += x + offset.x;
    point->y += y + offset.y;
    return true;
}

// Converts the client origin to screen coordinates and subtracts it. On failure the point is left
// unchanged.
bool ScreenToClient(HWND handle, POINT* point) {
    POINT origin{0, 0};
    if (!point || !ClientToScreen(handle, &origin)) {
        return false;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

// The rectangle stays as it is, in line with window and client sizes being equal here.
bool AdjustWindowRectEx(RECT* rect, std::uint32_t, bool, std::uint32_t) {
    return rect != nullptr;
}

// Only the two screen sizes are answered, from display 0. Any other index, or a failure to start
// video or read the mode, gives 0.
int GetSystemMetrics(int index) {
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !Detail::EnsureVideo()) {
        return 0;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

// Works on top-level windows only, and asking for the current state succeeds without doing
// anything.
bool SetFullScreen(HWND handle, bool on) {
    Window* window = Detail::Find(handle);
    if (!window || window->parent) {
        return false;
    }
    if (window->fullScreen == on) {
        return true;
    }
    if (on) {
        // Saved before SDL changes the window, because the windowed size is needed again on the
        // way back.
        window->restoreRect = window->rect;
    }
    if (SDL_SetWindowFullscreen(Sdl(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    window->fullScreen = on;
    if (!on) {
        // Only the saved size is applied; the position is left to SDL.
        SDL_SetWindowSize(Sdl(window), std::max(window->restoreRect.Width(), 1),
                          std::max(window->restoreRect.Height(), 1));
    }
    int width = 0;
    int height = 0;
    // The size is read back since SDL may not have granted what was asked. WM_SIZE goes out only
    // if NoteClientSize returns true.
    SDL_GetWindowSize(Sdl(window), &width, &height);
    if (Detail::NoteClientSize(handle, width, height)) {
        InvalidateRect(handle, nullptr, true);
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, PackPoint(width, height));
    }
    return true;
}

bool IsFullScreen(HWND handle) {
    Window* window = Detail::Find(handle);
    return window && window->fullScreen;
}

// A window without a parent answers with its owner, which may be null.
HWND GetParent(HWND handle) {
    Window* window = Detail::Find(handle);
    return window ? (window->parent ? window->parent : window->owner) : nullptr;
}

HWND GetTopLevelWindow(HWND handle) {
    return Detail::TopLevelOf(handle);
}

// Returns a copy made under the lock, so callers can loop over it while windows come and go. A
// handle in it may be stale by the time it is used.
std::vector<HWND> EnumTopLevelWindows() {
    auto& table = Detail::Windows();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.topLevel;
}

std::vector<HWND> EnumChildWindows(HWND parent) {
    Window* window = Detail::Find(parent);
    return window ? window->children : std::vector<HWND>();
}

// A null class name or title matches anything. Class names are compared without regard to case,
// titles exactly, and the first match in table order wins; children are not searched.
HWND FindWindow(const char* className, const char* title) {
    for (HWND handle : EnumTopLevelWindows()) {
        Window* window = Detail::Find(handle);
        if (!window) {
            continue;
        }
        if (className && strcasecmp(window->windowClass->name.c_str(), className) != 0) {
            continue;
        }
        if (title && window->title != title) {
            continue;
        }
        return handle;
    }
    return nullptr;
}

// Returns the focus window from before the call, or null for an invalid handle. Passing null
// clears the focus.
HWND SetFocus(HWND handle) {
    auto& table = Detail::Windows();
    const HWND previous = table.focus;
    if (handle && !IsWindow(handle)) {
        return nullptr;
    }
    if (handle == previous) {
        return previous;
    }
    if (handle) {
        const HWND top = Detail::TopLevelOf(handle);
        // Focus may only sit in the active top-level window, so that one is activated first. If
        // this already put the focus on handle, the messages have been sent and nothing is left to
        // do.
        if (table.active != top) {
            Detail::Activate(top, true);  // sets the focus to the top-level window
            if (table.focus == handle) {
                return previous;
            }
        }
    }
    // Read again because Activate may have moved the focus; the window losing it now can differ
    // from previous, which is still what the caller gets.
    const HWND old = table.focus;
    table.focus = handle;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    // A WM_KILLFOCUS handler may have moved the focus elsewhere, in which case handle must not be
    // told that it has it.
    if (handle && table.focus == handle) {
        SendMessage(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return previous;
}

HWND GetFocus() {
    return Detail::Windows().focus;
}

HWND GetActiveWindow() {
    return Detail::Windows().active;
}

HWND GetForegroundWindow() {
    return Detail::Windows().active;
}

// Activates at once instead of waiting for SDL's focus event; when that event arrives, Activate
// finds the window active and returns.
bool SetForegroundWindow(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    const HWND top = Detail::TopLevelOf(handle);
    SDL_RaiseWindow(Detail::SdlWindowOf(top));
    Detail::Activate(top, true);
    return true;
}

// SDL's capture keeps mouse events coming while the pointer is outside the window; the table entry
// decides which window receives them. An invalid handle leaves the current capture in place.
HWND SetCapture(HWND handle) {
    auto& table = Detail::Windows();
    const HWND previous = table.capture;
    if (!IsWindow(handle)) {
        return previous;
    }
    table.capture = handle;
    SDL_CaptureMouse(SDL_TRUE);
    if (previous && previous != handle) {
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
    return previous;
}

bool ReleaseCapture() {
    auto& table = Detail::Windows();
    const HWND previous = table.capture;
    // Cleared before WM_CAPTURECHANGED is sent, so a handler that calls ReleaseCapture again finds
    // no owner and sends no second message.
    table.capture = nullptr;
    if (Detail::VideoReady()) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (previous) {
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return true;
}

HWND GetCapture() {
    return Detail::Windows().capture;
}

// Calls nest: two hides from 0 give -2, and two shows are needed before the cursor appears again.
int ShowCursor(bool show) {
    CursorState& state = Cursors();
    state.displayCount += show ? 1 : -1;
    ApplyCursor();
    return state.displayCount;
}

// Each cursor is created once and then shared from the cache, so callers must not free it. Unknown
// ids give null, and a failed creation is not cached, so a later call tries again.
HCURSOR LoadCursor(int id) {
    static std::map<int, SDL_Cursor*> cursors;
    if (!Detail::EnsureVideo()) {
        return nullptr;
    }
    auto it = cursors.find(id);
    if (it != cursors.end()) {
        return reinterpret_cast<HCURSOR>(it->second);
    }
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    switch (id) {
        case IDC_ARROW:
            break;
        case IDC_IBEAM:
            kind = SDL_SYSTEM_CURSOR_IBEAM;
            break;
        case IDC_WAIT:
            kind = SDL_SYSTEM_CURSOR_WAIT;
            break;
        case IDC_CROSS:
            kind = SDL_SYSTEM_CURSOR_CROSSHAIR;
            break;
        case IDC_SIZEALL:
            kind = SDL_SYSTEM_CURSOR_SIZEALL;
            break;
        case IDC_HAND:
            kind = SDL_SYSTEM_CURSOR_HAND;
            break;
        default:
            return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateSystemCursor(kind);
    if (!cursor) {
        return nullptr;
    }
    cursors[id] = cursor;
    return reinterpret_cast<HCURSOR>(cursor);
}

HCURSOR SetCursor(HCURSOR cursor) {
    CursorState& state = Cursors();
    const HCURSOR previous = state.current;
    state.current = cursor;
    state.currentSet = true;
    ApplyCursor();
    return previous;
}

bool GetCursorPos(POINT* point) {
    if (!point || !Detail::VideoReady()) {
        return false;
    }
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return true;
}

// SDL delivers text events only while text input is on, so WM_CHAR from typed text depends on this
// switch.
void EnableTextInput(bool on) {
    if (!Detail::EnsureVideo()) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// The answer is IDOK in all cases. If SDL fails to show the box, the text falls through to stderr,
// just as it does without a visible video driver.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    const char* driver = Detail::VideoReady() ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool headless =
        !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (!headless) {
        const Uint32 flags =
            (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, Latin1ToUtf8(caption).c_str(),
                                     Latin1ToUtf8(text).c_str(),
                                     Detail::SdlWindowOf(Detail::TopLevelOf(owner))) == 0) {
            return IDOK;
        }
    }
    // Nobody could see a box: the text goes where a user running headless looks.
    std::fprintf(stderr, "%s: %s\n", Latin1ToUtf8(caption).c_str(), Latin1ToUtf8(text).c_str());
    return IDOK;
}

}  // namespace Platform
