// The per-thread message queue. Posted messages go to the queue of the thread that owns the
// target window (PostMessage may be called from any thread); sent messages call the window
// procedure directly. On the thread that owns SDL's events, peeking and getting also turn
// pending SDL events into messages (see WindowEvents.cpp for the mapping). WM_PAINT is not
// queued: it is generated for invalidated windows when nothing else is waiting; WM_TIMER is
// generated for due timers; WM_QUIT after PostQuitMessage once the posted messages are gone.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace Platform {

// True when a message matched (window filter: null = any window of the thread; min = max = 0:
// any message). PM_REMOVE takes it off the queue; WM_PAINT stays until the window is valid.
bool PeekMessage(MSG* message, HWND window, UINT minFilter, UINT maxFilter, UINT removeFlags);
// Blocks until a message arrives: 0 for WM_QUIT, -1 for a bad window filter or null message,
// else a positive value.
int GetMessage(MSG* message, HWND window, UINT minFilter, UINT maxFilter);
// Waits up to timeoutMs (negative: forever) for a message; true when one is waiting.
bool WaitMessage(int timeoutMs = -1);
// Key messages become character messages: WM_KEYDOWN of Enter, Backspace, Tab and Escape post
// WM_CHAR 13, 8, 9, 27 (printable text arrives from SDL's text input as WM_CHAR already);
// WM_SYSKEYDOWN of Enter or a letter posts WM_SYSCHAR (Alt+Enter gives 13). True when a
// character was posted.
bool TranslateMessage(const MSG* message);
// Calls the message's window procedure; 0 when the window is gone.
LRESULT DispatchMessage(const MSG* message);
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts to a thread's queue with no window (thread id from CurrentThreadId in Process.h);
// false when that thread has no queue yet.
bool PostThreadMessage(std::uint64_t threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Same thread: calls the procedure at once. Another thread: posts and waits for the result.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Invalidation: rect null means the whole client area. An invalid window gets WM_PAINT.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
bool GetUpdateRect(HWND window, RECT* rect);  // false when nothing is invalid
bool UpdateWindow(HWND window);               // sends WM_PAINT at once when the window is invalid

// Timers: WM_TIMER with wParam = id every intervalMs. Returns the id (0 on failure).
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, std::uint32_t intervalMs);
bool KillTimer(HWND window, std::uintptr_t id);

}  // namespace Platform
