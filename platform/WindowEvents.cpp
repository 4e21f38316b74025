// SDL events become window messages. Keys carry virtual-key codes with the scan code in lParam
// bits 16-23 and the extended-key flag in bit 24; Alt combinations are system keys; text input
// becomes WM_CHAR (ISO-8859-1); focus changes activate; close requests become WM_CLOSE;
// exposure invalidates (WM_PAINT follows); size changes send WM_SIZE and WM_EXITSIZEMOVE; mouse
// events become mouse messages in the client coordinates of the window under the pointer (or
// of the capture window).
#include <SDL.h>

#include <atomic>

#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowState.h"

namespace Platform {
namespace {

// Drains SDL's event queue and turns the events into messages for the window each one concerns.
// PumpSdlEvents fetches batches and Convert hands every event to the handler for its type, which
// finds the target by SDL window id, focus or capture. Keyboard, mouse and close messages are
// queued with Detail::PostInput, whereas size, move and activation changes are sent at once and so
// run handlers during the pump. These two atomics hold the last pointer position in screen
// coordinates, written by mouse motion and buttons and read for wheel messages and
// CursorScreenPosition.
std::atomic<int> cursorX{0};
std::atomic<int> cursorY{0};

// The 16-bit casts matter for captured mouse input, where coordinates can be negative: -3 is
// packed as 0xFFFD without touching the other half.
LPARAM PackPoint(int x, int y) {
    return MAKELPARAM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

// Buttons come from the caller, but Shift and Ctrl are read from SDL at the moment of the call,
// not from the event.
WPARAM MouseKeys(Uint32 buttons) {
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK) {
        keys |= MK_LBUTTON;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        keys |= MK_RBUTTON;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        keys |= MK_MBUTTON;
    }
    if (buttons & SDL_BUTTON_X1MASK) {
        keys |= MK_XBUTTON1;
    }
    if (buttons & SDL_BUTTON_X2MASK) {
        keys |= MK_XBUTTON2;
    }
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) {
        keys |= MK_SHIFT;
    }
    if (mods & KMOD_CTRL) {
        keys |= MK_CONTROL;
    }
    return keys;
}

// The window keyboard input goes to: the focus window when it lies in the event's window.
HWND KeyboardTarget(Uint32 windowId) {
    const HWND focus = GetFocus();
    // A window id of 0 names no SDL window, so the active window stands in. If the focus lies in
    // another top-level window, the event's own window receives the input; the result is null when
    // neither exists.
    const HWND top = windowId ? Detail::FindBySdlId(windowId) : GetActiveWindow();
    if (focus && (!top || Detail::TopLevelOf(focus) == top)) {
        return focus;
    }
    return top;
}

// Adds the window position to the client position: a window at 200 and an event at 30 give 230.
void NoteCursor(HWND top, int x, int y) {
    int left = 0;
    int upper = 0;
    SDL_GetWindowPosition(Detail::SdlWindowOf(top), &left, &upper);
    cursorX = left + x;
    cursorY = upper + y;
}

// Where a mouse event at client point (x, y) of a top-level window goes, in target coordinates.
HWND MouseTarget(HWND top, int x, int y, POINT* local) {
    // A capture window receives the event wherever the pointer is, so the result may lie outside
    // its bounds: x 15 with an offset of 40 gives -25.
    const HWND capture = GetCapture();
    if (capture) {
        const POINT offset = Detail::OffsetInTopLevel(capture);
        *local = POINT{x - offset.x, y - offset.y};
        return capture;
    }
    return Detail::ChildFromPoint(top, POINT{x, y}, local);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    const HWND window = Detail::FindBySdlId(event.windowID);
    Window* state = Detail::Find(window);
    // An event can outlive its window; such leftovers are dropped.
    if (!state) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            InvalidateRect(window, nullptr, true);
            break;
        case SDL_WINDOWEVENT_MOVED:
            SendMessage(window, WM_MOVE, 0, PackPoint(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Nothing is sent when NoteClientSize returns false. Otherwise WM_EXITSIZEMOVE closes
            // each single size change, so one drag may produce many such pairs.
            if (Detail::NoteClientSize(window, event.data1, event.data2)) {
                InvalidateRect(window, nullptr, true);
                SendMessage(window, WM_SIZE, state->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                            PackPoint(event.data1, event.data2));
                SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Remembered so that the restored event can tell a return from the minimized state
            // from a return from the maximized one.
            state->minimized = true;
            SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Only the flag changes here; the size change case reads it to choose between
            // SIZE_MAXIMIZED and SIZE_RESTORED.
            state->maximized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            state->maximized = false;
            // Coming back from minimized, the stored size is announced again to undo the
            // SIZE_MINIMIZED message. Leaving the maximized state needs no message here, since the
            // size change event reports it.
            if (state->minimized) {
                state->minimized = false;
                SendMessage(window, WM_SIZE, SIZE_RESTORED,
                            PackPoint(state->rect.Width(), state->rect.Height()));
                InvalidateRect(window, nullptr, true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Detail::Activate(window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Detail::Activate(window, false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Queued instead of sent, so the window does not close in the middle of the pump.
            Detail::PostInput(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void OnKey(const SDL_KeyboardEvent& event) {
    const HWND target = KeyboardTarget(event.windowID);
    if (!target) {
        return;
    }
    const KeyCode code = KeyFromSdlScancode(event.keysym.scancode);
    int virtualKey = code.virtualKey;
    // Letters and digits follow the keyboard layout, as their virtual keys do.
    const SDL_Keycode sym = event.keysym.sym;
    // The scan code names a physical key, the symbol what the layout puts there: the key that
    // gives 'a' becomes 'A' wherever it sits. A digit symbol replaces the code only if the
    // physical key already maps to the range '0' to 'Z'.
    if (sym >= 'a' && sym <= 'z') {
        virtualKey = static_cast<int>(sym - 'a' + 'A');
    } else if (sym >= '0' && sym <= '9' && code.virtualKey >= '0' && code.virtualKey <= 'Z') {
        virtualKey = static_cast<int>(sym);
    }
    if (virtualKey == 0) {
        return;
    }
    const Uint16 mods = event.keysym.mod;
    const bool alt = (mods & KMOD_ALT) != 0;
    const bool ctrl = (mods & KMOD_CTRL) != 0;
    const bool down = event.type == SDL_KEYDOWN;
    // Ctrl+Alt combinations count as ordinary keys. The Alt key needs its own test because, when
    // it is released, the modifier state no longer includes it.
    const bool system = (alt && !ctrl) || virtualKey == VK_F10 || (virtualKey == VK_MENU && !ctrl);
    // Bit 0 is a repeat count of 1. Scan code 0x1E gives 0x001E0001 when pressed and 0xC01E0001
    // when released, as a release sets bits 30 and 31.
    std::uint32_t bits = 1u | (static_cast<std::uint32_t>(code.scanCode & 0xFF) << 16);
    if (code.extended) {
        bits |= 1u << 24;
    }
    if (alt) {
        bits |= 1u << 29;
    }
    // Bit 30 says the key was already down, which holds for auto-repeat and for any release.
    if (!down || event.repeat) {
        bits |= 1u << 30;
    }
    if (!down) {
        bits |= 1u << 31;
    }
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Going through a signed 32-bit value makes a release negative in an LPARAM of any width, so a
    // test of the sign also works on 64-bit builds.
    Detail::PostInput(target, message, static_cast<WPARAM>(virtualKey),
                      static_cast<LPARAM>(static_cast<std::int32_t>(bits)));
}

void OnText(const SDL_TextInputEvent& event) {
    // With the left Alt held the keys are system keys and give WM_SYSCHAR instead.
    const SDL_Keymod mods = SDL_GetModState();
    // Only the left Alt is tested, so characters typed with the right Alt still pass, as does text
    // that arrives with Ctrl held.
    if ((mods & KMOD_LALT) && !(mods & KMOD_CTRL)) {
        return;
    }
    const HWND target = KeyboardTarget(event.windowID);
    if (!target) {
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(event.text);
    // Decodes UTF-8 by hand: the lead byte gives the length and the top bits, and each following
    // byte adds six more. For 0xC3 0xA9 the lead leaves 3, and 3 shifted by six with 0x29 added
    // gives 0xE9.
    for (std::size_t i = 0; text[i];) {
        std::uint32_t code = text[i];
        int length = 1;
        if ((code & 0xE0) == 0xC0) {
            length = 2;
            code &= 0x1F;
        } else if ((code & 0xF0) == 0xE0) {
            length = 3;
            code &= 0x0F;
        } else if ((code & 0xF8) == 0xF0) {
            length = 4;
            code &= 0x07;
        } else if (code >= 0x80) {
            ++i;  // malformed: skipped
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is not a continuation, including the terminating zero, so a
        // cut-off sequence never reads past the end of the text.
        while (taken < length && (text[i + taken] & 0xC0) == 0x80) {
            code = (code << 6) | (text[i + taken] & 0x3F);
            ++taken;
        }
        // Only the bytes used are skipped; the byte that broke a sequence is examined next as a
        // possible lead byte.
        i += static_cast<std::size_t>(taken);
        // Characters the engine's 8-bit text cannot hold are dropped.
        if (taken == length && code >= 0x20 && code <= 0xFF && code != 0x7F) {
            // Incomplete sequences, control characters and DEL do not get here, nor does the euro
            // sign, whose code 0x20AC exceeds 0xFF. The final 1 is the repeat count.
            Detail::PostInput(target, WM_CHAR, code, 1);
        }
    }
}

void OnMotion(const SDL_MouseMotionEvent& event) {
    const HWND top = Detail::FindBySdlId(event.windowID);
    if (!top) {
        return;
    }
    NoteCursor(top, event.x, event.y);
    POINT local;
    const HWND target = MouseTarget(top, event.x, event.y, &local);
    // Sent directly and ahead of the queued move, so the window can choose its cursor first.
    // During a capture it is skipped and the cursor stays as it was.
    if (!GetCapture()) {
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<std::uint16_t>(HTCLIENT), WM_MOUSEMOVE));
    }
    Detail::PostInput(target, WM_MOUSEMOVE, MouseKeys(event.state), PackPoint(local.x, local.y));
}

void OnButton(const SDL_MouseButtonEvent& event) {
    const HWND top = Detail::FindBySdlId(event.windowID);
    if (!top) {
        return;
    }
    NoteCursor(top, event.x, event.y);
    POINT local;
    const HWND target = MouseTarget(top, event.x, event.y, &local);
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    UINT message = 0;
    WPARAM extra = 0;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            // The high word names the X button, 1 or 2; the low word stays 0 so that the key flags
            // can be merged in below.
            extra = MAKEWPARAM(0, event.button == SDL_BUTTON_X1 ? 1 : 2);
            break;
        default:
            return;
    }
    Window* state = Detail::Find(target);
    // Down messages are 1, 4 and 7 below their double-click forms' 3, 6 and 9.
    if (down && event.clicks >= 2 && event.clicks % 2 == 0 && message != WM_XBUTTONDOWN && state &&
        (state->windowClass->style & CS_DBLCLKS)) {
        // SDL keeps counting quick clicks, so even counts are double clicks: presses 1 to 4 give
        // down, double, down, double. Windows whose class lacks CS_DBLCLKS get plain down
        // messages.
        message += 2;
    }
    Detail::PostInput(target, message, MouseKeys(SDL_GetMouseState(nullptr, nullptr)) | extra,
                      PackPoint(local.x, local.y));
}

// The wheel follows the keyboard target, not the window under the pointer, and its message carries
// screen coordinates. Purely horizontal scrolling is ignored.
void OnWheel(const SDL_MouseWheelEvent& event) {
    const HWND target = KeyboardTarget(event.windowID);
    if (!target || event.y == 0) {
        return;
    }
    // One notch towards the user gives -120, stored as 0xFF88 in the high word, so the receiver
    // must read that word as signed.
    int delta = event.y * WHEEL_DELTA;
    // With flipped scrolling SDL reports the opposite sign, which is turned back here.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        delta = -delta;
    }
    const WPARAM keys = MouseKeys(SDL_GetMouseState(nullptr, nullptr));
    Detail::PostInput(
        target, WM_MOUSEWHEEL,
        MAKEWPARAM(static_cast<std::uint16_t>(keys), static_cast<std::uint16_t>(delta)),
        PackPoint(cursorX, cursorY));
}

void Convert(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // A signal or the session ending: every top-level window is asked to close.
            for (HWND window : EnumTopLevelWindows()) {
                Detail::PostInput(window, WM_CLOSE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event.key);
            break;
        case SDL_TEXTINPUT:
            OnText(event.text);
            break;
        case SDL_MOUSEMOTION:
            OnMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(event.wheel);
            break;
        default:
            break;  // the wake-up event and everything plug-ins watch for themselves
    }
}

}  // namespace

namespace Detail {

// Returns the position from the last converted motion or button event, not a live query as in
// GetCursorPos; it is 0,0 until the first one.
POINT CursorScreenPosition() {
    return POINT{cursorX, cursorY};
}

// Must run on the thread that set up video, as SDL requires for pumping.
void PumpSdlEvents() {
    if (!VideoReady()) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event events[64];
    int count = 0;
    // Repeats until the queue is empty, which includes events added while handlers run. The batch
    // is a local array, so a handler that pumps again works on its own copy.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) {
            Convert(events[i]);
        }
    }
}

}  // namespace Detail
}  // namespace Platform
