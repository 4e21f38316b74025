// The engine's key codes: keyboard scan codes of the classic PC set 1, with the extended
// (E0-prefixed) keys at 0x80 + code, plus the virtual fire control 0xD8 that no key produces.
// Keys are mapped by physical position (SDL scancodes), so every keyboard layout plays alike.
#pragma once

#include <SDL_scancode.h>

namespace Vantor::Plugin {

inline constexpr int kKeyCount = 256;

namespace Key {
inline constexpr int Escape = 0x01;
inline constexpr int Tab = 0x0F;
inline constexpr int P = 0x19;
inline constexpr int Return = 0x1C;
inline constexpr int LeftCtrl = 0x1D;
inline constexpr int LeftShift = 0x2A;
inline constexpr int RightShift = 0x36;
inline constexpr int Space = 0x39;
inline constexpr int F3 = 0x3D;
inline constexpr int Up = 0xC8;
inline constexpr int Left = 0xCB;
inline constexpr int Right = 0xCD;
inline constexpr int Down = 0xD0;
inline constexpr int Fire = 0xD8;
}  // namespace Key

// The engine code of an SDL scancode; 0 for keys the engine has no code for.
int EngineKeyCode(SDL_Scancode scancode);

}  // namespace Vantor::Plugin
