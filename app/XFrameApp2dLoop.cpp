// CXFrameApp2d: the main loop, drawing a frame with the console overlay, and shutdown (see
// XFrameApp2d.h).
#include "app/XFrameApp2d.h"

#include "app/FrameTimer.h"
#include "core/WriteFolder.h"
#include "platform/MessageQueue.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "plugins/contracts/XInput.h"

namespace Tamb::Gamebase {
namespace {

constexpr std::uint32_t kHistoryColour = 0xFFFF00FF;
constexpr std::uint32_t kInputColour = 0xFFFFFFFF;
constexpr std::uint32_t kInactiveRepaintMs = 1000;

}  // namespace

// Returns 0 at once without a renderer, or exitCode_ when AppInit refuses to start. Otherwise each
// pass handles messages and perhaps a frame, and the loop ends once the window handle has been
// cleared.
int CXFrameApp2d::Run() {
    if (renderer_ == nullptr) {
        return 0;
    }
    DrawLoadingScreen();
    Print("XFrameApp Vantor 1.0 InitInstance done");
    if (!AppInit()) {
        return exitCode_;
    }
    // Both clocks start at the same instant and only after AppInit, so time spent loading does not
    // show up as a backlog of simulation steps.
    lastFrameTime_ = simulationTime_ = FrameTimer(kTimerAbsolute);
    lastRepaintTick_ = Platform::GetTickCount();
    while (GetWindow() != nullptr) {
        if (active_ != 0) {
            RunActiveIteration();
        } else {
            WaitWhileInactive();
        }
        // The shutdown runs once; the loop then ends with the quit message.
        if (quitRequested_ != 0 && !shutDown_) {
            Shutdown();
        }
    }
    menu_ = 0;
    // This point is also reached when the quit message arrives without a Shutdown, so the plug-ins
    // and the window are taken down here too. The plug-ins go first because the renderer was given
    // this window in Init.
    UnloadPlugins();
    DestroyMainWindow();
    return exitCode_;
}

// One pass empties the message queue, runs the fixed steps that are due, then updates and draws a
// single frame. The steps use step_ as their unit of time, while the per-frame updates receive the
// measured elapsed time.
void CXFrameApp2d::RunActiveIteration() {
    Platform::MSG message;
    while (Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_NOREMOVE)) {
        const int result = Platform::GetMessage(&message, nullptr, 0, 0);
        // GetMessage gives 0 for the quit message and -1 for a failure. Both clear the handle that
        // keeps Run looping, and no frame is drawn for a window that may be gone.
        if (result == 0 || result == -1) {
            window_ = nullptr;
            return;
        }
        Platform::TranslateMessage(&message);
        Platform::DispatchMessage(&message);
    }

    const double now = FrameTimer(kTimerAbsolute);
    double elapsed = FrameTimer(kTimerElapsed);
    double behind = now - simulationTime_;
    // The cap applies to the time handed to the per-frame updates. The step backlog in behind has
    // its own limit in the loop below.
    if (elapsed > kMaxFrameTime) {
        elapsed = kMaxFrameTime;
    }
    if (consoleOpen_ != 0) {
        // The game clock stands still while the console is open.
        elapsed = 0.0;
        // Moving both clocks to now each frame means that closing the console does not replay the
        // time it was open.
        simulationTime_ = lastFrameTime_ = now;
        behind = 0.0;
    }

    int count = 0;
    // What is left over stays in simulationTime_ for the next frame. With step_ 0.02 and behind
    // 0.05, two steps run, simulationTime_ advances by 0.04 and 0.01 is carried on.
    while (step_ <= behind) {
        if (++count > kMaxStepsPerFrame) {
            // Drop the backlog: the game slows down instead of spiralling.
            simulationTime_ = now;
            break;
        }
        UpdateTop();
        Step();
        // Events are delivered after each step, so the next step in the same frame already sees
        // their effects.
        EventProducer<tXFrameEvent>::ProcessListenerQueues();
        queue_.ProcessEvents();
        behind -= step_;
        simulationTime_ += step_;
    }
    lastFrameTime_ = now;

    if (input_ != nullptr) {
        if (Vantor::IInputUpdate* updater = input_->GetUpdater()) {
            updater->Update(static_cast<float>(elapsed));
        }
    }
    if (renderer_ != nullptr && input_ != nullptr && input_->WasKeyPressed(Vantor::Keys::kF3)) {
        // The counter goes up before the name is built: from 0, the first key press writes
        // shot1.tga.
        ++screenshotCounter_;
        const std::string shot =
            Tamb::WritePath("shot" + std::to_string(screenshotCounter_) + ".tga");
        renderer_->SaveScreenshot(shot.c_str());
    }
    FrameUpdateStates(static_cast<float>(elapsed));
    FrameUpdate(static_cast<float>(elapsed));
    EventProducer<tXFrameEvent>::ProcessListenerQueues();
    queue_.ProcessEvents();
    DrawFrame();
    ++frameCount_;
    // The hook runs after the count is raised, and also when DrawFrame gave up because BeginFrame
    // failed.
    if (frameHook_) {
        frameHook_(frameCount_);
    }
}

void CXFrameApp2d::WaitWhileInactive() {
    // Block until a message arrives, but wake up for the periodic repaint.
    const std::uint32_t sinceRepaint = Platform::GetTickCount() - lastRepaintTick_;
    // The extra millisecond carries the wait past the strict comparison below. 400 ms after the
    // last repaint the wait is 601 ms, so a timeout finds more than 1000 ms elapsed.
    const int wait = sinceRepaint >= kInactiveRepaintMs
                         ? 1
                         : static_cast<int>(kInactiveRepaintMs - sinceRepaint) + 1;
    if (Platform::WaitMessage(wait)) {
        Platform::MSG message;
        const int result = Platform::GetMessage(&message, nullptr, 0, 0);
        if (result == 0 || result == -1) {
            window_ = nullptr;
            return;
        }
        Platform::TranslateMessage(&message);
        Platform::DispatchMessage(&message);
    }
    const std::uint32_t tick = Platform::GetTickCount();
    if (tick - lastRepaintTick_ > kInactiveRepaintMs) {
        lastRepaintTick_ = tick;
        if (GetWindow() != nullptr) {
            // The repaint is only requested here; WM_PAINT, handled in a later pass, does the
            // drawing through WindowProc.
            Platform::InvalidateRect(GetWindow(), nullptr, false);
        }
    }
}

// Listeners are told first, while states, plug-ins and assets still exist. States are popped
// before the device and plug-ins they may use disappear. The window goes last: its WM_DESTROY
// posts the quit message that ends Run.
void CXFrameApp2d::Shutdown() {
    shutDown_ = true;
    SendFrameworkEvent(tXFrameEvent::kShuttingDown);
    queue_.SendEvent("App.Info.ShuttingDown", std::string(), 0, 0, 0, 0);
    while (StateCount() > 0) {
        PopState();
    }
    if (renderer_ != nullptr) {
        renderer_->ReleaseDevice();
    }
    UnloadPlugins();
    ReleaseAssets();
    queue_.RemoveListener(this);
    if (ownWindow_ != nullptr && Platform::IsWindow(ownWindow_)) {
        Platform::DestroyWindow(ownWindow_);
    }
}

// Called from the main loop and from WM_PAINT. If BeginFrame fails, the frame is skipped whole,
// without EndFrame or Present.
void CXFrameApp2d::DrawFrame() {
    Vantor::X2dRenderer* renderer = renderer_;
    if (renderer == nullptr || !renderer->BeginFrame()) {
        return;
    }
    Render(renderer);
    if (input_ != nullptr && customCursorValid_ != 0) {
        Platform::POINT mouse;
        input_->GetMousePosition(mouse);
        // Subtracting the hotspot puts the cursor's active point on the mouse position: mouse
        // 100,80 with hotspot 4,4 draws at 96,76. Coming after Render, the cursor covers the scene
        // but lies under the console.
        renderer->DrawSectionKeyed(mouse.x - cursorHotspot_.x, mouse.y - cursorHotspot_.y,
                                   cursorImage_, cursorColourKey_, 1);
    }
    if (consoleOpen_ != 0) {
        DrawConsoleOverlay(renderer);
    }
    renderer->EndFrame();
    renderer->Present(nullptr, nullptr);
}

void CXFrameApp2d::DrawConsoleOverlay(Vantor::X2dRenderer* renderer) {
    // The font is made on demand and the text starts with the next frame. A null result is simply
    // tried again then.
    if (consoleFont_ == nullptr) {
        consoleFont_ = renderer->CreateConsoleFont();
        return;
    }
    // Renderer coordinates are the logical screen's, whatever the window's size.
    int y = renderer->GetScreenHeight() - 30;
    const auto& history = History();
    // Lines run from newest to oldest, upwards in steps of 14. At height 480 the newest is at 450
    // and the last one drawn at -12, partly cut off; the next would be at -26, so the loop stops.
    for (auto line = history.rbegin(); line != history.rend(); ++line) {
        renderer->DrawText(consoleFont_, 4, y, line->c_str(), kHistoryColour);
        y -= 14;
        if (y < -14) {
            break;
        }
    }
    renderer->DrawText(consoleFont_, 4, 465, (consoleInput_ + "_").c_str(), kInputColour);
}

// Forgets the font even when no renderer is left to release it; DrawConsoleOverlay creates a new
// one when it next needs it.
void CXFrameApp2d::DropConsoleFont() {
    if (consoleFont_ != nullptr && renderer_ != nullptr) {
        renderer_->ReleaseFont(consoleFont_);
    }
    consoleFont_ = nullptr;
}

}  // namespace Tamb::Gamebase
