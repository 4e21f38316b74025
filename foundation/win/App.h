// CApp: a complete application window with its message loop. A program derives from it,
// creates its window in InitInstance (CreateAppWindow) and calls Run, which pumps messages until
// the window is destroyed (closing it, or Quit) and returns the exit code.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/win/ResizeWnd.h"

namespace Tamb {

class CApp : public CResizeWndImpl<CWnd> {
public:
    // False when a window exists already or creation fails. The window is centred on the screen;
    // its class "AppClass" redraws on every size change and has a white background.
    bool CreateAppWindow(std::uint32_t style, int width, int height, const std::string& title,
                         std::uintptr_t menu = 0);

    Platform::LRESULT WindowProc(Platform::UINT message, Platform::WPARAM wParam,
                                 Platform::LPARAM lParam) override;

    virtual bool InitInstance() { return true; }
    virtual void ExitInstance() {}
    virtual int Run();

    void Quit(int exitCode);
    int ExitCode() const { return m_exitCode; }

protected:
    int m_exitCode = 0;
};

}  // namespace Tamb
