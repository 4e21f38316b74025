// The records carried by the engine's events: framework events (tXFrameEvent), window frame
// events (tRenderFrameEvent), input events from the input plug-in (tInputEvent), global queue
// events (tGlobalEvent) and GUI output events (COutputEvent).
//
// Parameters that may carry an object (a state, a listener, a component) are pointer-sized so an
// object survives the trip on 64-bit systems; all other fields are 32-bit as in the engine's
// records. Text is ISO-8859-1.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace Tamb::Gui {
class CComponent;
}

namespace Tamb {

// Framework events, sent by the application to its tXFrameEvent listeners.
struct tXFrameEvent {
    enum Kind : std::int32_t {
        kRendererChanged = 1,
        kSoundLoaded = 2,
        kInputLoaded = 3,
        kWindowSized = 4,
        kConsoleCommand = 6,  // text = the command line
        kConsoleShown = 7,    // param1 = 1 shown, 0 hidden
        kShuttingDown = 8,
        kMusicLoaded = 9,
    };
    std::int32_t kind = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    std::string text;
};

// Events of a window frame (the "WindowFrame" service).
struct tRenderFrameEvent {
    enum Kind : std::int32_t {
        kFrameSized = 1,  // param1 = new width, param2 = new height
    };
    std::int32_t kind = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
};

// Input events from the input plug-in to the GUI.
struct tInputEvent {
    enum Kind : std::int32_t {
        kMouseState = 1,  // data = packed position, extra = button bits (1 left, 2 right)
        kScanKey = 2,     // extra: low 16 bits = scan code
        kMouseBack = 3,   // directional mouse event (wheel towards the user), data = position
        kMouseForward = 4,
        kKeyDown = 7,  // data: low 16 bits = scan code; extra = further key value
        kKeyUp = 8,
    };
    std::int32_t kind = 0;
    std::int32_t data = 0;
    std::int32_t extra = 0;

    // x in the high 16 bits, y in the low 16 bits, both signed.
    static constexpr std::int32_t PackPosition(std::int32_t x, std::int32_t y) {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(x & 0xFFFF) << 16) |
                                         static_cast<std::uint32_t>(y & 0xFFFF));
    }
    static constexpr std::int32_t PositionX(std::int32_t data) {
        return static_cast<std::int16_t>((static_cast<std::uint32_t>(data) >> 16) & 0xFFFF);
    }
    static constexpr std::int32_t PositionY(std::int32_t data) {
        return static_cast<std::int16_t>(static_cast<std::uint32_t>(data) & 0xFFFF);
    }
};

using EventParameters = std::map<std::string, std::string>;

// An event of the global queue. id comes from the queue's name registry; p1 carries an exit
// code, a state object or a listener object by convention.
struct tGlobalEvent {
    std::int32_t id = 0;
    std::intptr_t p1 = 0;
    std::intptr_t p2 = 0;
    std::intptr_t p3 = 0;
    std::intptr_t p4 = 0;
    std::string text;
    EventParameters parameters;

    // The receiver reads the object back as T, so the caller names T: FromObject<T>(object)
    // converts to T* first (a derived object's T part may not sit at its start).
    template <class T>
    static std::intptr_t FromObject(std::type_identity_t<T>* object) {
        return reinterpret_cast<std::intptr_t>(object);
    }
    template <class T>
    T* ObjectParam() const {
        return reinterpret_cast<T*>(p1);
    }
};

// What a GUI component tells the application.
struct COutputEvent {
    enum Type : std::uint32_t {
        kMouseEntered = 0x1000,
        kMouseLeft = 0x1001,
        kLeftButtonUp = 0x1002,
        kLeftButtonDown = 0x1003,
        kMouseMoved = 0x1004,
        kRightButtonUp = 0x1005,
        kRightButtonDown = 0x1006,
        kKeyDown = 0x1100,
        kKeyUp = 0x1101,
        kScanKey = 0x1102,
        kFocusLost = 0x2000,
        kFocusGained = 0x2001,
        kActivated = 0x2010,
        kDeactivated = 0x2011,
        kAddedToParent = 0x2020,
        kRemovedFromParent = 0x2021,
        kMoved = 0x9000,
        kAboutToBeDeleted = 0x9100,
        kCloseRequested = 0x9101,
    };
    std::uint32_t type = 0;
    std::uint32_t id = 0;  // the component's ID
    std::intptr_t p1 = 0;  // may carry a component (focus and activation events)
    std::intptr_t p2 = 0;
    std::intptr_t p3 = 0;
    std::intptr_t p4 = 0;
    Gui::CComponent* source = nullptr;
};

}  // namespace Tamb
