// Windows and the message queue: creation and destruction notifications, queue order, filters,
// quit, paint, send across threads, subclassing and stale handles.
#include <SDL.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Gdi.h"
#include "platform/MessageQueue.h"
#include "platform/NativeWindow.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace Platform;
using namespace PlatformTest;

// One recorded call of the creation hook. param is lpCreateParams when the hook was given a create
// record, otherwise the hook's own context argument.
struct HookSeen {
    int code;
    HWND window;
    void* param;
};
// Global because the hook is a plain function and can't reach the fixture. SetUp empties it before
// each test.
std::vector<HookSeen> hookLog;

void RecordingHook(int code, HWND window, CREATESTRUCT* create, void* context) {
    hookLog.push_back(HookSeen{code, window, create ? create->lpCreateParams : context});
}

class WindowTest : public ::testing::Test {
protected:
    // Drain comes first: dispatching messages left over from an earlier test makes the recording
    // procedure log them, so clearing the logs before it would leave old entries behind.
    void SetUp() override {
        Drain();
        Log().clear();
        Creates().clear();
        hookLog.clear();
    }
};

TEST_F(WindowTest, CreationSendsTheCreateNotificationsAfterTheHook) {
    // Only the address matters. It has to arrive unchanged in the hook and in both create records.
    int marker = 0;
    const HookId hook = AddCreationHook(RecordingHook, nullptr);
    const HWND window = CreateRecordingWindow(WS_CAPTION | WS_VISIBLE, &marker);
    // Removed before the first ASSERT, since a failing ASSERT returns from the test at once and
    // would leave the hook registered for later tests.
    RemoveCreationHook(hook);
    WindowGuard guard{window};
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(hookLog.empty());
    EXPECT_EQ(hookLog[0].code, HCBT_CREATEWND);
    EXPECT_EQ(hookLog[0].window, window);
    EXPECT_EQ(hookLog[0].param, &marker);

    // Ids keeps duplicates and the order of the log, so this checks the sequence and that each of
    // the seven messages came exactly once. Other messages may lie between them unnoticed.
    EXPECT_EQ(Ids({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE,
                   WM_SETFOCUS}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATEAPP,
                                 WM_ACTIVATE, WM_SETFOCUS}));
    ASSERT_EQ(Creates().size(), 2u);  // WM_NCCREATE and WM_CREATE
    for (const CREATESTRUCT& create : Creates()) {
        EXPECT_EQ(create.lpCreateParams, &marker);
        EXPECT_EQ(create.cx, 320);
        EXPECT_EQ(create.cy, 240);
        EXPECT_STREQ(create.lpszClass, "RecordingWindow");
    }
    // The width is in the low word and the height in the high word: 240 * 65536 + 320 = 15728960.
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(320, 240));
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_NE(NativeWindowOf(window), nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowText(window), "Test");
    EXPECT_EQ(GetClassName(window), "RecordingWindow");
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
}

// Refuses at the first step: 0 in answer to WM_NCCREATE stops the creation. It logs before
// answering, so the test can learn the handle that CreateWindowEx never returns.
LRESULT RefuseNcCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Seen{window, message, wParam, lParam});
    return message == WM_NCCREATE ? 0 : DefWindowProc(window, message, wParam, lParam);
}
// Refuses one step later. For WM_CREATE the refusal is -1, while 0 means go on, the reverse of
// what 0 means for WM_NCCREATE.
LRESULT RefuseCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Seen{window, message, wParam, lParam});
    return message == WM_CREATE ? -1 : DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowTest, RefusedCreationGivesNoWindow) {
    struct Case {
        const char* className;
        WNDPROC procedure;
    };
    const Case cases[] = {{"RefuseNcCreate", RefuseNcCreate}, {"RefuseCreate", RefuseCreate}};
    for (const Case& c : cases) {
        // Cleared for each case, because the first log entry below must hold the handle of this
        // case's window.
        Log().clear();
        WNDCLASS windowClass;
        windowClass.className = c.className;
        windowClass.lpfnWndProc = c.procedure;
        RegisterClass(windowClass);
        EXPECT_EQ(CreateWindowEx(0, c.className, "x", WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr,
                                 nullptr),
                  nullptr);
        EXPECT_EQ(CreateWindowFault(), "the window procedure refused to create the window");
        ASSERT_FALSE(Log().empty());
        // The handle existed while the procedure ran, but must be dead once the creation has
        // failed.
        EXPECT_FALSE(IsWindow(Log()[0].window));
        // WS_VISIBLE was asked for, so a missing WM_SHOWWINDOW shows that the refusal took effect
        // before the window was shown. WM_NCDESTROY still comes once, which gives the procedure a
        // last chance to clean up.
        EXPECT_EQ(Ids({WM_SHOWWINDOW}).size(), 0u) << c.className;
        EXPECT_EQ(Ids({WM_NCDESTROY}).size(), 1u) << c.className;
    }
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowFault(), "no window class \"NoSuchClass\" is registered");
    // Makes sure the class exists, so the missing parent is the only reason left for the next
    // failure.
    RegisterRecordingClass();
    EXPECT_EQ(CreateWindowEx(0, "RecordingWindow", "x", WS_CHILD, 0, 0, 10, 10, nullptr, 0, nullptr,
                             nullptr),
              nullptr);  // a child needs a parent
    EXPECT_EQ(CreateWindowFault(), "a child window needs a parent window");
    // A success clears the reason.
    const WindowGuard window{CreateRecordingWindow()};
    EXPECT_NE(window.window, nullptr);
    EXPECT_EQ(CreateWindowFault(), "");
}

// Builds a chain of three windows and destroys only the top one, which has to take the other two
// with it.
TEST_F(WindowTest, DestructionNotifiesParentsAndChildrenInOrder) {
    const HWND parent = CreateRecordingWindow();
    const HWND child = CreateChild(parent, 10, 10, 50, 50);
    const HWND grandChild = CreateChild(child, 1, 1, 5, 5);
    ASSERT_TRUE(parent && child && grandChild);
    EXPECT_EQ(GetParent(grandChild), child);
    EXPECT_EQ(GetTopLevelWindow(grandChild), parent);
    // Child windows have no native window of their own; they share that of their top-level window.
    EXPECT_EQ(NativeWindowOf(grandChild), NativeWindowOf(parent));
    const HookId hook = AddCreationHook(RecordingHook, nullptr);
    // Drops the messages from creating the three windows, so the log starts with the destruction.
    Log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    RemoveCreationHook(hook);

    std::vector<std::pair<UINT, HWND>> order;
    for (const Seen& seen : Log()) {
        if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) {
            order.emplace_back(seen.message, seen.window);
        }
    }
    // WM_DESTROY runs from the parent down and WM_NCDESTROY from the deepest child up, so a window
    // gets its last message only after its children have had theirs.
    const std::vector<std::pair<UINT, HWND>> expected = {
        {WM_DESTROY, parent},       {WM_DESTROY, child},   {WM_DESTROY, grandChild},
        {WM_NCDESTROY, grandChild}, {WM_NCDESTROY, child}, {WM_NCDESTROY, parent}};
    EXPECT_EQ(order, expected);
    ASSERT_FALSE(hookLog.empty());
    EXPECT_EQ(hookLog[0].code, HCBT_DESTROYWND);
    for (HWND gone : {parent, child, grandChild}) {
        EXPECT_FALSE(IsWindow(gone));
    }
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// Keeps using a handle after its window is gone. Each call has to report failure in its own way:
// false, 0, null or -1.
TEST_F(WindowTest, StaleHandlesFailQuietly) {
    const HWND window = CreateRecordingWindow();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    RECT rect;
    POINT point;
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_FALSE(GetWindowRect(window, &rect));
    EXPECT_FALSE(ClientToScreen(window, &point));
    EXPECT_FALSE(SetWindowText(window, "x"));
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_FALSE(InvalidateRect(window, nullptr, true));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 0);
    EXPECT_EQ(GetDC(window), nullptr);
    MSG msg;
    // -1 is the error answer, distinct from the 0 that stands for WM_QUIT. This is why message
    // loops here test for > 0 and not just for non-zero.
    EXPECT_EQ(GetMessage(&msg, window, 0, 0), -1);
    EXPECT_EQ(DefWindowProc(window, WM_CLOSE, 0, 0), 0);
}

TEST_F(WindowTest, PostedMessagesComeInOrderWithFiltersAndThenQuit) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    Drain();
    for (UINT i = 1; i <= 3; ++i) {
        // Message i carries i and -i, so WM_USER + 3 has lParam -3. The cast comes before the
        // minus because negating the unsigned i would wrap to a large positive number.
        ASSERT_TRUE(PostMessage(window, WM_USER + i, i, -static_cast<LPARAM>(i)));
    }
    ASSERT_TRUE(PostMessage(nullptr, WM_APP, 9, 0));  // a thread message
    PostQuitMessage(5);
    MSG msg;
    // PM_NOREMOVE leaves WM_USER + 1 in the queue, so it turns up again as the first entry of
    // rest.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // The filter range holds a single id and takes the third message from behind the two that are
    // still waiting.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.lParam, -3);
    std::vector<UINT> rest;
    int got = 0;
    // GetMessage returns 0 for WM_QUIT, which ends the loop with the quit message still in msg;
    // its wParam is the exit code 5.
    while ((got = GetMessage(&msg, nullptr, 0, 0)) > 0) {
        rest.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    // WM_USER + 3 is absent because the filtered peek already took it. The others keep the order
    // in which they were posted.
    EXPECT_EQ(rest, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_APP}));
    EXPECT_EQ(Only(WM_USER + 2).size(), 1u);                    // dispatched to the procedure
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // quit is taken once
}

TEST_F(WindowTest, PaintFollowsInvalidationAfterPostedMessages) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    // Handles what the creation left behind, including the first paint, so that the queue is
    // really empty for the check below.
    Drain();
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    RECT part{10, 10, 20, 20};
    // The window is invalidated before the message is posted, yet WM_USER must come out first: a
    // paint waits until no posted message is left.
    ASSERT_TRUE(InvalidateRect(window, &part, false));
    ASSERT_TRUE(PostMessage(window, WM_USER, 0, 0));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(window, &update));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // WM_PAINT stays until the window is valid again.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // Even PM_REMOVE doesn't take WM_PAINT away, since it stands for the invalid area and not for
    // a queue entry.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessage(&msg);  // the default processing validates
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(InvalidateRect(window, nullptr, true));
    // Validating the whole window withdraws the pending paint without anything being dispatched.
    ASSERT_TRUE(ValidateRect(window, nullptr));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, MessagesFromOtherThreadsReachTheOwner) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    Drain();
    std::atomic<LRESULT> sendResult{0};
    // Capturing by reference works because the thread is joined before the captured locals go out
    // of scope.
    std::thread other([&] {
        PostMessage(window, WM_USER + 1, 0, 0);
        // WM_GETTEXTLENGTH is answered by the owner thread while it waits for messages.
        sendResult = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
        PostMessage(window, WM_USER + 2, 0, 0);
    });
    MSG msg;
    std::vector<UINT> got;
    // The loop can't end before the send is answered: the second message is posted only after
    // SendMessage has returned, and that needs this thread to be inside GetMessage.
    while (got.size() < 2 && GetMessage(&msg, nullptr, 0, 0) > 0) {
        // System messages such as a paint may come in between and are not counted.
        if (msg.message >= WM_USER) {
            got.push_back(msg.message);
        }
    }
    other.join();
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(sendResult.load(), 4);  // "Test"
}

// Kept outside the test because Subclass is a plain function and needs the old procedure to pass
// messages on.
LRESULT (*originalProc)(HWND, UINT, WPARAM, LPARAM) = nullptr;
int subclassCalls = 0;
// Answers WM_USER itself with 77, so the original never sees it, and hands everything else down
// the chain.
LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++subclassCalls;
        return 77;
    }
    return CallWindowProc(originalProc, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesAndChainsTheProcedure) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    originalProc = SetWindowProc(window, Subclass);
    ASSERT_NE(originalProc, nullptr);
    EXPECT_EQ(GetWindowProc(window), Subclass);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 77);
    Log().clear();
    SendMessage(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(Only(WM_USER + 1).size(), 1u);  // reached the original through the chain
    // Still 1: WM_USER + 1 went through Subclass without being counted.
    EXPECT_EQ(subclassCalls, 1);
    SetWindowLongPtr(window, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 1234);
    EXPECT_NE(GetWindowLongPtr(window, GWL_STYLE) & static_cast<std::intptr_t>(WS_VISIBLE), 0);
}

TEST_F(WindowTest, TimersAndDefaultProcessing) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    Drain();
    ASSERT_EQ(SetTimer(window, 3, 1), 3u);
    MSG msg;
    // Filtering on WM_TIMER alone blocks until the timer fires, whatever else is waiting.
    ASSERT_EQ(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER), 1);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_TRUE(KillTimer(window, 3));
    EXPECT_FALSE(KillTimer(window, 3));

    // The title through messages, ISO-8859-1 kept as it is.
    const std::string title = "L\xE4nge";
    EXPECT_EQ(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str())), 1);
    // Room for three characters and the terminator, so the five-character title is cut to three
    // and 3 is returned.
    char buffer[4] = {};
    EXPECT_EQ(SendMessage(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::string(buffer), "L\xE4n");
    // SDL gets the title as UTF-8.
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(NativeWindowOf(window))),
                 "L\xC3\xA4nge");
    // A null class or title matches anything. The class name is compared without regard to case.
    EXPECT_EQ(FindWindow(nullptr, "L\xE4nge"), window);
    EXPECT_EQ(FindWindow("recordingwindow", nullptr), window);
    // WM_CLOSE's default processing destroys the window.
    DefWindowProc(window, WM_CLOSE, 0, 0);
    // The recording procedure swallows WM_CLOSE, so the test had to call DefWindowProc directly;
    // sending the message would have left the window alive.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, MovingSizingAndCentring) {
    const HWND window = CreateRecordingWindow();
    WindowGuard guard{window};
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(screenWidth, 0);
    ASSERT_GT(screenHeight, 0);
    Log().clear();
    // The flags make the call ignore the position 0, 0 and the null insert-after window, so only
    // the size changes.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(Only(WM_SIZE).back().lParam, MAKELPARAM(400, 300));
    ASSERT_TRUE(CenterWindow(window));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    // On a 1024 x 768 screen, for example, the window would land at 312, 234.
    EXPECT_EQ(rect.left, (screenWidth - 400) / 2);
    EXPECT_EQ(rect.top, (screenHeight - 300) / 2);
    EXPECT_EQ(rect.Width(), 400);

    const HWND child = CreateChild(window, 10, 20, 30, 40);
    POINT point{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &point));
    // The child sits at 10, 20 in its parent, so its point 1, 2 lies 11 to the right of the
    // parent's corner and 22 below it.
    EXPECT_EQ(point.x, rect.left + 11);
    EXPECT_EQ(point.y, rect.top + 22);
    ASSERT_TRUE(ScreenToClient(child, &point));
    EXPECT_EQ(point.x, 1);
    ASSERT_TRUE(MoveWindow(child, 5, 6, 7, 8, true));
    RECT client;
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.right, 7);
    EXPECT_EQ(client.bottom, 8);
    EXPECT_EQ(EnumChildWindows(window), std::vector<HWND>{child});

    RECT adjusted{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, WS_CAPTION | WS_SYSMENU, false, WS_EX_WINDOWEDGE));
    EXPECT_EQ(adjusted.Width(), 640);  // SDL sizes are client sizes
}

}  // namespace
