// Per-thread message queues: posted messages, quit, generated WM_PAINT and WM_TIMER, and
// messages sent from other threads, which the owning thread runs while it looks for messages.
#include "platform/MessageQueue.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/WindowState.h"

namespace Platform {
namespace {

// One SendMessage call that crosses threads. The sender waits on it while the owning thread runs
// it, and both hold it by shared_ptr. The result and the done flag are written and read under the
// mutex of the receiving queue.
struct SentCall {
    MSG message;
    LRESULT result = 0;
    bool done = false;
};

// The window and id together name a timer, and the window may be null. The due time is an absolute
// GetTickCount64 value in milliseconds.
struct Timer {
    HWND window;
    std::uintptr_t id;
    std::uint32_t interval;
    std::uint64_t due;
};

// The mutex guards everything here except the timers. The condition variable serves two kinds of
// waiter: the owning thread waiting for work and senders waiting for their call to finish, which
// is why it is signalled with notify_all.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentCall>> sent;
    // Quit is a flag, not a queued entry, so PeekMessage can hold it back until no posted message
    // matches.
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;  // only the owning thread touches these
};

// This mutex guards the map alone; each queue has its own. Because entries are shared pointers, a
// thread that has looked up a queue can finish using it even if the owner ends and removes the
// entry meanwhile.
struct QueueTable {
    std::mutex mutex;
    std::map<std::uint64_t, std::shared_ptr<ThreadQueue>> byThread;
};
QueueTable& Queues() {
    // Never destroyed: a thread's queue leaves the table when the thread ends, and for the main
    // thread that can come after static destruction (MinGW runs thread-local destructors last).
    static QueueTable* const table = new QueueTable;
    return *table;
}

// Lookups for another thread pass create as false, so a message for a thread without a queue fails
// instead of collecting in one that nobody reads.
std::shared_ptr<ThreadQueue> QueueOf(std::uint64_t thread, bool create) {
    QueueTable& table = Queues();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.byThread.find(thread);
    if (it != table.byThread.end()) {
        return it->second;
    }
    if (!create) {
        return nullptr;
    }
    auto queue = std::make_shared<ThreadQueue>();
    table.byThread.emplace(thread, queue);
    return queue;
}

// The calling thread's queue, removed from the table when the thread ends.
struct OwnQueue {
    std::uint64_t thread = CurrentThreadId();
    // Initialised after the thread id it depends on, so these two members must stay in this order.
    std::shared_ptr<ThreadQueue> queue = QueueOf(thread, true);
    ~OwnQueue() {
        QueueTable& table = Queues();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.byThread.erase(thread);
    }
};
// The first call on a thread registers its queue in the table, which is what lets other threads
// post to it.
ThreadQueue& Own() {
    thread_local OwnQueue own;
    return *own.queue;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Time and cursor position are taken when the message is built. For WM_PAINT, WM_TIMER and
    // WM_QUIT that is the moment PeekMessage hands them out.
    msg.time = GetTickCount();
    msg.pt = Detail::CursorScreenPosition();
    return msg;
}

// A waiting thread can sleep in two ways. Most wait on the condition variable, but the video
// thread sleeps inside SDL, which the variable cannot interrupt, so it gets an SDL event as well.
// No event is needed when the video thread posts to itself, since it is awake.
void WakeThread(ThreadQueue& queue, std::uint64_t thread) {
    queue.wake.notify_all();
    if (thread == Detail::VideoThread() && thread != CurrentThreadId()) {
        SDL_Event event{};
        event.type = Detail::WakeEventType();
        SDL_PushEvent(&event);
    }
}

bool Push(std::uint64_t thread, const MSG& msg) {
    std::shared_ptr<ThreadQueue> queue =
        thread == CurrentThreadId() ? QueueOf(thread, true) : QueueOf(thread, false);
    if (!queue) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->posted.push_back(msg);
    }
    WakeThread(*queue, thread);
    return true;
}

// Walks up the parent chain, so a window counts as within itself. An unknown handle ends the walk
// and gives false.
bool IsWithin(HWND ancestor, HWND handle) {
    while (handle) {
        if (handle == ancestor) {
            return true;
        }
        Window* window = Detail::Find(handle);
        handle = window ? window->parent : nullptr;
    }
    return false;
}

// A window filter also accepts messages for its descendants, but rejects messages without a
// window. Limits of 0 and 0 mean no range filter.
bool Matches(const MSG& msg, HWND window, UINT minFilter, UINT maxFilter) {
    if (window && !IsWithin(window, msg.hwnd)) {
        return false;
    }
    return (minFilter == 0 && maxFilter == 0) ||
           (msg.message >= minFilter && msg.message <= maxFilter);
}

// Runs calls in the order they were sent until none is left. The lock is dropped around the window
// procedure because the procedure may post messages or peek again, which locks the same
// non-recursive mutex.
void RunSentCalls(ThreadQueue& queue) {
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.sent.empty()) {
                return;
            }
            call = queue.sent.front();
            queue.sent.pop_front();
        }
        const MSG& m = call->message;
        const LRESULT result = Detail::CallProcedure(m.hwnd, m.message, m.wParam, m.lParam);
        std::lock_guard<std::mutex> lock(queue.mutex);
        call->result = result;
        call->done = true;
        queue.wake.notify_all();
    }
}

// The first invalid visible window of this thread (parents before children).
HWND FindInvalid(HWND handle, HWND filter, std::uint64_t thread) {
    Window* window = Detail::Find(handle);
    // A hidden window ends the search for its whole subtree, so invalid children below it wait
    // until it is visible.
    if (!window || !window->visible) {
        return nullptr;
    }
    // A window that fails the thread or filter test is still searched below, since a child may
    // belong to this thread or be the filter window itself.
    if (window->invalid && window->ownerThread == thread && (!filter || IsWithin(filter, handle))) {
        return handle;
    }
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        if (HWND found = FindInvalid(child, filter, thread)) {
            return found;
        }
    }
    return nullptr;
}

bool InRange(UINT message, UINT minFilter, UINT maxFilter) {
    return (minFilter == 0 && maxFilter == 0) || (message >= minFilter && message <= maxFilter);
}

// Touching or disjoint rectangles give an all-zero result. For example, (0,0,100,80) and
// (60,50,140,120) give (60,50,100,80).
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return RECT{};
    }
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Works in the client coordinates of the window and recurses into visible children. An area wholly
// outside the client area changes nothing.
void Invalidate(HWND handle, RECT area, bool erase) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return;
    }
    RECT client;
    GetClientRect(handle, &client);
    area = Intersect(area, client);
    if (IsEmpty(area)) {
        return;
    }
    if (window->invalid) {
        // One bounding rectangle is kept, not a list of regions: (0,0,10,10) joined with
        // (50,50,60,60) becomes (0,0,60,60).
        window->invalidRect = RECT{std::min(window->invalidRect.left, area.left),
                                   std::min(window->invalidRect.top, area.top),
                                   std::max(window->invalidRect.right, area.right),
                                   std::max(window->invalidRect.bottom, area.bottom)};
    } else {
        window->invalidRect = area;
    }
    window->invalid = true;
    // An erase request sticks until the window is validated, even if later calls do not ask for
    // it.
    window->erase = window->erase || erase;
    // Children share the parent's pixels, so what lies under them is painted again too.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* c = Detail::Find(child);
        if (c && c->visible) {
            const RECT part = Intersect(area, c->rect);
            if (!IsEmpty(part)) {
                // Shifts the overlap into the child's own coordinates. With area (40,40,100,100)
                // and a child at (60,50,160,90), the overlap is (60,50,100,90) and the child gets
                // (0,0,40,40).
                Invalidate(child,
                           RECT{part.left - c->rect.left, part.top - c->rect.top,
                                part.right - c->rect.left, part.bottom - c->rect.top},
                           erase);
            }
        }
    }
}

}  // namespace

namespace Detail {

// Appends to the calling thread's own queue, so there is no sleeping thread to wake.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadQueue& queue = Own();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.posted.push_back(MakeMessage(window, message, wParam, lParam));
}

// Puts the message ahead of all waiting ones, so a character made by TranslateMessage is read
// before later key input.
void PostFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadQueue& queue = Own();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.posted.push_front(MakeMessage(window, message, wParam, lParam));
}

void KillWindowTimers(HWND window) {
    auto& timers = Own().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](const Timer& t) { return t.window == window; }),
                 timers.end());
}

// The handle is looked up at the time of the call, so a message for a window that has since gone
// returns 0.
LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(handle);
    if (!window || !window->procedure) {
        return 0;
    }
    return window->procedure(handle, message, wParam, lParam);
}

}  // namespace Detail

// Looks for work in a fixed order: calls sent by other threads, SDL events on the video thread,
// posted messages, quit, paint, then timers. Sent calls run even if nothing is returned and
// whatever the filters say.
bool PeekMessage(MSG* message, HWND window, UINT minFilter, UINT maxFilter, UINT removeFlags) {
    if (!message) {
        return false;
    }
    ThreadQueue& queue = Own();
    const std::uint64_t thread = CurrentThreadId();
    RunSentCalls(queue);
    if (thread == Detail::VideoThread()) {
        Detail::PumpSdlEvents();
    }
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    // Other threads only append, so the queue can be searched outside the lock and what is
    // left put back in front of whatever arrived meanwhile.
    std::deque<MSG> pending;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        pending.swap(queue.posted);
    }
    bool found = false;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->hwnd && !IsWindow(it->hwnd)) {
            it = pending.erase(it);  // nobody can take a message for a destroyed window
            continue;
        }
        if (Matches(*it, window, minFilter, maxFilter)) {
            *message = *it;
            found = true;
            if (remove) {
                pending.erase(it);
            }
            break;
        }
        ++it;
    }
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Restores arrival order: if A and B were left over and C came in during the search, the
        // queue becomes A, B, C.
        pending.insert(pending.end(), queue.posted.begin(), queue.posted.end());
        queue.posted.swap(pending);
        if (found) {
            return true;
        }
        // Quit ignores both filters, but comes after any matching posted message. A peek without
        // PM_REMOVE leaves the flag set.
        if (queue.quit) {
            *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
            if (remove) {
                queue.quit = false;
            }
            return true;
        }
    }
    // WM_PAINT is derived from the window's invalid flag and never taken off a queue. It is
    // returned again, even with PM_REMOVE, until the window is validated.
    if (InRange(WM_PAINT, minFilter, maxFilter)) {
        for (HWND top : EnumTopLevelWindows()) {
            if (HWND invalid = FindInvalid(top, window, thread)) {
                *message = MakeMessage(invalid, WM_PAINT, 0, 0);
                return true;
            }
        }
    }
    if (InRange(WM_TIMER, minFilter, maxFilter)) {
        const std::uint64_t now = GetTickCount64();
        for (Timer& timer : queue.timers) {
            if (timer.due <= now && (!window || IsWithin(window, timer.window))) {
                *message = MakeMessage(timer.window, WM_TIMER, timer.id, 0);
                if (remove) {
                    // Counts from now, not from the old due time, so missed ticks collapse into
                    // one. With an interval of 100 and due at 1000, a look at 1350 gives one
                    // message and the next is due at 1450.
                    timer.due = now + timer.interval;
                }
                return true;
            }
        }
    }
    return false;
}

// Returns true once something is available, leaving it in place, or false on timeout. A negative
// timeout waits without limit.
bool WaitMessage(int timeoutMs) {
    const std::uint64_t start = GetTickCount64();
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            return true;
        }
        // Upper limit of one sleep in milliseconds. Invalidating a window signals nothing, so the
        // loop has to look again by itself.
        int wait = 50;
        if (timeoutMs >= 0) {
            const std::uint64_t spent = GetTickCount64() - start;
            if (spent >= static_cast<std::uint64_t>(timeoutMs)) {
                return false;
            }
            wait = std::min<int>(wait, timeoutMs - static_cast<int>(spent));
        }
        ThreadQueue& queue = Own();
        if (!queue.timers.empty()) {
            const std::uint64_t now = GetTickCount64();
            for (const Timer& timer : queue.timers) {
                // Shortens the sleep to the nearest timer. An overdue timer gives 0, which is
                // raised to 1 below.
                wait = std::min<int>(wait, timer.due > now ? static_cast<int>(timer.due - now) : 0);
            }
        }
        if (CurrentThreadId() == Detail::VideoThread()) {
            // With a null event pointer SDL leaves the event in its queue, for the next
            // PeekMessage to pump.
            SDL_WaitEventTimeout(nullptr, std::max(wait, 1));
        } else {
            std::unique_lock<std::mutex> lock(queue.mutex);
            // The condition is tested under the lock, so a message that arrived after the peek
            // ends the wait at once.
            queue.wake.wait_for(lock, std::chrono::milliseconds(std::max(wait, 1)), [&] {
                return !queue.posted.empty() || !queue.sent.empty() || queue.quit;
            });
        }
    }
}

// Returns -1 for a null message or dead window filter, 0 for WM_QUIT and 1 otherwise. Since -1 is
// not zero, a caller's loop should not test for nonzero alone.
int GetMessage(MSG* message, HWND window, UINT minFilter, UINT maxFilter) {
    if (!message || (window && !IsWindow(window))) {
        return -1;
    }
    for (;;) {
        if (PeekMessage(message, window, minFilter, maxFilter, PM_REMOVE)) {
            return message->message == WM_QUIT ? 0 : 1;
        }
        WaitMessage(50);
    }
}

// Makes character messages just for Return, Backspace, Tab, Escape and Alt with a letter, digit or
// space; other keys return false. Alt+F arrives as 'F' and is posted as 'f', while digits stay as
// they are.
bool TranslateMessage(const MSG* message) {
    if (!message) {
        return false;
    }
    int character = 0;
    if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) {
        const int key = static_cast<int>(message->wParam);
        if (key == VK_RETURN) {
            character = 13;
        } else if (key == VK_BACK) {
            character = 8;
        } else if (key == VK_TAB) {
            character = 9;
        } else if (key == VK_ESCAPE) {
            character = 27;
        } else if (message->message == WM_SYSKEYDOWN &&
                   ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ')) {
            // Alt combinations give no text input; the character is the key's own.
            character = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
        }
    }
    if (character == 0) {
        return false;
    }
    const UINT kind = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    Detail::PostFront(message->hwnd, kind, static_cast<WPARAM>(character), message->lParam);
    return true;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message || !message->hwnd) {
        return 0;
    }
    return Detail::CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// A null window posts to the calling thread itself. Otherwise the message goes to the thread that
// owns the window, and an unknown owner gives false.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) {
        return Push(CurrentThreadId(), MakeMessage(nullptr, message, wParam, lParam));
    }
    const std::uint64_t owner = Detail::OwnerThreadOf(window);
    if (owner == 0) {
        return false;
    }
    return Push(owner, MakeMessage(window, message, wParam, lParam));
}

// Fails if the target thread has no queue yet; a thread gets one on its first use of these
// functions.
bool PostThreadMessage(std::uint64_t threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return Push(threadId, MakeMessage(nullptr, message, wParam, lParam));
}

// A second call before the quit is taken replaces the exit code and still yields a single WM_QUIT.
void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = Own();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.quit = true;
    queue.quitCode = exitCode;
}

// On the owning thread this is a direct call that bypasses the queue. From another thread it
// blocks until the owner next looks for messages and has run the procedure.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::uint64_t owner = Detail::OwnerThreadOf(window);
    if (owner == 0) {
        return 0;
    }
    if (owner == CurrentThreadId()) {
        return Detail::CallProcedure(window, message, wParam, lParam);
    }
    std::shared_ptr<ThreadQueue> queue = QueueOf(owner, false);
    if (!queue) {
        return 0;
    }
    auto call = std::make_shared<SentCall>();
    call->message = MakeMessage(window, message, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->sent.push_back(call);
    }
    WakeThread(*queue, owner);
    std::unique_lock<std::mutex> lock(queue->mutex);
    // The variable is also signalled for posted messages and other finished calls, so the wait
    // tests this call's own flag.
    queue->wake.wait(lock, [&] { return call->done; });
    return call->result;
}

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
    if (!IsWindow(window)) {
        return false;
    }
    RECT area;
    GetClientRect(window, &area);
    Invalidate(window, rect ? *rect : area, erase);
    return true;
}

// Validation is all or nothing: the rectangle must cover the whole invalid area. With
// (10,10,50,50) invalid, validating (0,0,40,60) changes nothing, yet still returns true. Children
// keep their own state.
bool ValidateRect(HWND handle, const RECT* rect) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    if (!rect ||
        (rect->left <= window->invalidRect.left && rect->top <= window->invalidRect.top &&
         rect->right >= window->invalidRect.right && rect->bottom >= window->invalidRect.bottom)) {
        window->invalid = false;
        window->erase = false;
        window->invalidRect = RECT{};
    }
    return true;
}

bool GetUpdateRect(HWND handle, RECT* rect) {
    Window* window = Detail::Find(handle);
    if (!window || !window->invalid) {
        if (rect) {
            *rect = RECT{};
        }
        return false;
    }
    if (rect) {
        *rect = window->invalidRect;
    }
    return true;
}

// Sends WM_PAINT straight to the procedure, ahead of anything posted. Just this window's own flag
// is checked, not those of its children.
bool UpdateWindow(HWND handle) {
    Window* window = Detail::Find(handle);
    if (!window) {
        return false;
    }
    if (window->invalid && window->visible) {
        SendMessage(handle, WM_PAINT, 0, 0);
    }
    return true;
}

// Setting an existing window and id pair again restarts that timer with the new interval. The
// timer belongs to the calling thread, whose PeekMessage delivers it.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, std::uint32_t intervalMs) {
    if (window && !IsWindow(window)) {
        return 0;
    }
    static std::uintptr_t nextFreeId = 0x7FFF;
    if (!window && id == 0) {
        // Picks an id for a timer without a window; the first one is 0x8000.
        id = ++nextFreeId;
    }
    auto& timers = Own().timers;
    const std::uint64_t due = GetTickCount64() + intervalMs;
    for (Timer& timer : timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = intervalMs;
            timer.due = due;
            // Zero means failure, so a window timer with id 0 reports 1 while staying stored under
            // 0.
            return id ? id : 1;
        }
    }
    timers.push_back(Timer{window, id, intervalMs, due});
    return id ? id : 1;
}

// Searches the calling thread's timers alone. PeekMessage creates WM_TIMER on demand, so a killed
// timer leaves no generated message waiting.
bool KillTimer(HWND window, std::uintptr_t id) {
    auto& timers = Own().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    if (it == timers.end()) {
        return false;
    }
    timers.erase(it);
    return true;
}

}  // namespace Platform
