// Window classes, creation and destruction, window procedures and creation hooks.
#include "platform/Window.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

#include "platform/Gdi.h"
#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

namespace Platform {
namespace {

// Software GL drivers allocate and free multi-megabyte buffers every frame. With glibc's
// adaptive threshold those end up in the brk heap, which then fragments and creeps upwards
// over a long session; a fixed threshold keeps them in their own mappings. 1 MB rather than
// the usual 128 kB: smaller blocks stay on the heap, so loading does not pay for fresh pages.
void KeepLargeBuffersOffHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

// Folds one byte at a time. The cast to unsigned char is needed because std::tolower is undefined
// for negative values, and with a signed char any byte above 0x7F would be one.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Registered classes by folded name. The records are const and shared: every window holds a
// reference to its own, so UnregisterClass can drop an entry while windows of that class still use
// its cursor and background.
struct ClassTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ClassRecord>> byName;  // lower-case names
};
ClassTable& Classes() {
    static ClassTable table;
    return table;
}

// One installed creation hook; the context pointer is handed back to it unchanged and is not owned
// here.
struct HookRecord {
    HookId id;
    CreationHook hook;
    void* context;
};
// One list per thread, so a hook sees only windows created or destroyed on the thread that added
// it, and the list needs no lock.
thread_local std::vector<HookRecord> creationHooks;
// Shared by all threads so that ids do not repeat between their lists. Counting starts at 1
// because AddCreationHook returns 0 for failure.
std::atomic<HookId> nextHookId{1};

// Calls this thread's hooks, the newest first. Because the list is copied beforehand, a hook
// removed during the round is still called in it, and one added has to wait for the next round.
void RunHooks(int code, HWND window, CREATESTRUCT* create) {
    // A copy: a hook may add or remove hooks.
    const std::vector<HookRecord> hooks = creationHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        it->hook(code, window, create, it->context);
    }
}

// State of the one-time SDL video start, guarded by its mutex. "tried" is kept apart from "ready"
// so that a failed start is remembered and not attempted again for each new window.
struct VideoState {
    std::mutex mutex;
    bool tried = false;
    bool ready = false;
    bool glKept = false;
    std::uint64_t thread = 0;
    std::uint32_t wakeEvent = 0;
};
VideoState& Video() {
    static VideoState state;
    return state;
}

// An OpenGL window holds the GL driver while it lives. Once a renderer has used OpenGL, the
// driver stays loaded to the end of the process: the next window does not load it again, the
// exit does not pay for tearing it down, and leak checkers can still name its allocations.
void KeepGLLoaded() {
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    if (!video.glKept) {
        // SDL counts loads of the GL library, so this extra load without a matching unload keeps
        // the count above zero. If it fails, the flag stays false and the next OpenGL window to be
        // destroyed tries again.
        video.glKept = SDL_GL_LoadLibrary(nullptr) == 0;
    }
}

// Destruction, first pass: WM_DESTROY to the window, then to its children.
void SendDestroy(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return;
    }
    SendMessage(handle, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler can run any code, so the pointer from before the call is not used
    // again without a new lookup.
    window = Detail::Find(handle);
    if (!window) {
        return;
    }
    // A copy, since handlers called in the loop may change the child list. Children that are
    // already gone when their turn comes are skipped by the lookup.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        if (Window* c = Detail::Find(child)) {
            // Makes a DestroyWindow call for this child from one of its own handlers return false,
            // so the child is not taken down twice. For the window where destruction began,
            // DestroyWindow has set the flag already.
            c->destroying = true;
            RunHooks(HCBT_DESTROYWND, child, nullptr);
            SendDestroy(child);
        }
    }
}

// Second pass: children get WM_NCDESTROY before their parent; then the objects go.
void FinishDestroy(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return;
    }
    // The copy is essential: each nested call erases its child from this window's own list, which
    // would invalidate an iterator over it.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        FinishDestroy(child);
    }
    // Sent while the window is still in the table, so the handler can still use its handle. This
    // is the last message the destruction sends to it.
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    Detail::KillWindowTimers(handle);
    auto& table = Detail::Windows();
    // Declared outside the locked block so that the window object, its canvas and its SDL window
    // are released only after the table's mutex is free again.
    std::unique_ptr<Window> owned;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.live.find(handle);
        if (it == table.live.end()) {
            return;
        }
        owned = std::move(it->second);
        table.live.erase(it);
        // A child is taken off its parent's list, a top-level window off the top-level list. The
        // parent is normally still in the table here, because children finish before it.
        if (owned->parent) {
            auto parent = table.live.find(owned->parent);
            if (parent != table.live.end()) {
                auto& siblings = parent->second->children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), handle),
                               siblings.end());
            }
        } else {
            table.topLevel.erase(std::remove(table.topLevel.begin(), table.topLevel.end(), handle),
                                 table.topLevel.end());
        }
        // Focus, activation and capture must not go on naming a handle that is no longer live;
        // losing the capture also releases SDL's hold on the mouse.
        if (table.focus == handle) {
            table.focus = nullptr;
        }
        if (table.active == handle) {
            table.active = nullptr;
        }
        if (table.capture == handle) {
            table.capture = nullptr;
            SDL_CaptureMouse(SDL_FALSE);
        }
    }
    owned->canvas.reset();  // the GDI renderer goes before its window
    // Children merely borrow the SDL window of their top-level window, so it is destroyed once,
    // together with that window.
    if (!owned->parent && owned->sdlWindow) {
        auto* sdl = static_cast<SDL_Window*>(owned->sdlWindow);
        if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL) {
            // Has to come before SDL_DestroyWindow, which gives up the window's own hold on the GL
            // library and could otherwise unload the driver.
            KeepGLLoaded();
        }
        SDL_DestroyWindow(sdl);
    }
}

}  // namespace

namespace Detail {

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

// The handle serves only as a search key and is not dereferenced, so a stale one gives null. The
// lock covers the lookup alone: the returned pointer lasts until the window is destroyed, so
// callers look it up again after sending a message.
Window* Find(HWND handle) {
    if (!handle) {
        return nullptr;
    }
    auto& table = Windows();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.live.find(handle);
    return it == table.live.end() ? nullptr : it->second.get();
}

// Reads the owner while the lock is held instead of returning a pointer, so the answer does not
// depend on the window staying alive afterwards. 0 stands for an unknown handle.
std::uint64_t OwnerThreadOf(HWND handle) {
    auto& table = Windows();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.live.find(handle);
    return it == table.live.end() ? 0 : it->second->ownerThread;
}

// Maps the window id in an SDL event to a handle. Only top-level windows are searched, as children
// have no SDL window of their own.
HWND FindBySdlId(std::uint32_t sdlId) {
    auto& table = Windows();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (HWND handle : table.topLevel) {
        auto it = table.live.find(handle);
        if (it != table.live.end() && it->second->sdlId == sdlId) {
            return handle;
        }
    }
    return nullptr;
}

SDL_Window* SdlWindowOf(HWND handle) {
    Window* window = Find(handle);
    return window ? static_cast<SDL_Window*>(window->sdlWindow) : nullptr;
}

// Climbs the parent links; a top-level window gives itself. Owners are not followed, so an owned
// popup counts as its own top level. Null when the handle or any parent on the way is no longer
// live.
HWND TopLevelOf(HWND handle) {
    Window* window = Find(handle);
    while (window && window->parent) {
        handle = window->parent;
        window = Find(handle);
    }
    return window ? handle : nullptr;
}

// Adds up the positions of the window and its ancestors below the top level, each being relative
// to its parent. A window at (10, 20) inside a child at (100, 50) gives (110, 70). A top-level or
// unknown handle gives (0, 0).
POINT OffsetInTopLevel(HWND handle) {
    POINT offset;
    Window* window = Find(handle);
    while (window && window->parent) {
        offset.x += window->rect.left;
        offset.y += window->rect.top;
        window = Find(window->parent);
    }
    return offset;
}

// Descends one level per round to the deepest visible child under the point, converting the point
// as it goes: (110, 70) over a child at (100, 50) continues there as (10, 20). A hidden child is
// skipped with everything inside it. Without a hit the result is topLevel itself, whose own bounds
// are not checked; local may be null.
HWND ChildFromPoint(HWND topLevel, POINT point, POINT* local) {
    HWND current = topLevel;
    POINT at = point;
    for (;;) {
        Window* window = Find(current);
        if (!window) {
            break;
        }
        HWND hit = nullptr;
        // Later children lie on top.
        for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
            Window* child = Find(*it);
            if (child && child->visible && at.x >= child->rect.left && at.x < child->rect.right &&
                at.y >= child->rect.top && at.y < child->rect.bottom) {
                hit = *it;
                at.x -= child->rect.left;
                at.y -= child->rect.top;
                break;
            }
        }
        if (!hit) {
            break;
        }
        current = hit;
    }
    if (local) {
        *local = at;
    }
    return current;
}

// Starts SDL video on the first call and afterwards just repeats that result. The thread making
// the first successful call is recorded as the video thread.
bool EnsureVideo() {
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    if (!video.tried) {
        video.tried = true;
        // Closing the last window is the engine's business (WM_CLOSE), not a quit event.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        KeepLargeBuffersOffHeap();
        video.ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (video.ready) {
            // Needs the name of the running video driver, so it can only follow a successful
            // start.
            KeepSoftwareDrawingOffGL();
            video.thread = CurrentThreadId();
            video.wakeEvent = SDL_RegisterEvents(1);
        }
    }
    return video.ready;
}

bool VideoReady() {
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    return video.ready;
}

std::uint64_t VideoThread() {
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    return video.ready ? video.thread : 0;
}

std::uint32_t WakeEventType() {
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    return video.wakeEvent;
}

// Records a new client size, keeping the top-left corner, and tells whether anything changed.
// Reporting 800 by 600 twice for a 640 by 480 window gives true, then false. Unknown handles give
// false.
bool NoteClientSize(HWND handle, int width, int height) {
    Window* window = Find(handle);
    if (!window || (window->rect.Width() == width && window->rect.Height() == height)) {
        return false;
    }
    window->rect.right = window->rect.left + width;
    window->rect.bottom = window->rect.top + height;
    return true;
}

}  // namespace Detail

// Without the hint, SDL backs each window surface (its software renderer draws into one) with
// an OpenGL renderer, so a program that never draws with OpenGL would still load and start the
// whole GL driver. Only where the video driver shows window surfaces itself; an environment
// setting of the hint still wins.
void KeepSoftwareDrawingOffGL() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return;
    }
    for (const char* own : {"x11", "offscreen", "dummy", "windows"}) {
        if (SDL_strcmp(driver, own) == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            return;
        }
    }
}

// Refuses an empty name or a null procedure, so each window starts out with a procedure to call. A
// name already registered, in whatever case, keeps its first record and the call returns false.
bool RegisterClass(const WNDCLASS& windowClass) {
    if (windowClass.className.empty() || !windowClass.lpfnWndProc) {
        return false;
    }
    auto record = std::make_shared<ClassRecord>();
    record->name = windowClass.className;
    record->procedure = windowClass.lpfnWndProc;
    record->style = windowClass.style;
    record->cursor = windowClass.hCursor;
    record->hasBackground = windowClass.hasBackground;
    record->background = windowClass.background;
    ClassTable& classes = Classes();
    std::lock_guard<std::mutex> lock(classes.mutex);
    return classes.byName.emplace(Lower(windowClass.className), std::move(record)).second;
}

bool UnregisterClass(const std::string& className) {
    ClassTable& classes = Classes();
    std::lock_guard<std::mutex> lock(classes.mutex);
    return classes.byName.erase(Lower(className)) > 0;
}

namespace {
// Per thread, so that a failure on one thread does not replace the reason another is about to
// read.
thread_local std::string createWindowFault;

HWND CreateFailed(std::string why) {
    createWindowFault = std::move(why);
    return nullptr;
}
}  // namespace

std::string CreateWindowFault() {
    return createWindowFault;
}

// Builds the window, enters it in the table and only then runs the hooks and sends WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE, because the handlers must be able to find it by handle. Any of
// them may destroy the window, so liveness is checked again between the steps. Null on failure.
HWND CreateWindowEx(std::uint32_t exStyle, const char* className, const char* title,
                    std::uint32_t style, int x, int y, int width, int height, HWND parent,
                    std::uintptr_t menu, void* instance, void* param) {
    // Cleared first, so that the reason for an earlier failure is not taken for this call's.
    createWindowFault.clear();
    std::shared_ptr<const ClassRecord> windowClass;
    {
        ClassTable& classes = Classes();
        std::lock_guard<std::mutex> lock(classes.mutex);
        auto it = classes.byName.find(Lower(className ? className : ""));
        if (it == classes.byName.end()) {
            return CreateFailed(std::string("no window class \"") + (className ? className : "") +
                                "\" is registered");
        }
        // Taking a reference lets the class lock go at once; the record survives even if the class
        // is unregistered while the window is being created.
        windowClass = it->second;
    }
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = Detail::Find(parent);
    if (child && !parentWindow) {
        return CreateFailed("a child window needs a parent window");
    }
    // A child needs no such check: it draws in the SDL window its parent already has.
    if (!child && !Detail::EnsureVideo()) {
        return CreateFailed(std::string("the video system could not be started: ") +
                            SDL_GetError());
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
    }
    if (height == CW_USEDEFAULT) {
        height = child ? 0 : 480;
    }
    if (x == CW_USEDEFAULT) {
        x = 0;
    }
    if (y == CW_USEDEFAULT) {
        y = 0;
    }
    // With negative sizes raised to 0, the right and bottom edges never lie before left and top.
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->id = menu;
    // Visibility is kept in a flag of its own, which GetWindowLongPtr merges back into the style.
    // A window asked to be visible therefore counts as hidden until ShowWindow at the end.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->title = title ? title : "";
    window->ownerThread = CurrentThreadId();
    if (child) {
        window->parent = parent;
        window->sdlWindow = parentWindow->sdlWindow;
        // Relative to the parent: position (10, 20) with size 100 by 50 is stored as (10, 20, 110,
        // 70).
        window->rect = RECT{x, y, x + width, y + height};
    } else {
        // For a window that is not a child, the given parent becomes its owner. It is not entered
        // among the owner's children, so it is not destroyed along with them.
        window->owner = parentWindow ? parent : nullptr;
        // Created hidden, so the procedure has handled its creation and size messages before
        // anything appears on screen.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (style & WS_THICKFRAME) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        // WS_CAPTION is made of two style bits, hence the comparison with the whole value: a popup
        // with just one of them still has no caption and gets no border.
        if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        // SDL is given at least 1 by 1 pixel, while the recorded rectangle below keeps a requested
        // size of 0.
        SDL_Window* sdl = SDL_CreateWindow(Latin1ToUtf8(window->title).c_str(), x, y,
                                           std::max(width, 1), std::max(height, 1), flags);
        if (!sdl) {
            return CreateFailed(std::string("the window system refused the window: ") +
                                SDL_GetError());
        }
        window->sdlWindow = sdl;
        window->sdlId = SDL_GetWindowID(sdl);
        // A top-level rectangle always starts at (0, 0) here and describes the client area, not
        // the place on the screen; that is why WM_MOVE below uses x and y instead.
        window->rect = RECT{0, 0, width, height};
    }
    // Taken before the move into the table empties the pointer. The handle is the object's
    // address, which the move does not change.
    const HWND handle = window.get();
    {
        auto& table = Detail::Windows();
        std::lock_guard<std::mutex> lock(table.mutex);
        if (child) {
            // The parent was found above and no hook or message has run since. Adding at the end
            // puts the new child on top of its siblings, as ChildFromPoint searches from the back.
            table.live.find(parent)->second->children.push_back(handle);
        } else {
            table.topLevel.push_back(handle);
        }
        table.live.emplace(handle, std::move(window));
    }

    // Lives on the stack and points at the caller's strings, so handlers must copy whatever they
    // want to keep. Sizes and positions are the ones after the defaults were filled in; the style
    // still includes WS_VISIBLE.
    CREATESTRUCT create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = style;
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // Runs before the first message, so a hook that replaces the window procedure does so ahead of
    // WM_NCCREATE.
    RunHooks(HCBT_CREATEWND, handle, &create);
    const LPARAM record = reinterpret_cast<LPARAM>(&create);
    // The two messages refuse differently: WM_NCCREATE with 0, WM_CREATE with -1. DefWindowProc
    // answers 1 and 0, which accepts both. The IsWindow tests cover a hook or handler that
    // destroyed the window itself; DestroyWindow then finds nothing and does no harm.
    if (!IsWindow(handle) || SendMessage(handle, WM_NCCREATE, 0, record) == 0 ||
        !IsWindow(handle) || SendMessage(handle, WM_CREATE, 0, record) == -1) {
        DestroyWindow(handle);
        return CreateFailed("the window procedure refused to create the window");
    }
    if (!IsWindow(handle)) {
        return CreateFailed("the window was destroyed while it was created");
    }
    RECT client;
    GetClientRect(handle, &client);
    // Tells the procedure its first size, width in the low half and height in the high half: 640
    // by 480 travels as 0x01E00280.
    SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<std::uint16_t>(client.right),
                           static_cast<std::uint16_t>(client.bottom)));
    if (Window* created = Detail::Find(handle)) {
        const RECT& r = created->rect;
        // Copied out before sending, as the handler may destroy the window. Negative positions
        // survive the packing: -5 becomes 0xFFFB, which GET_X_LPARAM reads back as -5.
        const POINT at = child ? POINT{r.left, r.top} : POINT{x, y};
        SendMessage(handle, WM_MOVE, 0,
                    MAKELPARAM(static_cast<std::uint16_t>(at.x), static_cast<std::uint16_t>(at.y)));
    }
    if ((style & WS_VISIBLE) && IsWindow(handle)) {
        ShowWindow(handle, SW_SHOW);
    }
    // Showing the window sends control through handlers once more, so it may be gone by now.
    return IsWindow(handle) ? handle : nullptr;
}

// Takes down a window with all its children in two passes. For a parent P with a child C the order
// is WM_DESTROY to P, then C, and WM_NCDESTROY to C, then P. The flag makes a second call from
// inside a handler return false instead of starting over.
bool DestroyWindow(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window || window->destroying) {
        return false;
    }
    window->destroying = true;
    RunHooks(HCBT_DESTROYWND, handle, nullptr);
    if (window->visible && !window->parent) {
        SDL_HideWindow(static_cast<SDL_Window*>(window->sdlWindow));
    }
    // Deactivation happens while the window is still in the table and can receive messages.
    if (Detail::Windows().active == handle) {
        Detail::Activate(handle, false);
    }
    SendDestroy(handle);
    FinishDestroy(handle);
    return true;
}

bool IsWindow(HWND handle) {
    return Detail::Find(handle) != nullptr;
}

// Used to pass a message on to the procedure that SetWindowProc returned; a null procedure counts
// as answering 0.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// Default answers for whatever a window procedure does not handle; unknown handles and other
// messages give 0.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return 0;
    }
    switch (message) {
        case WM_NCCREATE:
            // Must not be 0, which CreateWindowEx takes as a refusal.
            return 1;
        case WM_CLOSE:
            // The window no longer exists after this call, so its pointer must not be used again
            // in this branch.
            DestroyWindow(handle);
            return 0;
        case WM_PAINT:
            ValidateRect(handle, nullptr);
            return 0;
        case WM_ERASEBKGND:
            // wParam carries the device context to fill. The answer 1 means the background was
            // erased, 0 that it was not.
            if (window->windowClass->hasBackground && wParam) {
                FillClientArea(reinterpret_cast<HDC>(wParam), window->windowClass->background);
                return 1;
            }
            return 0;
        case WM_SETTEXT:
            SetWindowText(handle, lParam ? reinterpret_cast<const char*>(lParam) : "");
            return 1;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->title.size());
        case WM_GETTEXT: {
            if (wParam == 0 || lParam == 0) {
                return 0;
            }
            auto* buffer = reinterpret_cast<char*>(lParam);
            // wParam is the buffer size including the terminator. A five-letter title with wParam
            // 4 is cut to three letters plus the terminator, and 3 is returned. The test for 0
            // above keeps the subtraction from wrapping round.
            const std::size_t count = std::min<std::size_t>(window->title.size(), wParam - 1);
            window->title.copy(buffer, count);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        case WM_SETCURSOR:
            // The low half of lParam is the hit-test code, read as signed because such codes can
            // be negative. The class cursor applies to the client area alone.
            if (static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))) ==
                    HTCLIENT &&
                window->windowClass->cursor) {
                SetCursor(window->windowClass->cursor);
                return 1;
            }
            return 0;
        case WM_NCHITTEST: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            // The message carries screen coordinates, so they are converted before being compared
            // with the client rectangle.
            ScreenToClient(handle, &point);
            GetClientRect(handle, &client);
            return point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom
                       ? HTCLIENT
                       : HTNOWHERE;
        }
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the window to close, where no window manager took it first.
            if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) {
                PostMessage(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of the command are reserved for the system and masked off: 0xF063
            // counts as 0xF060, SC_CLOSE. WM_CLOSE then goes through the window's own procedure,
            // which can decline to close.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                SendMessage(handle, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                Window* focusWindow = Detail::Find(Detail::Windows().focus);
                // Focus moves to the activated window only when it is not already there or in one
                // of its children, so a focused child keeps it.
                if (!focusWindow || Detail::TopLevelOf(Detail::Windows().focus) != handle) {
                    SetFocus(handle);
                }
            }
            return 0;
        default:
            return 0;
    }
}

// 0 can mean an unknown handle or index as well as a stored value of 0.
std::intptr_t GetWindowLongPtr(HWND handle, int index) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<std::intptr_t>(window->procedure);
        case GWLP_USERDATA:
            return window->userData;
        case GWLP_ID:
            return static_cast<std::intptr_t>(window->id);
        case GWL_STYLE:
            return static_cast<std::intptr_t>(window->style | (window->visible ? WS_VISIBLE : 0));
        case GWL_EXSTYLE:
            return static_cast<std::intptr_t>(window->exStyle);
        default:
            return 0;
    }
}

// Returns the value from before the change, or 0 for an unknown handle or index.
std::intptr_t SetWindowLongPtr(HWND handle, int index, std::intptr_t value) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return 0;
    }
    const std::intptr_t previous = GetWindowLongPtr(handle, index);
    switch (index) {
        case GWLP_WNDPROC:
            // A null procedure is ignored, so the window keeps its current one, which is also what
            // the call returns.
            if (value) {
                window->procedure = reinterpret_cast<WNDPROC>(value);
            }
            break;
        case GWLP_USERDATA:
            window->userData = value;
            break;
        case GWLP_ID:
            window->id = static_cast<std::uintptr_t>(value);
            break;
        case GWL_STYLE:
            // Visibility changes through ShowWindow only.
            window->style = static_cast<std::uint32_t>(value) & ~WS_VISIBLE;
            break;
        case GWL_EXSTYLE:
            window->exStyle = static_cast<std::uint32_t>(value);
            break;
        default:
            return 0;
    }
    return previous;
}

WNDPROC GetWindowProc(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
}

// The returned procedure is what a replacement passes to CallWindowProc for messages it leaves
// alone, and what is set again to undo the replacement.
WNDPROC SetWindowProc(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(procedure)));
}

HookId AddCreationHook(CreationHook hook, void* context) {
    if (!hook) {
        return 0;
    }
    const HookId id = nextHookId++;
    creationHooks.push_back(HookRecord{id, hook, context});
    return id;
}

// Searches the calling thread's list only, so a hook has to be removed on the thread that added
// it; elsewhere its id is not found and the result is false.
bool RemoveCreationHook(HookId id) {
    auto it = std::find_if(creationHooks.begin(), creationHooks.end(),
                           [id](const HookRecord& record) { return record.id == id; });
    if (it == creationHooks.end()) {
        return false;
    }
    creationHooks.erase(it);
    return true;
}

}  // namespace Platform
