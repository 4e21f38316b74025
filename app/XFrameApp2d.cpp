// CXFrameApp2d: construction and destruction, quit requests, the application's global events,
// the console's input line and commands, and the small accessors (see XFrameApp2d.h).
#include "app/XFrameApp2d.h"

#include "app/CommandLine.h"
#include "assets/XAssetLoader.h"
#include "core/AppPath.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "graphics/formats/ImageFormatManager.h"
#include "platform/MessageQueue.h"
#include "platform/Module.h"
#include "platform/Window.h"
#include "plugins/contracts/XNullSound.h"

namespace Tamb::Gamebase {
namespace {

// The application's global events, in the order their identifiers are kept.
enum AppEvent {
    // These values index both kAppEventNames and eventIds_, so the names must stay in the same
    // order. eventIds_ has eight slots, one for each event, and must grow with this list.
    kChangeState,
    kPushState,
    kPopState,
    kShutDown,
    kPushStateOnStack,
    kToggleAcceleration,
    kToggleWindowMode,
    kInfoShuttingDown,
    kAppEventCount
};
constexpr const char* kAppEventNames[kAppEventCount] = {
    "App.ChangeState",      "App.PushState",        "App.PopState",
    "App.ShutDown",         "App.PushStateOnStack", "App.ToggleAcceleration",
    "App.ToggleWindowMode", "App.Info.ShuttingDown"};

Service::Environment& Env() {
    return Service::GlobalEnvironment();
}

}  // namespace

CXFrameApp2d::CXFrameApp2d() : queue_(GetGlobalQueue()) {
    // Singletons this object uses until its own destruction are made first, so they outlive
    // a static application object.
    Vantor::XNullSound::Instance();
    Vantor::XNullMusic::Instance();
    Vantor::Asset::XAssetLoader::Instance();
    Graphic::ImageFormatManager& imageLoader = Graphic::ImageFormatManager::Instance();

    // The cast picks the LocalRegistry part of this object. With several base classes its address
    // can differ from that of the whole object, so whoever fetches the service has to read it as
    // the same type.
    Env().SetService("GlobalRegistry", static_cast<LocalRegistry*>(this));
    Env().SetService("GlobalQueue", static_cast<IEventQueue*>(&GetGlobalQueue()));
    Env().SetService("ImageLoader", &imageLoader);
    Env().SetService("SubclassManager", &subclassManager_);
    Env().SetService("Logger", &logger_);
    // The identifiers are filled in before the object starts to listen, so OnGlobalEvent never
    // compares an event with the initial zeroes.
    for (int i = 0; i < kAppEventCount; ++i) {
        eventIds_[i] = queue_.RegisterEvent(kAppEventNames[i]);
    }
    queue_.AddListener(this);
    instance_ = Platform::GetProcessModule();
    windowCursor_ = Platform::LoadCursor(Platform::IDC_ARROW);
}

// By now the derived game class is already destroyed, so virtual calls made from here reach this
// class's versions and not the game's overrides.
CXFrameApp2d::~CXFrameApp2d() {
    // States may still use the framework while they exit, so they go before any member.
    while (StateCount() > 0) {
        PopState();
    }
    // Listening ends before the identifiers are unregistered further down, so no event arrives to
    // be matched against a released identifier.
    queue_.RemoveListener(this);
    EventProducer<tXFrameEvent>::RemoveListener(this);
    DestroyMainWindow();
    UnloadPlugins();
    // Does nothing when BuildAssets never ran or the assets have already been released.
    ReleaseAssets();
    for (int i = 0; i < kAppEventCount; ++i) {
        queue_.UnregisterEvent(eventIds_[i]);
    }
    Env().RemoveService("SubclassManager");
    Env().RemoveService("GlobalRegistry");
    Env().RemoveService("GlobalQueue");
    Env().RemoveService("ImageLoader");
    Env().RemoveService("Logger");
}

// The destructor removes the listener as well, which covers a game that overrides this method
// without calling it.
void CXFrameApp2d::AppExit() {
    EventProducer<tXFrameEvent>::RemoveListener(this);
}

// Only records the request, so it can be called from the middle of an event or a console command.
// When it is called again before the loop acts, the last exit code wins.
void CXFrameApp2d::RequestQuit(int exitCode) {
    exitCode_ = exitCode;
    quitRequested_ = 1;
}

// Before a renderer exists, the call also marks the choice as the program's own. accelerated_
// starts as 1, so SetAccelerated(true) at that stage records the choice and loads nothing, while
// SetAccelerated(false) goes on to load the basic library.
bool CXFrameApp2d::SetAccelerated(bool on) {
    if (renderer_ == nullptr) {
        rendererChosen_ = true;
    }
    if (on == (accelerated_ != 0)) {
        return true;
    }
    if (on) {
        accelerated_ = 1;
        if (LoadRenderer("gfxmain.dll")) {
            return true;
        }
        // The accelerated library failed, so the flag goes back and the basic one is loaded in its
        // place. The false returned tells of the failed switch, not of how the fallback went.
        accelerated_ = 0;
        LoadRenderer("gfxbasic.dll");
        return false;
    }
    accelerated_ = 0;
    LoadRenderer("gfxbasic.dll");
    return true;
}

// A null handle stands for no cursor. The handle is also kept in windowCursor_, so the choice
// outlasts this call.
void CXFrameApp2d::ShowCursor(bool on) {
    cursorVisible_ = on ? 1 : 0;
    windowCursor_ = on ? Platform::LoadCursor(Platform::IDC_ARROW) : nullptr;
    Platform::SetCursor(windowCursor_);
}

void CXFrameApp2d::SetCursorImage(const Vantor::ImageSection& image, Platform::POINT hotspot,
                                  std::uint32_t colourKey) {
    cursorImage_ = image;
    cursorHotspot_ = hotspot;
    cursorColourKey_ = colourKey;
    // An image with no width or no height switches the custom cursor off, so passing an empty
    // image is the way to remove it.
    customCursorValid_ = (image.width != 0 && image.height != 0) ? 1 : 0;
}

bool CXFrameApp2d::HasOption(const std::string& name) const {
    // The qualifier is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    return Gamebase::HasOption(arguments_, name);
}

bool CXFrameApp2d::SaveScreenshot(const std::string& fileName) {
    return renderer_ != nullptr && renderer_->SaveScreenshot(fileName.c_str());
}

void CXFrameApp2d::ToggleConsole() {
    consoleOpen_ = consoleOpen_ != 0 ? 0 : 1;
    // Text input only while the console is open, so the key that opens it leaves no character.
    Platform::EnableTextInput(consoleOpen_ != 0);
    if (consoleOpen_ != 0) {
        if (renderer_ == nullptr && GetWindow() != nullptr) {
            Platform::InvalidateRect(GetWindow(), nullptr, false);
        }
        SendFrameworkEvent(tXFrameEvent::kConsoleShown, 1);
    } else {
        SendFrameworkEvent(tXFrameEvent::kConsoleShown, 0);
    }
}

// Enter (13) sends the line as a framework event, backspace (8) removes the last byte, and other
// codes below 32 are dropped. Typing h, i, backspace leaves "h". The parameter is unsigned, so
// codes from 128 up count as text instead of turning negative.
void CXFrameApp2d::ConsoleChar(unsigned char character) {
    if (character == 13) {
        // The event carries a copy, so a listener that changes the input line while handling it
        // does not alter the command.
        const std::string line = consoleInput_;
        SendFrameworkEvent(tXFrameEvent::kConsoleCommand, 0, 0, line);
        consoleInput_.clear();
    } else if (character == 8) {
        if (!consoleInput_.empty()) {
            consoleInput_.pop_back();
        }
    } else if (character >= 32) {
        consoleInput_ += static_cast<char>(character);
    }
    // Without a renderer the console shows up only when the window is repainted, so each key asks
    // for a repaint.
    if (renderer_ == nullptr && GetWindow() != nullptr) {
        Platform::InvalidateRect(GetWindow(), nullptr, false);
    }
}

bool CXFrameApp2d::HandleEvent(const tXFrameEvent& event) {
    if (event.kind == tXFrameEvent::kConsoleCommand) {
        ExecuteConsoleCommand(event.text);
    }
    return false;
}

// The tests run in order and the first match decides. "quit" and "help" must match the whole line,
// and any line with an equals sign is taken as an assignment before the later commands are looked
// at.
void CXFrameApp2d::ExecuteConsoleCommand(const std::string& text) {
    static const std::string kSwitchRenderer = "SwitchRenderer ";
    if (text == "quit") {
        RequestQuit(0);
        return;
    }
    if (text == "help") {
        Print("Commands:");
        Print("  help                 this list");
        Print("  quit                 end the program");
        Print("  KEY=VALUE            set a registry value (FX.Volume=50, Music.Volume=80)");
        Print("  set                  list every registry value");
        Print("  SwitchRenderer FILE  load another renderer (gfxmain.dll, gfxbasic.dll)");
        return;
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
        // The line is split at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets an
        // empty value. With nothing before the sign, as in "=5", the line is ignored.
        if (equals > 0) {
            const std::string key = text.substr(0, equals);
            const std::string value = text.substr(equals + 1);
            SetString(key, value);
            Print("%s set to %s", key.c_str(), value.c_str());
        }
        return;
    }
    // The trailing space belongs to the prefix, so the remainder is just the file name:
    // "SwitchRenderer gfxbasic.dll" gives "gfxbasic.dll".
    if (text.compare(0, kSwitchRenderer.size(), kSwitchRenderer) == 0) {
        LoadRenderer(text.substr(kSwitchRenderer.size()));
        return;
    }
    if (text.find("set") != std::string::npos) {
        for (const auto& [key, value] : Values()) {
            Print("%s=%s", key.c_str(), value.c_str());
        }
    }
}

// The identifiers are handed out at run time, so they are compared one by one; a switch would need
// constants.
void CXFrameApp2d::OnGlobalEvent(const tGlobalEvent& event) {
    if (event.id == eventIds_[kShutDown]) {
        RequestQuit(static_cast<int>(event.p1));
    } else if (event.id == eventIds_[kToggleWindowMode]) {
        if (renderer_ != nullptr) {
            renderer_->ToggleFullScreen();
            // The mode is read back from the renderer and not simply flipped, so a toggle that did
            // not take effect leaves windowed_ and the stored setting matching the screen.
            windowed_ = renderer_->IsFullScreen() ? 0 : 1;
            playerSettings_.SetFullScreen(windowed_ == 0);
        }
    } else if (event.id == eventIds_[kToggleAcceleration]) {
        // Asks for the opposite of the current mode. If the accelerated library cannot be loaded,
        // SetAccelerated itself returns to the basic one.
        SetAccelerated(accelerated_ == 0);
    } else if (event.id == eventIds_[kChangeState]) {
        // Change, push and push-on-stack pass the whole event on, because the request needs its
        // data; a pop needs none and acts at once.
        HandleStateRequest(StateRequestKind::Change, event);
    } else if (event.id == eventIds_[kPushState]) {
        HandleStateRequest(StateRequestKind::Push, event);
    } else if (event.id == eventIds_[kPushStateOnStack]) {
        HandleStateRequest(StateRequestKind::PushOnStack, event);
    } else if (event.id == eventIds_[kPopState]) {
        PopState();
    }
}

}  // namespace Tamb::Gamebase
