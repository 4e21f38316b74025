// cappsample: a small program built on CApp. It opens a window with three child windows
// anchored to it (a header that keeps its right margin, a panel that scales, a box that moves
// with the bottom-right corner), each drawn by the platform's drawing layer. Resize the window
// to watch them follow; Escape or closing the window quits.
//   cappsample [--report]   --report prints the client size and every child's rectangle on
//                           each size change, and each child's name when it has been painted
//                           (for tests and the curious).
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/win/App.h"
#include "platform/Gdi.h"
#include "platform/Keys.h"
#include "platform/Window.h"

namespace {

using Platform::COLORREF;
using Platform::HWND;
using Platform::LPARAM;
using Platform::LRESULT;
using Platform::UINT;
using Platform::WPARAM;

struct Box {
    const char* label;
    Platform::RECT rect;
    std::uint32_t anchors;
    COLORREF colour;
};

bool g_report = false;  // --report

constexpr int kWidth = 320;
constexpr int kHeight = 240;

constexpr Box kBoxes[] = {
    {"Header", {10, 10, 310, 40}, Tamb::kAnchorRight, Platform::RGB(40, 80, 200)},
    {"Panel",
     {10, 50, 160, 180},
     Tamb::kAnchorScaleX | Tamb::kAnchorScaleY,
     Platform::RGB(200, 40, 40)},
    {"OK",
     {230, 190, 310, 230},
     Tamb::kAnchorMoveX | Tamb::kAnchorMoveY,
     Platform::RGB(40, 160, 60)},
};

// Child windows fill themselves with their colour (kept as user data) and show their title.
LRESULT BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != Platform::WM_PAINT) {
        return Platform::DefWindowProc(window, message, wParam, lParam);
    }
    Platform::PAINTSTRUCT paint;
    const Platform::HDC dc = Platform::BeginPaint(window, &paint);
    if (dc != nullptr) {
        Platform::FillClientArea(
            dc, static_cast<COLORREF>(Platform::GetWindowLongPtr(window, Platform::GWLP_USERDATA)));
        Platform::SetBkMode(dc, Platform::TRANSPARENT);
        Platform::SetTextColor(dc, Platform::RGB(255, 255, 255));
        Platform::RECT client;
        Platform::GetClientRect(window, &client);
        Platform::DrawText(dc, Platform::GetWindowText(window), &client,
                           Platform::DT_CENTER | Platform::DT_VCENTER | Platform::DT_SINGLELINE);
        Platform::EndPaint(window, &paint);
        if (g_report) {
            std::printf("paint %s\n", Platform::GetWindowText(window).c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}

class SampleApp : public Tamb::CApp {
public:
    SampleApp() = default;

    bool InitInstance() override {
        Platform::WNDCLASS boxClass;
        boxClass.className = "SampleBox";
        boxClass.lpfnWndProc = &BoxProc;
        if (!Platform::RegisterClass(boxClass)) {
            std::fputs("cappsample: cannot register the child window class\n", stderr);
            return false;
        }
        if (!CreateAppWindow(Platform::WS_OVERLAPPEDWINDOW | Platform::WS_VISIBLE, kWidth, kHeight,
                             "CApp sample")) {
            std::fputs("cappsample: cannot open the window\n", stderr);
            m_exitCode = 1;
            return false;
        }
        for (const Box& box : kBoxes) {
            const HWND child = Platform::CreateWindow(
                "SampleBox", box.label, Platform::WS_CHILD | Platform::WS_VISIBLE, box.rect.left,
                box.rect.top, box.rect.Width(), box.rect.Height(), m_hWnd, 0, nullptr, nullptr);
            if (child == nullptr || !AddAnchor(child, box.anchors)) {
                std::fputs("cappsample: cannot create the child windows\n", stderr);
                m_exitCode = 1;
                return false;
            }
            Platform::SetWindowLongPtr(child, Platform::GWLP_USERDATA, box.colour);
        }
        Invalidate();
        return true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == Platform::WM_KEYDOWN && wParam == Platform::VK_ESCAPE) {
            Quit(0);
            return 0;
        }
        if (message == Platform::WM_PAINT) {
            // Beginning the paint erases with the class's white background.
            Platform::PAINTSTRUCT paint;
            Platform::BeginPaint(m_hWnd, &paint);
            Platform::EndPaint(m_hWnd, &paint);
            return 0;
        }
        const LRESULT result = CApp::WindowProc(message, wParam, lParam);
        if (message == Platform::WM_SIZE) {
            // Everything moved: the window and every child paint again.
            Invalidate(true);
        }
        if (message == Platform::WM_SIZE && g_report) {
            Report(Platform::LOWORD(static_cast<std::uintptr_t>(lParam)),
                   Platform::HIWORD(static_cast<std::uintptr_t>(lParam)));
        }
        return result;
    }

private:
    void Report(int width, int height) const {
        std::printf("size %d %d\n", width, height);
        for (const Tamb::AnchoredChild& child : Anchors()) {
            const Platform::RECT r = Tamb::ChildRectInParent(child.window);
            std::printf("child %s %d %d %d %d\n", Platform::GetWindowText(child.window).c_str(),
                        r.left, r.top, r.right, r.bottom);
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0) {
            g_report = true;
        } else {
            std::fprintf(stderr, "cappsample: unknown option %s\nusage: cappsample [--report]\n",
                         argv[i]);
            return 2;
        }
    }
    Tamb::CWndCreationHookScope hook;
    SampleApp app;
    return app.Run();
}
