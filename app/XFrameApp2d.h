// CXFrameApp2d: the 2D application framework. One object per program owns the main window,
// loads the renderer, input, sound and music plug-ins, publishes the core services, hosts the
// game state stack and the console, and runs the fixed-step main loop.
//
// A game derives from it, implements Render and FrameUpdate, and usually overrides AppInit
// (push the first state), AppExit and Step. The process entry calls Create and then Run.
//
// Main loop, per frame while the window is active: pump messages; read the frame timer
// (FrameTimer.h; elapsed capped at 10 s); run fixed steps of 0.05 s, at most 20 per frame
// (a larger backlog is dropped) and none while the console is open, each updating the top
// state, calling Step and delivering queued events; update the input plug-in; F3 saves
// "shot%d.tga"; frame-update the states and the application; deliver events; draw one frame;
// count it and call the frame hook. While inactive the loop blocks on messages and repaints
// about once a second. A quit request is carried out at the end of the loop iteration.
//
// Services published at construction: "GlobalRegistry", "GlobalQueue", "ImageLoader",
// "SubclassManager", "Logger"; "AssetLoader" when the window is created; the plug-in loaders
// publish "Renderer", "Sound", "Music" and "Input".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Console.h"
#include "app/Framework.h"
#include "core/EventQueue.h"
#include "core/GameState.h"
#include "plugins/contracts/RenderRecords.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gamebase {

class CXFrameApp2d : public IGameStateManager<Vantor::X2dRenderer>,
                     public Console,
                     public EventListener<tXFrameEvent>,
                     public IGlobalEventListener,
                     public Framework {
public:
    static constexpr const char* kWindowClassName = "XFrameAppClass";
    static constexpr const char* kSubclassName = "XFrameApp2d";
    static constexpr int kMaxStepsPerFrame = 20;
    static constexpr double kMaxFrameTime = 10.0;

    CXFrameApp2d();
    ~CXFrameApp2d() override;
    CXFrameApp2d(const CXFrameApp2d&) = delete;
    CXFrameApp2d& operator=(const CXFrameApp2d&) = delete;

    // Called once by Run after the loading screen; false ends Run with the exit code.
    virtual bool AppInit() { return true; }
    // Called when the window is destroyed.
    virtual void AppExit();
    // The main loop; returns the exit code (0 at once when no renderer is loaded).
    virtual int Run();
    // Draws one frame between the renderer's begin and end.
    virtual void Render(Vantor::X2dRenderer* renderer) = 0;
    // Once per frame with the elapsed seconds (0 while the console is open).
    virtual void FrameUpdate(float elapsed) = 0;
    // Once per fixed simulation step, after the top state's update.
    virtual void Step() {}
    virtual Platform::LRESULT WindowProc(Platform::HWND window, Platform::UINT message,
                                         Platform::WPARAM wParam, Platform::LPARAM lParam);

    // Opens the window and loads everything; false when no renderer could be loaded (Run
    // then returns at once).
    bool Create(std::uint32_t style, int width, int height, int depth, const std::string& title,
                std::uint16_t loadingBitmapId, std::uint16_t iconId, std::uint16_t menuId);
    // Quits at the end of the current loop iteration.
    void RequestQuit(int exitCode);
    // Switches between the accelerated ("gfxmain.dll") and the basic ("gfxbasic.dll")
    // renderer; false when the accelerated one could not be used.
    bool SetAccelerated(bool on);

    bool LoadRenderer(const std::string& fileName) override;
    // "vantor.cfg" (window mode, sound, music), then the renderer, sound, input and music
    // libraries with their defaults and fallbacks.
    void LoadPlugins() override;
    // The renderer first, then sound, music and input.
    void UnloadPlugins() override;

    Vantor::X2dRenderer* GetRenderer() const { return renderer_; }
    // Arrow when on, no cursor when off.
    void ShowCursor(bool on);
    // A custom cursor image, drawn at the mouse position minus the hotspot (only when the
    // image has a width and a height).
    void SetCursorImage(const Vantor::ImageSection& image, Platform::POINT hotspot,
                        std::uint32_t colourKey);
    // True when an argument "-name" or "/name" was given.
    bool HasOption(const std::string& name) const;
    // The command line Create splits; by default the process's own.
    void SetCommandLine(const std::string& commandLine) { commandLineOverride_ = commandLine; }

    bool IsActive() const { return active_ != 0; }
    bool IsWindowed() const { return windowed_ != 0; }
    bool IsAccelerated() const { return accelerated_ != 0; }
    bool IsQuitRequested() const { return quitRequested_ != 0; }
    int ExitCode() const { return exitCode_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double StepSeconds() const { return step_; }
    int ScreenshotCount() const { return screenshotCounter_; }

    // Console: F11 toggles it; typed characters edit the input line.
    bool IsConsoleOpen() const { return consoleOpen_ != 0; }
    void ToggleConsole();
    const std::string& ConsoleInput() const { return consoleInput_; }
    void ConsoleChar(unsigned char character);

    // Hooks for reproducible runs. The frame clock is replaced through FrameTimer.h; the
    // input library through SetInputLibrary (Framework.h).
    std::uint64_t FrameCount() const { return frameCount_; }
    // Called after every frame the main loop drew, with that frame's number (from 1).
    void SetFrameHook(std::function<void(std::uint64_t frame)> hook) {
        frameHook_ = std::move(hook);
    }
    // Asks the renderer to save the current screen; false without a renderer.
    bool SaveScreenshot(const std::string& fileName);

    // Draws one frame through the renderer (main loop and WM_PAINT alike).
    void DrawFrame();

    // Framework events: the console commands (kind 6). Never reports them handled.
    bool HandleEvent(const tXFrameEvent& event) override;
    using IGameStateManager<Vantor::X2dRenderer>::HandleEvent;
    // "App.ShutDown", "App.ToggleWindowMode", "App.ToggleAcceleration" and the state requests.
    void OnGlobalEvent(const tGlobalEvent& event) override;

protected:
    // The shared window procedure of the class "XFrameAppClass".
    static Platform::LRESULT ClassWindowProc(Platform::HWND window, Platform::UINT message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam);

    // The window gained (true) or lost (false) the focus.
    virtual void ActivationChanged(bool /*active*/) {}
    // The GUI displayer is created here, right after the main window (step 7 of Create).
    virtual void CreateGuiDisplayer();
    void DrawLoadingScreen();
    void DrawConsoleOverlay(Vantor::X2dRenderer* renderer);
    void DrawConsoleGdi(Platform::HDC dc);
    void PaintWithoutRenderer();
    void RunActiveIteration();
    void WaitWhileInactive();
    void Shutdown();
    void DropConsoleFont();
    void ExecuteConsoleCommand(const std::string& text);
    void UnloadRenderer();
    void DestroyMainWindow();
    // The player's stored choices, read after "vantor.cfg": window mode, size, renderer.
    void ApplyPlayerSettings();
    // Keeps the window's size for the next start (window mode only).
    void RememberWindowSize();

    IEventQueue& queue_;
    std::int32_t eventIds_[8] = {};
    void* instance_ = nullptr;
    double step_ = static_cast<double>(0.05f);
    int exitCode_ = 0;
    int screenshotCounter_ = 0;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    std::uint32_t style_ = 0;
    std::string consoleInput_;
    std::uint8_t windowed_ = 1;
    std::uint8_t active_ = 0;
    std::uint8_t accelerated_ = 1;
    std::uint8_t forceDefaultSound_ = 0;
    Vantor::X2dRenderer* renderer_ = nullptr;
    Platform::ModulePtr rendererLibrary_;
    Vantor::ImageSection cursorImage_;
    std::uint32_t cursorColourKey_ = 0;
    Platform::POINT cursorHotspot_;
    std::uint8_t customCursorValid_ = 0;
    Vantor::IFont* consoleFont_ = nullptr;
    std::uint8_t consoleOpen_ = 0;
    std::uint8_t quitRequested_ = 0;
    std::uintptr_t menu_ = 0;
    Platform::HCURSOR windowCursor_ = nullptr;
    std::uint8_t cursorVisible_ = 1;
    double lastFrameTime_ = 0.0;
    double simulationTime_ = 0.0;

private:
    // The window this object created; kept apart from the frame's handle, which the loop
    // forgets when the quit message arrives.
    Platform::HWND ownWindow_ = nullptr;
    bool classRegistered_ = false;
    bool shutDown_ = false;
    std::uint32_t lastRepaintTick_ = 0;
    std::uint64_t frameCount_ = 0;
    std::string rendererFaults_;
    bool rendererChosen_ = false;  // SetAccelerated before Create: the program's choice wins  //
                                   // why each renderer library failed, for the start-up error
    std::function<void(std::uint64_t)> frameHook_;
    std::optional<std::string> commandLineOverride_;
};

}  // namespace Tamb::Gamebase
