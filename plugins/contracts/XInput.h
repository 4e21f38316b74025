// The input contract ("ctlmain.so"). The input object has three interfaces:
// - XInput, its first: a service (slots 0-7, published as "Input") followed by the input
//   operations (slots 8-41, numbered below);
// - an IEventProducer<tInputEvent> (slots: 0 destructor, 1 AddListener, 2 RemoveListener, ...),
//   which the GUI listens to, reached through GetEventProducer;
// - IInputUpdate (0 destructor, 1 Reset, 2 Update), reached through GetUpdater; the engine calls
//   Update once per frame before anything reads the input.
// The interfaces are reached through those accessors, never by casting, since the object comes
// from a separately built library.
//
// Key codes are keyboard scan codes: 1 Escape, 15 Tab, 0x3D F3, 0xC8 up, 0xCB left, 0xCD right,
// 0xD0 down; 0xD8 is the fire control (left mouse button, Space or Left Ctrl). Mouse positions
// are in the drawing space (640 x 480 in the game), whatever the window size.
//
// The object belongs to its library: the engine calls Release and never deletes it. A plug-in
// reaches the engine only through the environment it is given (see X2dRenderer.h).
#pragma once

#include <cstdint>

#include "core/EventProducer.h"
#include "core/EventRecords.h"
#include "core/Service.h"
#include "platform/Types.h"

namespace Vantor {

// Scan codes the engine and the game use.
namespace Keys {
inline constexpr int kEscape = 0x01;
inline constexpr int kTab = 0x0F;
inline constexpr int kP = 0x19;
inline constexpr int kF3 = 0x3D;
inline constexpr int kUp = 0xC8;
inline constexpr int kLeft = 0xCB;
inline constexpr int kRight = 0xCD;
inline constexpr int kDown = 0xD0;
inline constexpr int kFire = 0xD8;
}  // namespace Keys

class IInputUpdate {
public:
    virtual ~IInputUpdate() = default;
    // 1: forgets every held and pressed key and button (e.g. when the window loses focus).
    virtual void Reset() = 0;
    // 2: reads the devices; once per frame with the elapsed seconds.
    virtual void Update(float elapsed) = 0;
};

class XInput : public Tamb::Service::Service {
public:
    // 8: true when ready.
    virtual bool Init(Tamb::IEnvironment* environment, Platform::HWND window) = 0;
    // 9: releases everything before the library is freed.
    virtual void Release() = 0;
    // 10: a short description of the input library.
    virtual const char* GetInputName() const = 0;
    // 11, 12: starts / stops reading the devices (window activation).
    virtual void Acquire() = 0;
    virtual void Unacquire() = 0;
    // 13: the size of the drawing space mouse positions are mapped to.
    virtual void SetMouseArea(int width, int height) = 0;
    // 14: while on, typed text is collected (GetTextInput).
    virtual void EnableTextInput(bool on) = 0;
    // 15-17: game controllers.
    virtual int GetControllerCount() const = 0;
    virtual bool IsControllerButtonDown(int controller, int button) const = 0;
    // -1.0 to 1.0
    virtual float GetControllerAxis(int controller, int axis) const = 0;
    // 18-21: mouse buttons (0 left, 1 right, 2 middle); the bits of GetMouseButtons are 1 left,
    // 2 right, 4 middle.
    virtual bool IsMouseButtonDown(int button) const = 0;
    virtual bool WasMouseButtonPressed(int button) const = 0;
    virtual bool WasMouseButtonReleased(int button) const = 0;
    virtual int GetMouseButtons() const = 0;
    // 22: true while the key is held down.
    virtual bool IsKeyDown(int key) const = 0;
    // 23: true when the key was released since the last update.
    virtual bool WasKeyReleased(int key) const = 0;
    // 24: true when the key was pressed since the last update (repeats do not count).
    virtual bool WasKeyPressed(int key) const = 0;
    // 25: the first key pressed since the last update, 0 for none.
    virtual int GetPressedKey() const = 0;
    // 26, 27: forget a press until the next one (one-shot actions that must not fire twice).
    virtual void ClearKey(int key) = 0;
    virtual void ClearAllKeys() = 0;
    // 28-31: modifiers; GetModifiers bits are 1 Shift, 2 Ctrl, 4 Alt.
    virtual bool IsShiftDown() const = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsAltDown() const = 0;
    virtual int GetModifiers() const = 0;
    // 32: true while the modifier that reverses the Tab focus order (Shift) is held.
    virtual bool IsReverseTabDown() const = 0;
    // 33: wheel steps since the last update (positive away from the user).
    virtual int GetMouseWheel() const = 0;
    // 34: moves the pointer to a drawing-space position.
    virtual void SetMousePosition(int x, int y) = 0;
    // 35-37: the pointer in drawing-space coordinates.
    virtual int GetMouseX() const = 0;
    virtual int GetMouseY() const = 0;
    virtual void GetMousePosition(Platform::POINT& position) const = 0;
    // 38: the pointer's movement since the last update.
    virtual void GetMouseDelta(Platform::POINT& delta) const = 0;
    // 39: text typed since the last update (ISO-8859-1), never null.
    virtual const char* GetTextInput() const = 0;
    // 40, 41: the object's other two interfaces.
    virtual Tamb::IEventProducer<Tamb::tInputEvent>* GetEventProducer() = 0;
    virtual IInputUpdate* GetUpdater() = 0;
};

}  // namespace Vantor
