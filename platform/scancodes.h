#pragma once
// Keys are named by their PC set-1 scan codes, the codes the game's key
// tables and checks use (0x01 Escape, 0x19 P, 0x38 Alt, 0x49 Page Up, ...).
//
// The key table has 128 entries, so a key that sends an 0xE0-prefixed
// ("extended") code is reported under the code that follows the prefix:
//   Right Ctrl 0x1D, Right Alt 0x38 (as the left keys); keypad Enter 0x1C,
//   keypad / 0x35 (as Enter and /); Insert 0x52, Delete 0x53, Home 0x47,
//   End 0x4F, Page Up 0x49, Page Down 0x51, Up 0x48, Left 0x4B, Right 0x4D,
//   Down 0x50 (as the keypad keys in the same places); Print Screen 0x37 (as
//   keypad *); left and right Windows keys 0x5B and 0x5C, Menu 0x5D.
// Pause, which has no code of its own in set 1, and keys a PC keyboard does
// not have are not reported. The full table from SDL's key positions is in
// scancodes.cpp.

namespace plat {

inline constexpr int ScanEscape = 0x01;
inline constexpr int ScanBackspace = 0x0E;
inline constexpr int ScanTab = 0x0F;
inline constexpr int ScanEnter = 0x1C;
inline constexpr int ScanCtrl = 0x1D;
inline constexpr int ScanLeftShift = 0x2A;
inline constexpr int ScanRightShift = 0x36;
inline constexpr int ScanAlt = 0x38;
inline constexpr int ScanSpace = 0x39;
inline constexpr int ScanCapsLock = 0x3A;
inline constexpr int ScanF1 = 0x3B;
inline constexpr int ScanF4 = 0x3E;
inline constexpr int ScanHome = 0x47;
inline constexpr int ScanUp = 0x48;
inline constexpr int ScanPageUp = 0x49;
inline constexpr int ScanLeft = 0x4B;
inline constexpr int ScanRight = 0x4D;
inline constexpr int ScanEnd = 0x4F;
inline constexpr int ScanDown = 0x50;
inline constexpr int ScanPageDown = 0x51;
inline constexpr int ScanInsert = 0x52;
inline constexpr int ScanDelete = 0x53;

// The number of entries of the key table; scan codes are 1..KeyTableSize-1.
inline constexpr int KeyTableSize = 128;

// The set-1 code of an SDL key position (an SDL_Scancode value); 0 when the
// key is not reported.
int ScanCodeFromSdl(int sdlScancode);

// The character a key gives on a US keyboard, with or without Shift: printable
// ASCII, or 8 Backspace, 9 Tab, 13 Enter, 27 Escape; 0 for a key that gives
// none. Used for scripted keys, whose layout is fixed.
int UsCharacterForKey(int scanCode, bool shift);

}  // namespace plat
