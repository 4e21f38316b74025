// Loading plug-in libraries from the runtime folder for tests, and a hidden SDL window with a
// window handle the plug-ins accept (its first member is the SDL window, as the platform's).
#pragma once

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/Module.h"
#include "platform/NativeWindow.h"
#include "plugins/contracts/PluginAbi.h"

namespace PluginTest {

template <class Contract>
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& name)
        : module_(Platform::LoadLibrary(std::string(VANTOR_PLUGIN_DIR) + "/" + name + ".so")) {
        if (!module_) {
            error_ = Platform::ModuleError();
            return;
        }
        // The library stays mapped after it is freed: memory it still points to from its own
        // globals would otherwise look leaked, with no name to tell where it came from.
        dlopen((std::string(VANTOR_PLUGIN_DIR) + "/" + name + ".so").c_str(),
               RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        auto abi = reinterpret_cast<Vantor::PluginAbiFunction>(
            Platform::GetProcAddress(module_.get(), Vantor::kAbiEntryName));
        auto entry = reinterpret_cast<Vantor::GetInterfaceFunction>(
            Platform::GetProcAddress(module_.get(), Vantor::kInterfaceEntryName));
        if (abi == nullptr || entry == nullptr) {
            error_ = "entry points missing";
            return;
        }
        const auto check = Vantor::CheckPluginAbi(abi(), Vantor::PluginKindOf<Contract>::value);
        if (check != Vantor::AbiCheck::Match) {
            error_ = Vantor::DescribeAbiCheck(abi(), Vantor::PluginKindOf<Contract>::value);
            return;
        }
        object_ = static_cast<Contract*>(entry());
    }

    Contract* get() const { return object_; }
    Contract* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    const std::string& Error() const { return error_; }

private:
    Platform::ModulePtr module_;
    Contract* object_ = nullptr;
    std::string error_;
};

// A hidden window of the given size on SDL's current (headless) video driver.
class TestWindow {
public:
    TestWindow(int width = 640, int height = 480) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        video_ = true;
        header_.sdlWindow = SDL_CreateWindow("plug-in test", 0, 0, width, height,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    }
    ~TestWindow() {
        if (header_.sdlWindow != nullptr) {
            SDL_DestroyWindow(Sdl());
        }
        if (video_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    SDL_Window* Sdl() const { return static_cast<SDL_Window*>(header_.sdlWindow); }
    Platform::HWND Handle() {
        return header_.sdlWindow ? reinterpret_cast<Platform::HWND>(&header_) : nullptr;
    }

private:
    bool video_ = false;
    Platform::NativeWindowHeader header_{nullptr};
};

}  // namespace PluginTest
