// Shared by the window tests: a window class whose procedure records every message.
#pragma once

#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/Window.h"

namespace PlatformTest {

struct Seen {
    Platform::HWND window;
    Platform::UINT message;
    Platform::WPARAM wParam;
    Platform::LPARAM lParam;
};

// Every message the recording procedure saw, in order.
std::vector<Seen>& Log();
// Copies of the create records seen with WM_NCCREATE and WM_CREATE.
std::vector<Platform::CREATESTRUCT>& Creates();
// Messages of one kind from the log.
std::vector<Seen> Only(Platform::UINT message);
// Ids of the logged messages of interest, in order.
std::vector<Platform::UINT> Ids(const std::vector<Platform::UINT>& interesting);

// Registers the "RecordingWindow" class (its procedure logs and defers to DefWindowProc,
// except that WM_CLOSE is only logged).
void RegisterRecordingClass();
Platform::HWND CreateRecordingWindow(std::uint32_t style = Platform::WS_CAPTION |
                                                           Platform::WS_VISIBLE,
                                     void* param = nullptr);
Platform::HWND CreateChild(Platform::HWND parent, int x, int y, int width, int height);
// Takes, translates and dispatches every waiting message.
void Drain();

// Destroys the window at the end of a test.
struct WindowGuard {
    Platform::HWND window;
    ~WindowGuard() { Platform::DestroyWindow(window); }
};

}  // namespace PlatformTest
