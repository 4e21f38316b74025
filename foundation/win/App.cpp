/*
 * Creates the centred application window and runs its life through messages: closing destroys the
 * window, destruction posts the quit message, and that ends the pump in Run. The exit code travels
 * in m_exitCode, which Quit sets before destroying the window, and not in the quit message.
 */
#include "foundation/win/App.h"

namespace Tamb {

bool CApp::CreateAppWindow(std::uint32_t style, int width, int height, const std::string& title,
                           std::uintptr_t menu) {
    if (m_hWnd != nullptr) {
        return false;
    }
    Platform::WNDCLASS windowClass;
    windowClass.className = "AppClass";
    windowClass.lpfnWndProc = &Platform::DefWindowProc;
    windowClass.style = Platform::CS_HREDRAW | Platform::CS_VREDRAW;
    windowClass.hCursor = Platform::LoadCursor(Platform::IDC_ARROW);
    windowClass.hasBackground = true;
    windowClass.background = Platform::RGB(255, 255, 255);
    // A second application object of the process finds the class registered already.
    Platform::RegisterClass(windowClass);
    // A window wider than the screen gets a negative x and overhangs equally on both sides: 1024
    // on a screen of 800 gives -112.
    const int x = (Platform::GetSystemMetrics(Platform::SM_CXSCREEN) - width) / 2;
    const int y = (Platform::GetSystemMetrics(Platform::SM_CYSCREEN) - height) / 2;
    const Platform::RECT rect{x, y, x + width, y + height};
    return CreateWnd("AppClass", title.c_str(), style, rect, nullptr, menu, nullptr);
}

Platform::LRESULT CApp::WindowProc(Platform::UINT message, Platform::WPARAM wParam,
                                   Platform::LPARAM lParam) {
    if (message == Platform::WM_DESTROY) {
        Platform::PostQuitMessage(0);
        return 0;
    }
    if (message == Platform::WM_CLOSE) {
        DestroyWnd();
        return 0;
    }
    return CResizeWndImpl<CWnd>::WindowProc(message, wParam, lParam);
}

int CApp::Run() {
    if (!InitInstance()) {
        return m_exitCode;
    }
    // Without a window there is nothing whose destruction would end the pump, so it is skipped,
    // but ExitInstance still runs. Only a false InitInstance skips both.
    if (m_hWnd != nullptr) {
        while (PumpMessage() > 0) {
        }
    }
    ExitInstance();
    return m_exitCode;
}

void CApp::Quit(int exitCode) {
    m_exitCode = exitCode;
    DestroyWnd();
}

}  // namespace Tamb
