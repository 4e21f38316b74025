// Shared pieces of the application frame's tests: a minimal game on CXFrameApp2d, a scratch
// plug-in folder whose libraries are links to the fixture plug-ins, and recorders for
// framework and global events. Everything the fixtures and the frame do is written to the
// shared fixture log (tests/app/fixtures/FixtureLog.h) so the tests can check the order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/XFrameApp2d.h"
#include "core/EventQueue.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Module.h"
#include "tests/app/fixtures/FixtureLog.h"
#include "tests/support/TestSupport.h"

namespace AppTest {

using Tamb::Gamebase::CXFrameApp2d;

// A game that draws a black screen and its states, and counts steps and frame updates.
class TestApp : public CXFrameApp2d {
public:
    void Render(Vantor::X2dRenderer* renderer) override {
        renderer->FillRect(0, 0, renderer->GetScreenWidth(), renderer->GetScreenHeight(),
                           0xFF000000);
        RenderStates(renderer);
    }
    void FrameUpdate(float elapsed) override { frameUpdates.push_back(elapsed); }
    void Step() override { ++steps; }
    void AppExit() override {
        AppFixture::Log("app.AppExit");
        CXFrameApp2d::AppExit();
    }

    int steps = 0;
    std::vector<float> frameUpdates;
};

// A state that logs what happens to it.
class LoggingState : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    std::unique_ptr<Tamb::ICloneAble> Clone() const override {
        return std::make_unique<LoggingState>(*this);
    }
    void Init() override { AppFixture::Log("state.Init"); }
    void Exit() override { AppFixture::Log("state.Exit"); }
    void Render(Vantor::X2dRenderer*) override {}
    void Update() override { ++updates; }
    int updates = 0;
};

using Links = std::map<std::string, std::string>;

// The plug-in names the framework asks for, and the fixture each is linked to by default.
inline const std::map<std::string, std::string>& DefaultPlugins() {
    static const std::map<std::string, std::string> plugins = {
        {"gfxmain", "fixture_renderer_accel"}, {"gfxbasic", "fixture_renderer_basic"},
        {"sfxmain", "fixture_sound"},          {"ctlmain", "fixture_input"},
        {"tunemain", "fixture_music_main"},    {"tunestream", "fixture_music_stream"},
    };
    return plugins;
}

// The file suffix of libraries on this system (".so", ".dll").
inline std::string LibrarySuffix() {
    const std::string path = Platform::ModuleFilePath("x");
    return path.substr(path.rfind('.'));
}

// Puts a library under another name: a symbolic link, or a copy where links cannot be made.
inline void LinkLibrary(const std::string& library, const std::string& link) {
    std::error_code error;
    std::filesystem::create_symlink(library, link, error);
    if (error) {
        std::filesystem::copy_file(library, link, error);
    }
}

// A scratch folder of plug-in libraries. overrides maps a library name to another fixture,
// or to "" to leave the library missing.
class PluginFolder {
public:
    explicit PluginFolder(const std::map<std::string, std::string>& overrides = {}) {
        path_ = VantorTest::MakeScratchDir("plugins");
        std::map<std::string, std::string> plugins = DefaultPlugins();
        for (const auto& [name, fixture] : overrides) {
            plugins[name] = fixture;
        }
        for (const auto& [name, fixture] : plugins) {
            if (!fixture.empty()) {
                Link(name, fixture);
            }
        }
    }
    void Link(const std::string& name, const std::string& fixture) const {
        LinkLibrary(std::string(APP_FIXTURE_DIR) + "/" + fixture + LibrarySuffix(),
                    path_ + name + LibrarySuffix());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Records the framework events it receives, in the fixture log and in a list.
class FrameEventRecorder : public Tamb::EventListener<Tamb::tXFrameEvent> {
public:
    bool HandleEvent(const Tamb::tXFrameEvent& event) override {
        events.push_back(event);
        AppFixture::Log("event." + std::to_string(event.kind));
        return false;
    }
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const auto& event : events) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
    std::vector<Tamb::tXFrameEvent> events;
};

// Logs the global events with the given names as "global.<name>".
class GlobalEventRecorder : public Tamb::IGlobalEventListener {
public:
    explicit GlobalEventRecorder(std::vector<std::string> names) : names_(std::move(names)) {
        Tamb::GetGlobalQueue().AddListener(this);
    }
    ~GlobalEventRecorder() override { Tamb::GetGlobalQueue().RemoveListener(this); }
    void OnGlobalEvent(const Tamb::tGlobalEvent& event) override {
        for (const std::string& name : names_) {
            if (Tamb::GetGlobalQueue().FindEvent(name) == event.id) {
                AppFixture::Log("global." + name);
            }
        }
    }

private:
    std::vector<std::string> names_;
};

// Empties the thread's message queue, including a quit message an earlier application left.
inline void DrainMessages() {
    Platform::MSG message;
    while (Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE)) {
    }
}

// The fixture log entries made by a library (those starting with "<prefix>.").
inline std::vector<std::string> LogOf(const std::string& prefix) {
    std::vector<std::string> entries;
    for (const std::string& entry : AppFixture::EntriesWith(prefix + ".")) {
        entries.push_back(entry.substr(prefix.size() + 1));
    }
    return entries;
}

inline bool Logged(const std::string& entry) {
    for (const std::string& e : AppFixture::Entries()) {
        if (e == entry) {
            return true;
        }
    }
    return false;
}

}  // namespace AppTest
