/*
 * Records what a window procedure receives, so that tests can check messages after the fact.
 * Windows made here belong to one class whose procedure appends to a shared log and then mostly
 * defers to the default processing. The query functions only read that log, so a test clears it
 * before the step it wants to observe.
 */
#include "tests/platform/WindowTestSupport.h"

#include <algorithm>

namespace PlatformTest {

using namespace Platform;

std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

std::vector<CREATESTRUCT>& Creates() {
    static std::vector<CREATESTRUCT> creates;
    return creates;
}

std::vector<Seen> Only(UINT message) {
    std::vector<Seen> found;
    for (const Seen& seen : Log()) {
        if (seen.message == message) {
            found.push_back(seen);
        }
    }
    return found;
}

// The result follows the log, not the order of the argument, and keeps repeats.
std::vector<UINT> Ids(const std::vector<UINT>& interesting) {
    std::vector<UINT> ids;
    for (const Seen& seen : Log()) {
        if (std::find(interesting.begin(), interesting.end(), seen.message) != interesting.end()) {
            ids.push_back(seen.message);
        }
    }
    return ids;
}

namespace {

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the default processing, which may send further messages; otherwise those would
    // appear ahead of the one that caused them.
    Log().push_back(Seen{window, message, wParam, lParam});
    if (message == WM_NCCREATE || message == WM_CREATE) {
        // Copied because the record is only on loan while the message is handled.
        Creates().push_back(*reinterpret_cast<const CREATESTRUCT*>(lParam));
    }
    if (message == WM_CLOSE) {
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void RegisterRecordingClass() {
    WNDCLASS windowClass;
    windowClass.className = "RecordingWindow";
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    RegisterClass(windowClass);  // false on the second call, which is fine
}

HWND CreateRecordingWindow(std::uint32_t style, void* param) {
    RegisterRecordingClass();
    return CreateWindowEx(0, "RecordingWindow", "Test", style, 0, 0, 320, 240, nullptr, 0, nullptr,
                          param);
}

HWND CreateChild(HWND parent, int x, int y, int width, int height) {
    RegisterRecordingClass();
    return CreateWindowEx(0, "RecordingWindow", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                          parent, 7, nullptr, nullptr);
}

void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A leftover quit is dropped, so it can't end the message loop of a later test.
        if (msg.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace PlatformTest
