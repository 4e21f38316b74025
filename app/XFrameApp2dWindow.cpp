// CXFrameApp2d: creating the main window, its window procedure, the loading screen and the
// console drawn without a renderer (see XFrameApp2d.h).
#include "app/XFrameApp2d.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "core/DebugOutput.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "platform/Gdi.h"
#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/Process.h"
#include "platform/Window.h"

namespace Tamb::Gamebase {
namespace {

using namespace Platform;

constexpr COLORREF kGdiWhite = RGB(255, 255, 255);
constexpr COLORREF kGdiBlack = RGB(0, 0, 0);
// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

}  // namespace

// The width and height describe the client area. The window must exist before LoadPlugins, because
// the renderer is started on its handle. True is returned only when a renderer is running; a
// failed class or window creation undoes what was set up before it.
bool CXFrameApp2d::Create(std::uint32_t style, int width, int height, int depth,
                          const std::string& title, std::uint16_t /*loadingBitmapId*/,
                          std::uint16_t /*iconId*/, std::uint16_t menuId) {
    width_ = width;
    height_ = height;
    depth_ = depth;
    style_ = style | WS_CAPTION;

    RECT outer{0, 0, width, height};
    // The rectangle grows outwards from 0,0, so its left and top may become negative; only its
    // width and height are used afterwards.
    AdjustWindowRectEx(&outer, style_, menuId != 0, WS_EX_WINDOWEDGE);

    WNDCLASS windowClass;
    windowClass.className = kWindowClassName;
    windowClass.lpfnWndProc = &CXFrameApp2d::ClassWindowProc;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hCursor = LoadCursor(IDC_ARROW);
    windowClass.hasBackground = false;
    if (!RegisterClass(windowClass)) {
        DebugError("the window class %s could not be registered", kWindowClassName);
        return false;
    }
    classRegistered_ = true;
    // Menus are resources the platform does not have; the id is kept as the window's id.
    menu_ = menuId;

    // Passing this lets ClassWindowProc find the object in WM_NCCREATE, before CreateWindow has
    // returned. The position 0,0 is temporary, as WM_CREATE centres the window.
    const HWND window = CreateWindow(kWindowClassName, title.c_str(), style_, 0, 0, outer.Width(),
                                     outer.Height(), nullptr, menu_, instance_, this);
    if (window == nullptr) {
        menu_ = 0;
        DebugError("the main window could not be created (%s)",
                   Platform::CreateWindowFault().c_str());
        UnregisterClass(kWindowClassName);
        classRegistered_ = false;
        return false;
    }
    // From here on messages go through the subclass chain, with WindowProc as one of its members.
    // Earlier ones, WM_CREATE among them, are covered by the direct call in ClassWindowProc.
    subclassManager_.AddSubclass(kSubclassName,
                                 SubclassDelegate::Bind<&CXFrameApp2d::WindowProc>(this));
    CreateGuiDisplayer();
    // Drawn now because renderer_ is still null and the assets and plug-ins are yet to load.
    DrawLoadingScreen();
    EventProducer<tXFrameEvent>::AddListener(this);
    BuildAssets();
    // The player's settings live under the program's title ("Software\Skyrend").
    std::string settingsName = title.empty() ? std::string("Vantor") : title;
    // Slashes would split the title into several levels of the settings path, so "A/B\C" becomes
    // "A_B_C".
    std::replace(settingsName.begin(), settingsName.end(), '\\', '_');
    std::replace(settingsName.begin(), settingsName.end(), '/', '_');
    playerSettings_ = PlayerSettings(settingsName);
    // The arguments are split before LoadPlugins, and an override takes the place of the real
    // command line.
    arguments_ =
        SplitCommandLine(commandLineOverride_ ? *commandLineOverride_ : Platform::GetCommandLine());
    LoadPlugins();
    if (renderer_ != nullptr) {
        return true;
    }
    DebugPrint("No Render Device");
    DebugError("no renderer could be started (%s)", rendererFaults_.c_str());
    // Undoes the AddListener above, so that a failed start leaves no listener behind.
    EventProducer<tXFrameEvent>::RemoveListener(this);
    return false;
}

void CXFrameApp2d::CreateGuiDisplayer() {
    // Built on first use; it publishes itself as "GUI" and follows the input and renderer.
    Gui::GuiDisplayer();
}

void CXFrameApp2d::DestroyMainWindow() {
    // Shutdown may have destroyed the window already, hence the IsWindow test. ownWindow_ is used
    // because the message loop clears window_ on quit while the real window may still exist.
    if (ownWindow_ != nullptr && IsWindow(ownWindow_)) {
        DestroyWindow(ownWindow_);
    }
    ownWindow_ = nullptr;
    window_ = nullptr;
    // The class can be unregistered only once its window is gone. The flag makes a repeated call
    // skip this.
    if (classRegistered_) {
        UnregisterClass(kWindowClassName);
        classRegistered_ = false;
    }
}

// Static entry point that finds the object belonging to a window. The pointer is stored during
// WM_NCCREATE; messages arriving before that get default handling.
LRESULT CXFrameApp2d::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* app = reinterpret_cast<CXFrameApp2d*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (app == nullptr) {
        if (message != WM_NCCREATE) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        app = create != nullptr ? static_cast<CXFrameApp2d*>(create->lpCreateParams) : nullptr;
        if (app == nullptr) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        // Stored before the message is passed on, so the object's own handlers can already rely on
        // window_ during creation.
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<std::intptr_t>(app));
        app->window_ = window;
        app->ownWindow_ = window;
    }
    const LRESULT result = app->subclassManager_.IsEmpty()
                               ? app->WindowProc(window, message, wParam, lParam)
                               : app->subclassManager_.Dispatch(window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window receives. The handlers have run by now, so the
    // link can be cut without hiding the message from them.
    if (message == WM_NCDESTROY) {
        // The handle dies now; nothing may reach the application through it any more.
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        if (app->ownWindow_ == window) {
            app->ownWindow_ = nullptr;
        }
    }
    return result;
}

LRESULT CXFrameApp2d::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            RECT rect;
            GetWindowRect(window, &rect);
            const int x = (GetSystemMetrics(SM_CXSCREEN) - rect.Width()) / 2;
            const int y = (GetSystemMetrics(SM_CYSCREEN) - rect.Height()) / 2;
            // SWP_NOSIZE makes the two zeros irrelevant, so only the position changes.
            SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return 0;
        }
        case WM_DESTROY:
            // AppExit runs while the handle is still valid. The quit message then makes GetMessage
            // return 0, which ends the main loop.
            AppExit();
            EventProducer<tXFrameEvent>::RemoveListener(this);
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
        case WM_EXITSIZEMOVE:
            // The renderer adapts first, then the old console font is dropped, and only then do
            // listeners hear of the new size. While no renderer exists, sizes set during creation
            // are not recorded as the player's choice.
            if (renderer_ != nullptr) {
                renderer_->OnWindowSized();
                DropConsoleFont();
                SendFrameworkEvent(tXFrameEvent::kWindowSized);
                RememberWindowSize();
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_ACTIVATE: {
            const std::uint8_t wasActive = active_;
            // The low word tells whether the window is active; the high word carries the minimised
            // state and must be left out. active_ is updated before ActivationChanged runs, and it
            // selects the branch taken in Run.
            active_ = LOWORD(wParam) != 0 ? 1 : 0;
            if (active_ != wasActive) {
                ActivationChanged(active_ != 0);
            }
            return DefWindowProc(window, message, wParam, lParam);
        }
        case WM_PAINT:
            if (renderer_ == nullptr) {
                PaintWithoutRenderer();
            } else {
                DrawFrame();
            }
            // DrawFrame does not call BeginPaint, so the area has to be validated here, or
            // WM_PAINT would be sent again without end.
            ValidateRect(window, nullptr);
            return 1;
        case WM_CLOSE:
            // The default handling would destroy the window at once. Returning 0 keeps it alive
            // until Shutdown has released what depends on it.
            RequestQuit(0);
            return 0;
        case WM_ERASEBKGND:
            // Claiming the background as erased stops the default handling from touching the
            // renderer's picture between frames.
            if (renderer_ != nullptr) {
                return 1;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_SETCURSOR:
            // The low word of lParam is the hit-test code. Outside the client area the default
            // handling keeps the sizing arrows, and a null cursor hides the pointer inside it.
            if (LOWORD(static_cast<WPARAM>(lParam)) == HTCLIENT) {
                SetCursor(cursorVisible_ != 0 ? windowCursor_ : nullptr);
                return 1;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_GETICON:
            return 0;
        case WM_KEYDOWN:
            // A held key repeats; the console toggles once per press.
            if (wParam == static_cast<WPARAM>(VK_F11) && (lParam & kKeyWasDown) == 0) {
                ToggleConsole();
            }
            // No frames are drawn without a renderer, so each key press asks for a repaint to keep
            // the GDI console current.
            if (renderer_ == nullptr) {
                InvalidateRect(window, nullptr, false);
            }
            return 0;
        case WM_CHAR:
            if (consoleOpen_ != 0) {
                ConsoleChar(static_cast<unsigned char>(wParam & 0xFF));
            }
            return 0;
        case WM_SYSCHAR:
            // Character 13 here is Alt+Enter. The event is posted rather than sent, so the mode
            // changes when the queue is next processed and not inside this window message.
            if (wParam == 13 && renderer_ != nullptr) {
                queue_.PostEvent("App.ToggleWindowMode", 0, 0, 0, 0);
            }
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

// Only the size of a normal window is stored; full-screen, minimised and maximised sizes would be
// poor starting sizes. It is the client size because ApplyPlayerSettings adds the frame again;
// storing the outer size would enlarge the window on every start.
void CXFrameApp2d::RememberWindowSize() {
    const HWND window = GetWindow();
    if (window == nullptr || renderer_ == nullptr || renderer_->IsFullScreen() ||
        IsIconic(window) || IsZoomed(window)) {
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    playerSettings_.SetWindowSize(client.Width(), client.Height());
}

// Used for WM_PAINT while no renderer is loaded, showing either the console or the loading text.
// EndPaint is paired only with a BeginPaint that gave a device context.
void CXFrameApp2d::PaintWithoutRenderer() {
    const HWND window = GetWindow();
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) {
        return;
    }
    if (consoleOpen_ != 0) {
        DrawConsoleGdi(dc);
    } else {
        FillClientArea(dc, kGdiBlack);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kGdiWhite);
        RECT client;
        GetClientRect(window, &client);
        DrawText(dc, "loading...", &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(window, &paint);
}

// Draws at once instead of waiting for WM_PAINT, since loading keeps the message loop from
// running. That is why it takes its context from GetDC and must return it with ReleaseDC.
void CXFrameApp2d::DrawLoadingScreen() {
    const HWND window = GetWindow();
    // The GDI must not draw on a window a renderer plug-in has taken over.
    if (window == nullptr || renderer_ != nullptr) {
        return;
    }
    // Bitmap resources do not exist on this platform; the text screen stands in for them.
    const HDC dc = GetDC(window);
    if (dc == nullptr) {
        return;
    }
    FillClientArea(dc, kGdiBlack);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kGdiWhite);
    RECT client;
    GetClientRect(window, &client);
    DrawText(dc, "loading...", &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ReleaseDC(window, dc);
}

void CXFrameApp2d::DrawConsoleGdi(HDC dc) {
    RECT client;
    GetClientRect(GetWindow(), &client);
    FillClientArea(dc, kGdiBlack);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kGdiWhite);
    // Uses the same layout as the renderer's overlay. With a client height of 480 the newest line
    // fills 450 to 464 and older ones stack above it, leaving 465 to 479 for the input line.
    int y = client.Height() - 30;
    const auto& history = History();
    for (auto line = history.rbegin(); line != history.rend(); ++line) {
        RECT band{4, y, client.right, y + 14};
        DrawText(dc, *line, &band, DT_LEFT | DT_SINGLELINE);
        y -= 14;
        if (y < -14) {
            break;
        }
    }
    RECT inputBand{4, 465, client.right, 479};
    DrawText(dc, consoleInput_ + "_", &inputBand, DT_LEFT | DT_SINGLELINE);
}

}  // namespace Tamb::Gamebase
