// Internal to the platform layer: the window object behind a handle and the process-wide window
// tables shared by Window.cpp, MessageQueue.cpp, WindowEvents.cpp and Gdi.cpp. Not for use
// outside platform/.
//
// Windows are owned by the table (live handles); every public entry point looks its handle up
// there first. The table is guarded by a mutex because PostMessage may come from any thread;
// window procedures are always called with the mutex released.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Types.h"

struct SDL_Window;

namespace Platform {

struct GdiCanvas;
struct GdiCanvasDeleter {
    void operator()(GdiCanvas* canvas) const;
};

struct ClassRecord {
    std::string name;
    WNDPROC procedure = nullptr;
    std::uint32_t style = 0;
    HCURSOR cursor = nullptr;
    bool hasBackground = false;
    COLORREF background = 0;
};

struct Window {
    void* sdlWindow = nullptr;  // must stay the first member: see NativeWindow.h
    std::shared_ptr<const ClassRecord> windowClass;
    WNDPROC procedure = nullptr;
    std::intptr_t userData = 0;
    std::uintptr_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string title;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;
    // Children: position and size in the parent's client area. Top-level windows: the last
    // known client size (position comes from SDL).
    RECT rect;
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    bool minimized = false;
    bool maximized = false;
    bool fullScreen = false;
    RECT restoreRect;  // size before full screen
    bool invalid = false;
    bool erase = false;
    RECT invalidRect;
    std::uint64_t ownerThread = 0;
    std::uint32_t sdlId = 0;
    std::unique_ptr<GdiCanvas, GdiCanvasDeleter> canvas;  // top-level only
};

namespace Detail {

struct WindowTable {
    std::mutex mutex;
    std::unordered_map<Window*, std::unique_ptr<Window>> live;
    std::vector<HWND> topLevel;  // creation order
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};
WindowTable& Windows();

// The window if the handle is live, else null (takes the table's mutex).
Window* Find(HWND handle);
HWND FindBySdlId(std::uint32_t sdlId);
// The thread that owns a live window, 0 for a stale handle; safe from any thread.
std::uint64_t OwnerThreadOf(HWND handle);
SDL_Window* SdlWindowOf(HWND handle);  // of the top-level window
HWND TopLevelOf(HWND handle);
// Offset of a window's client area inside its top-level window's client area.
POINT OffsetInTopLevel(HWND handle);
// The deepest visible child of a top-level window under a client point (or the window).
HWND ChildFromPoint(HWND topLevel, POINT point, POINT* local);

// Starts SDL's video once; false when it cannot. The first caller's thread owns SDL's events.
bool EnsureVideo();
bool VideoReady();
std::uint64_t VideoThread();

// Activation as the window manager reports it (sends the activation messages).
void Activate(HWND window, bool active);
// Posts a message generated from an SDL event (in queue order with posted messages).
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Converts every pending SDL event into messages (called by the queue on the video thread).
void PumpSdlEvents();
// An SDL event type that only wakes a thread waiting in GetMessage.
std::uint32_t WakeEventType();
// Puts a message at the front of the calling thread's queue (translated characters come next).
void PostFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void KillWindowTimers(HWND window);
// Last cursor position seen in an SDL event, in screen coordinates (for MSG::pt).
POINT CursorScreenPosition();
// Calls the window's procedure directly; 0 when the window is gone.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Records a new client size reported by SDL; true when it differs from the last known one.
bool NoteClientSize(HWND window, int width, int height);

}  // namespace Detail
}  // namespace Platform
