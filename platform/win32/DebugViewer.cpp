// The debug viewer channel on Windows: the viewer is a message-only window titled with the
// viewer's name (it needs no display); a message is one WM_COPYDATA to it (dwData the
// identifier, the bytes as they are).
// Sending waits at most a second, so a hung viewer cannot stop the program.
#include "platform/DebugViewer.h"

#include <cstdlib>
#include <deque>

#include <windows.h>

namespace Platform {
namespace {

// Sender and receiver must agree on this class name: FindViewer matches the class as well as the
// title.
constexpr const char* kViewerClass = "VantorLognookViewer";

// Message-only windows are left out of an ordinary top-level search, so HWND_MESSAGE has to be
// given as the parent.
HWND FindViewer(const std::string& name) {
    return FindWindowExA(HWND_MESSAGE, nullptr, kViewerClass, name.c_str());
}

}  // namespace

// The window's user data holds a raw pointer to this State, so it must stay at one heap address
// while the window lives. Moving the unique_ptr into the receiver keeps that address.
struct DebugViewerReceiver::State {
    HWND window = nullptr;
    std::deque<ViewerMessage> arrived;
    ~State() {
        // Windows lets only the creating thread destroy a window, so a receiver must end on the
        // thread that opened it.
        if (window) {
            DestroyWindow(window);
        }
    }

    // Runs on the thread that opened the receiver, while that thread looks for messages in
    // Receive. The sender's data is valid only during this call, so the bytes are copied into the
    // queue.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_COPYDATA) {
            auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            // The user data is still null between CreateWindowExA and SetWindowLongPtrA in Open; a
            // message without a State is answered FALSE, which the sender reports as not
            // delivered.
            if (state && copy) {
                ViewerMessage arrived;
                arrived.identifier = static_cast<std::uint32_t>(copy->dwData);
                if (copy->cbData > 0 && copy->lpData) {
                    arrived.bytes.assign(static_cast<const char*>(copy->lpData), copy->cbData);
                }
                state->arrived.push_back(std::move(arrived));
                return TRUE;
            }
            return FALSE;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }
};

std::string DebugViewerName() {
    const char* name = std::getenv("VANTOR_DEBUG_VIEWER");
    return name && *name ? name : kDebugViewerName;
}

bool SendToDebugViewer(std::uint32_t identifier, const void* data, std::size_t size) {
    HWND viewer = FindViewer(DebugViewerName());
    // cbData is a 32-bit count, so a larger size would be cut short by the cast below.
    if (!viewer || size > 0xFFFFFFFFu) {
        return false;
    }
    COPYDATASTRUCT copy{};
    copy.dwData = identifier;
    copy.cbData = static_cast<DWORD>(size);
    copy.lpData = const_cast<void*>(data);
    DWORD_PTR answer = 0;
    // A nonzero result only says that the window answered in time; the answer must also be TRUE,
    // which Procedure gives once the message is queued.
    return SendMessageTimeoutA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &answer) != 0 &&
           answer == TRUE;
}

DebugViewerReceiver::DebugViewerReceiver(std::unique_ptr<State> state) : state_(std::move(state)) {}

DebugViewerReceiver::~DebugViewerReceiver() = default;

std::unique_ptr<DebugViewerReceiver> DebugViewerReceiver::Open(const std::string& name) {
    // The class is registered once per process. A failure is remembered too, so each later Open
    // then returns null.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &State::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kViewerClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    if (!registered || FindViewer(name)) {
        return nullptr;  // another viewer has the name
    }
    auto state = std::make_unique<State>();
    state->window = CreateWindowExA(0, kViewerClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!state->window) {
        return nullptr;
    }
    SetWindowLongPtrA(state->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
    return std::unique_ptr<DebugViewerReceiver>(new DebugViewerReceiver(std::move(state)));
}

// A negative timeout waits without end, and zero handles what is already there and returns at
// once. Messages come out in order of arrival.
std::optional<ViewerMessage> DebugViewerReceiver::Receive(int timeoutMs) {
    const ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        MSG message;
        // PeekMessageA itself runs Procedure for sent messages such as WM_COPYDATA, so the queue
        // can fill even when it returns no message. That is why the queue is tested again after
        // the loop.
        while (state_->arrived.empty() && PeekMessageA(&message, state_->window, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        if (!state_->arrived.empty()) {
            ViewerMessage first = std::move(state_->arrived.front());
            state_->arrived.pop_front();
            return first;
        }
        DWORD wait = INFINITE;
        if (timeoutMs >= 0) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) {
                return std::nullopt;
            }
            // Other messages may end the wait early, so only the rest is waited for: with a
            // timeout of 250 ms and a wake-up after 100, the next wait is 150.
            wait = static_cast<DWORD>(deadline - now);
        }
        // Sent messages from other threads and processes are delivered while waiting here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

}  // namespace Platform
